/*
 * Parses a reply in two passes: the first only measures nesting and builds nothing, the second
 * fills the document once the depth is known to be within the limit.
 */
#include "services/JsonReply.h"

#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace {

// Both passes use the iterative parser, whose own stack lives on the heap.
constexpr unsigned kFlags = rapidjson::kParseIterativeFlag;

// Reads nothing but the depth, stopping the reader at the first array or object past the limit.
class DepthCheck : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, DepthCheck> {
public:
    bool StartObject() { return enter(); }
    bool EndObject(rapidjson::SizeType) { return leave(); }
    bool StartArray() { return enter(); }
    bool EndArray(rapidjson::SizeType) { return leave(); }

private:
    // Returning false makes the reader stop with an error, so the 65th open bracket ends the first
    // pass.
    bool enter() { return ++depth_ <= JsonReply::MAX_DEPTH; }
    bool leave() {
        --depth_;
        return true;
    }

    int depth_ = 0;
};

} // namespace

bool JsonReply::parse(std::string_view body, rapidjson::Document& document) {
    // Clears any earlier contents, so a refusal in the first pass also leaves null.
    document.SetNull();
    rapidjson::MemoryStream bytes(body.data(), body.size());
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> stream(bytes);
    rapidjson::Reader reader;
    DepthCheck depth;
    if (reader.Parse<kFlags>(stream, depth).IsError()) {
        return false;
    }
    document.Parse<kFlags>(body.data(), body.size());
    if (document.HasParseError()) {
        document.SetNull();
        return false;
    }
    return true;
}
