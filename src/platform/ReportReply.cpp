#include "platform/ReportReply.h"

#include "services/JsonReply.h"

std::optional<ReportReply> ReportReply::parse(std::string_view body) {
    rapidjson::Document document;
    if (!JsonReply::parse(body, document) || !document.IsObject()) {
        return std::nullopt;
    }
    ReportReply reply;
    const auto userId = document.FindMember("USERID");
    if (userId != document.MemberEnd() && userId->value.IsInt() && userId->value.GetInt() > 0) {
        reply.deviceId = userId->value.GetInt();
    }
    reply.dialogAds = document.HasMember("DIALOGAD");
    return reply;
}
