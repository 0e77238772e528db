#include "services/JsonReply.h"
#include "platform/HouseAdAppList.h"
#include "platform/ReportReply.h"
#include "services/ServiceReplies.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string nested(int depth, const std::string& inside = "") {
    return std::string(static_cast<size_t>(depth), '[') + inside + std::string(static_cast<size_t>(depth), ']');
}

TEST(JsonReply, NestingUpToTheLimitReadsAndOneLevelMoreIsAFailedReply) {
    rapidjson::Document document;
    EXPECT_TRUE(JsonReply::parse(nested(JsonReply::MAX_DEPTH, "1"), document));
    EXPECT_TRUE(document.IsArray());
    EXPECT_FALSE(JsonReply::parse(nested(JsonReply::MAX_DEPTH + 1, "1"), document));
    EXPECT_TRUE(document.IsNull());
    const std::string objects = R"({"a":)" + nested(JsonReply::MAX_DEPTH - 1) + "}";
    EXPECT_TRUE(JsonReply::parse(objects, document));
    for (const std::string body : {"", "{", "[1] 2", "{\"a\":1", "nul"}) {
        EXPECT_FALSE(JsonReply::parse(body, document)) << body;
    }
}

// A million brackets (1 MB, under the client's body limit) once overflowed the stack of every start.
TEST(JsonReply, EveryServiceReaderTurnsAMillionBracketsIntoAFailedReply) {
    for (const std::string& body :
         {std::string(1000000, '['), nested(500000), "{\"USERID\":" + nested(100000, "1") + "}"}) {
        EXPECT_FALSE(ReportReply::parse(body));
        EXPECT_TRUE(HouseAdAppList::parse(body).empty());
        EXPECT_FALSE(ServiceReplies::readHeartTime(body));
    }
    const auto apps = HouseAdAppList::parse(R"({"App1":{"img":"a","URL":"b","deep":)" + nested(60) + "}}");
    EXPECT_EQ(apps.size(), 1u) << "sixty levels inside an entry are still a reply";
}

} // namespace
