/*
 * Checks how XmlRes splits text, fills arrays and reads single values from XML elements, and how
 * it loads a file and passes the root on. Small fragments parsed in memory serve the static
 * readers, while the loading test writes real files and uses a recording subclass to see what
 * readData receives. Start values that no input would produce, such as -1, show which slots or
 * fields were left alone.
 */
#include "storage/XmlRes.h"
#include "engine/core/FileUtils.h"
#include "support/FreshProcessState.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace {

// Parses a fragment and returns its first element.
class Fragment {
public:
    explicit Fragment(const char* xml) { document_.Parse(xml); }
    // The element belongs to document_, so it is valid just as long as this Fragment. A temporary
    // passed straight into a call lives until that full expression ends, which is long enough.
    // Null when nothing was parsed.
    const tinyxml2::XMLElement* element() const { return document_.FirstChildElement(); }

private:
    tinyxml2::XMLDocument document_;
};

// Records what the loader hands over.
class RecordingRes : public XmlRes {
public:
    void readData(const tinyxml2::XMLElement* root) override {
        ++calls;
        rootWasNull = root == nullptr;
        // A null root reads as 0, which differs from the initial -1, so a call with null can be
        // told from no call.
        value = getXMLLongLongValue(root, "Value");
    }
    int calls = 0;
    bool rootWasNull = false;
    int64_t value = -1;
};

} // namespace

// A delimiter ends a piece, so a trailing one adds no empty piece: "1,2," gives two, "," gives one
// empty piece and "" gives none. Spaces stay in the pieces.
TEST(XmlResSplit, PiecesAsALineReaderGivesThem) {
    const struct {
        const char* text;
        std::vector<std::string> pieces;
    } cases[] = {
        {"1,,2", {"1", "", "2"}}, {"1,2,", {"1", "2"}}, {"", {}},     {",", {""}},
        {",,", {"", ""}},         {",a", {"", "a"}},    {"a", {"a"}}, {" 10, 20 ", {" 10", " 20 "}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XmlRes::split(c.text, ','), c.pieces) << '"' << c.text << '"';
    }
    // This form adds to the vector and keeps what it already holds.
    std::vector<std::string> appended{"kept"};
    XmlRes::split("x;y", ';', appended);
    EXPECT_EQ(appended, (std::vector<std::string>{"kept", "x", "y"}));
}

TEST(XmlResArrays, FillAsFarAsTheListGoes) {
    std::array<int32_t, 5> ints{-1, -1, -1, -1, -1};
    XmlRes::getXMLintArray(Fragment("<a>10, 20,30</a>").element(), ints.data(), 5);
    EXPECT_EQ(ints, (std::array<int32_t, 5>{10, 20, 30, -1, -1}));

    XmlRes::getXMLintArray(Fragment("<a>1,2,3,4,5,6</a>").element(), ints.data(), 5);
    // The count limits the writes, so the sixth number is dropped.
    EXPECT_EQ(ints, (std::array<int32_t, 5>{1, 2, 3, 4, 5}));

    // Four pieces, "7", "", "x" and "9abc", fill slots 0 to 3. The trailing comma adds none, so
    // slot 4 keeps the 5 from the call before.
    XmlRes::getXMLintArray(Fragment("<a>7,,x,9abc,</a>").element(), ints.data(), 5);
    EXPECT_EQ(ints, (std::array<int32_t, 5>{7, 0, 0, 9, 5})) << "empty and non-numbers give 0";

    // A count of 2 is enough here, and both values clamp to the int32_t limits.
    XmlRes::getXMLintArray(Fragment("<a>99999999999,-99999999999</a>").element(), ints.data(), 2);
    EXPECT_EQ(ints[0], std::numeric_limits<int32_t>::max());
    EXPECT_EQ(ints[1], std::numeric_limits<int32_t>::min());

    std::array<int64_t, 3> longs{5, 5, 5};
    XmlRes::getXMLlonglongArray(Fragment("<a>99999999999,-4</a>").element(), longs.data(), 3);
    EXPECT_EQ(longs, (std::array<int64_t, 3>{99999999999, -4, 5}));

    std::array<float, 3> floats{9, 9, 9};
    XmlRes::getXMLfloatArray(Fragment("<a>1.15, 2e1</a>").element(), floats.data(), 3);
    EXPECT_FLOAT_EQ(floats[0], 1.15f);
    EXPECT_FLOAT_EQ(floats[1], 20.0f);
    EXPECT_FLOAT_EQ(floats[2], 9.0f);
}

