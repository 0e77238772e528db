#pragma once

#include <rapidjson/document.h>

#include <string_view>

// A web service's JSON reply read into a document without recursion and with a nesting limit, so that
// a hostile reply of a million brackets is a failed reply rather than a stack overflow.
class JsonReply {
public:
    // Far deeper than any reply of the game's services (three levels at most).
    static constexpr int MAX_DEPTH = 64;

    // False for a body that is no JSON or nests deeper than MAX_DEPTH; the document is then null.
    static bool parse(std::string_view body, rapidjson::Document& document);
};
