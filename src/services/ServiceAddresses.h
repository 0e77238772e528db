#pragma once

#include <string>

// Where the game's web services live and how they are signed in to. The build's settings are put in
// place at start-up; the desktop player can point every service at one development server instead.
// Credentials go into request headers only and are never written to the log.
struct ServiceAddresses {
    // Ends with "/": the date endpoint and the heart clock's file lie directly below it.
    std::string timeServiceBase;
    std::string timeServiceUser;
    std::string timeServicePassword;
    // Without a final "/": the report path begins with one.
    std::string reportServiceBase;
    std::string reportServiceUser;
    std::string reportServicePassword;
    // Ends with "/".
    std::string houseAdBase;

    // Empty while no time service is set, so that nothing is requested.
    std::string serverTimeEndpoint() const;
    std::string reportEndpoint() const;

    // The same credentials, with every base address at `server` ("http://127.0.0.1:8080").
    ServiceAddresses pointedAt(std::string server) const;

    // Empty addresses until start-up installs the build's.
    static const ServiceAddresses& get();
    static void install(ServiceAddresses addresses);
};