TEST(XmlResArrays, NullElementsAndEmptyElementsChangeNothing) {
    std::array<int32_t, 2> ints{3, 4};
    std::array<int64_t, 2> longs{3, 4};
    std::array<float, 2> floats{3, 4};
    // Neither element has text of its own: the first is empty and the second begins with a child
    // element, whose 1 must not be picked up.
    for (const char* xml : {"<a/>", "<a><b>1</b></a>"}) {
        const Fragment fragment(xml);
        XmlRes::getXMLintArray(fragment.element(), ints.data(), 2);
        XmlRes::getXMLlonglongArray(fragment.element(), longs.data(), 2);
        XmlRes::getXMLfloatArray(fragment.element(), floats.data(), 2);
    }
    XmlRes::getXMLintArray(nullptr, ints.data(), 2);
    XmlRes::getXMLlonglongArray(nullptr, longs.data(), 2);
    XmlRes::getXMLfloatArray(nullptr, floats.data(), 2);
    EXPECT_EQ(ints, (std::array<int32_t, 2>{3, 4}));
    EXPECT_EQ(longs, (std::array<int64_t, 2>{3, 4}));
    EXPECT_EQ(floats, (std::array<float, 2>{3, 4}));
}

TEST(XmlResValues, FirstChildOfTheNameOrZero) {
    // N appears twice to show that the first one wins, and 1e99 is too large for a float, so it
    // clamps.
    const Fragment fragment("<data><N>12</N><N>13</N><F>2.5</F><Empty/><Big>1e99</Big></data>");
    EXPECT_EQ(XmlRes::getXMLLongLongValue(fragment.element(), "N"), 12);
    EXPECT_EQ(XmlRes::getXMLLongLongValue(fragment.element(), "Missing"), 0);
    EXPECT_EQ(XmlRes::getXMLLongLongValue(fragment.element(), "Empty"), 0);
    EXPECT_EQ(XmlRes::getXMLLongLongValue(nullptr, "N"), 0);
    EXPECT_FLOAT_EQ(XmlRes::getXMLfloatValue(fragment.element(), "F"), 2.5f);
    EXPECT_FLOAT_EQ(XmlRes::getXMLfloatValue(fragment.element(), "Missing"), 0.0f);
    EXPECT_FLOAT_EQ(XmlRes::getXMLfloatValue(fragment.element(), "Big"), std::numeric_limits<float>::max());
    EXPECT_FLOAT_EQ(XmlRes::getXMLfloatValue(nullptr, "F"), 0.0f);
}

TEST(XmlResLoading, HandsTheDataRootOverOrNull) {
    FreshProcessState freshState;
    TempDirectory directory;
    directory.write("tables/good.xml", "<?xml version=\"1.0\"?>\n<data>\n  <Value> 77 </Value>\n</data>\n");
    directory.write("tables/other-root.xml", "<table><Value>5</Value></table>");
    directory.write("tables/broken.xml", "<data><Value>5</Val");
    // Relative paths such as "tables/good.xml" are now looked up in the temporary directory.
    engine::FileUtils::getInstance().setResourceRoots({directory.path()});

    RecordingRes good;
    good.init("tables/good.xml");
    EXPECT_EQ(good.calls, 1);
    EXPECT_EQ(good.value, 77);

    RecordingRes missing;
    missing.init("tables/absent.xml");
    // A file that cannot be found never reaches readData, so the object keeps its earlier values.
    EXPECT_EQ(missing.calls, 0);
    EXPECT_EQ(missing.value, -1);

    // A wrong root name and malformed XML end the same way: readData runs once with null, so an
    // override has to accept a null root.
    for (const char* path : {"tables/other-root.xml", "tables/broken.xml"}) {
        RecordingRes res;
        res.loadXML(path);
        EXPECT_EQ(res.calls, 1) << path;
        EXPECT_TRUE(res.rootWasNull) << path;
        EXPECT_EQ(res.value, 0) << path;
    }
}
