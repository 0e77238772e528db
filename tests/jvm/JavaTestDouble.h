#pragma once

#include <jni.h>

#include <string>
#include <vector>

// The static controls of a Java test double (a class playing part of the app's Java side), called on
// the test's thread. A Java exception fails the test.
class JavaTestDouble {
public:
    explicit JavaTestDouble(const char* className) : className_(className) {}

    void call(const char* method) const;
    void call(const char* method, bool value) const;
    void call(const char* method, int value) const;
    // The calls it recorded since the last take, as name(arguments).
    std::vector<std::string> takeCalls() const;

private:
    template <typename Call> void callStatic(const char* name, const char* signature, Call call) const;

    const char* className_;
};
