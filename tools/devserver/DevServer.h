#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The game's web services on 127.0.0.1, for development and tests, at a port the system picks unless
// one is asked for. Replies come from the fixture directory (assets/dev-server/); the two clocks
// answer with the current time, or a fixed one. Every route can be made to fail in one way at a time,
// so that the failure paths can be seen:
//
//   GET  /date?format=YYYYMMDDHHmmss       the UTC date and time as one number
//   POST /getCurrentTime.php               {"timeInString":"<epoch seconds>"}; 401 without Basic auth
//   POST /plova/post/post_android.php      report.json; 401 without Basic auth
//   GET  /ad/top/banner.php                cross-promotion.json, "{{server}}" replaced by the server's address
//   GET  /ad/image/NAME.png                images/NAME.png
//   GET  /app/apps2.php                    more-apps.html
//   GET  /ad/android/house_top/            house-top.html
//
// The log names method, path and status only: never a header, a query value or a body.
class DevServer {
public:
    enum class Fault {
        None,
        // Every route answers with `status` and a short text.
        Status,
        // The length of the whole body is announced and half of it sent, then the connection drops.
        Truncated,
        // A body that no reader accepts.
        Garbage,
        // No answer until the server stops or the fault changes.
        Silent,
        // `hugeBytes` of filler.
        Huge,
    };

    struct Options {
        std::string fixtures;
        int port = 0;
        Fault fault = Fault::None;
        int status = 500;
        // Added before every answer.
        int delayMs = 0;
        size_t hugeBytes = 5 * 1024 * 1024;
        // Epoch seconds the clocks answer with; 0 for the current time.
        int64_t fixedTime = 0;
        // One line per request on stdout (the tool; tests stay quiet).
        bool logRequests = false;
    };

    // For tests: what arrived, as sent.
    struct Received {
        std::string method;
        std::string path;
        std::map<std::string, std::string> query;
        std::map<std::string, std::string> headers;
        std::string body;
    };

    explicit DevServer(const Options& options);
    // Lets silent requests go, stops and joins.
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    bool running() const;
    int port() const;
    // "http://127.0.0.1:PORT".
    std::string address() const;

    void setFault(Fault fault, int status = 500);
    std::vector<Received> received() const;
    // Waits until stop() or the process is asked to end (the tool).
    void wait();
    void stop();

    // The UTC date and time of the epoch seconds as YYYYMMDDHHmmss.
    static std::string dateNumber(int64_t epochSeconds);
    static bool parseFault(const std::string& name, Fault& fault);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
