/*
 * Turns each call into one line of text as it is recorded, so tests can compare whole calls or
 * filter them by prefix.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

// A test double's record of the calls it was given, as "name(arg|arg)" in call order.
class CallRecorder {
public:
    std::vector<std::string> callsStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& call : calls) {
            if (call.compare(0, prefix.size(), prefix) == 0) {
                found.push_back(call);
            }
        }
        return found;
    }

    std::vector<std::string> calls;

protected:
    // The returned reference lasts only until the next record, since push_back may move the
    // strings.
    const std::string& record(const std::string& name, const std::vector<std::string>& args = {}) {
        std::string call = name;
        // With no arguments the name stands alone, without "()".
        if (!args.empty()) {
            call += "(";
            for (size_t i = 0; i < args.size(); ++i) {
                call += (i > 0 ? "|" : "") + args[i];
            }
            call += ")";
        }
        calls.push_back(std::move(call));
        return calls.back();
    }
};
