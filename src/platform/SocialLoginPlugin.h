/*
 * An abstract interface: implementations supply set-up, log-in, log-out and the logged-in query.
 */
#pragma once

// The platform's social-network login.
class SocialLoginPlugin {
public:
    virtual ~SocialLoginPlugin() = default;

    virtual void init() = 0;
    virtual void logIn() = 0;
    virtual void logOut() = 0;
    virtual bool isLoggedIn() const = 0;
};
