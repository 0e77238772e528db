/*
 * Parses the reply body with rapidjson and picks out the two members that PLOVA acts on.
 */
#include "platform/ReportReply.h"

#include <rapidjson/document.h>

std::optional<ReportReply> ReportReply::parse(std::string_view body) {
    rapidjson::Document document;
    // The length is passed because a string_view need not end in a zero byte.
    document.Parse(body.data(), body.size());
    if (document.HasParseError() || !document.IsObject()) {
        return std::nullopt;
    }
    ReportReply reply;
    const auto userId = document.FindMember("USERID");
    if (userId != document.MemberEnd() && userId->value.IsInt()) {
        reply.deviceId = userId->value.GetInt();
    }
    reply.dialogAds = document.HasMember("DIALOGAD");
    return reply;
}
