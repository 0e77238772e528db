/*
 * Loads an XML table and turns its text into numbers. Control runs from init through loadXML and
 * loadXMLText to the virtual readData, where a subclass picks its values out with the static
 * helpers. Those helpers share two local functions that absorb null elements and missing text, and
 * leave the conversion itself to NumberText. The parsed document lives only while readData runs,
 * so a subclass must copy values and keep no element pointers.
 */
#include "storage/XmlRes.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "storage/NumberText.h"

#include <sstream>

namespace {

constexpr const char* kTag = "XmlRes";

// The pieces of the element's comma list, or none for a null element or one without text.
std::vector<std::string> listPieces(const tinyxml2::XMLElement* element) {
    if (element == nullptr || element->GetText() == nullptr) {
        return {};
    }
    return XmlRes::split(element->GetText(), ',');
}

template <typename Number, typename Convert>
void readList(const tinyxml2::XMLElement* element, Number* out, int count, Convert convert) {
    // An empty piece is converted, not skipped, so it overwrites its entry with 0. For "4,,6" and
    // count 2, out becomes 4 and 0 and the 6 is dropped.
    const std::vector<std::string> pieces = listPieces(element);
    // The index is widened to a signed type so that a negative count writes nothing; compared as
    // unsigned it would become a huge limit.
    for (size_t i = 0; i < pieces.size() && static_cast<long long>(i) < count; ++i) {
        out[i] = convert(pieces[i]);
    }
}

const char* childText(const tinyxml2::XMLElement* parent, const char* name) {
    if (parent == nullptr) {
        return nullptr;
    }
    const tinyxml2::XMLElement* child = parent->FirstChildElement(name);
    return child != nullptr ? child->GetText() : nullptr;
}

} // namespace

void XmlRes::init(const std::string& path) {
    loadXML(path);
}

void XmlRes::loadXML(const std::string& path) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    if (!files.isFileExist(path)) {
        engine::Log::warn(kTag, "%s is missing; its values stay at their defaults", path.c_str());
        return;
    }
    loadXMLText(files.getStringFromFile(path));
}

void XmlRes::loadXMLText(const std::string& text) {
    // The document owns every element below it and is destroyed on return.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        engine::Log::warn(kTag, "table does not parse (%s); its values stay at their defaults", document.ErrorName());
    }
    const tinyxml2::XMLElement* root = document.FirstChildElement("data");
    // The error check keeps a text that failed to parse, already reported above, from being
    // reported a second time.
    if (root == nullptr && !document.Error()) {
        engine::Log::warn(kTag, "table has no \"data\" root; its values stay at their defaults");
    }
    // Called even without a root, so an override must accept null.
    readData(root);
}

void XmlRes::readData(const tinyxml2::XMLElement*) {}

int64_t XmlRes::getXMLLongLongValue(const tinyxml2::XMLElement* parent, const char* name) {
    const char* text = childText(parent, name);
    return text != nullptr ? NumberText::toInt64(text) : 0;
}

float XmlRes::getXMLfloatValue(const tinyxml2::XMLElement* parent, const char* name) {
    const char* text = childText(parent, name);
    return text != nullptr ? NumberText::toFloat(text) : 0.0f;
}

void XmlRes::getXMLintArray(const tinyxml2::XMLElement* element, int32_t* out, int count) {
    readList(element, out, count, [](const std::string& piece) { return NumberText::toInt32(piece); });
}

void XmlRes::getXMLlonglongArray(const tinyxml2::XMLElement* element, int64_t* out, int count) {
    readList(element, out, count, [](const std::string& piece) { return NumberText::toInt64(piece); });
}

void XmlRes::getXMLfloatArray(const tinyxml2::XMLElement* element, float* out, int count) {
    readList(element, out, count, [](const std::string& piece) { return NumberText::toFloat(piece); });
}

std::vector<std::string> XmlRes::split(const std::string& text, char delimiter) {
    std::vector<std::string> pieces;
    split(text, delimiter, pieces);
    return pieces;
}

// Appends to pieces without clearing it, so a reused vector keeps its earlier entries in front.
void XmlRes::split(const std::string& text, char delimiter, std::vector<std::string>& pieces) {
    std::istringstream stream(text);
    for (std::string piece; std::getline(stream, piece, delimiter);) {
        pieces.push_back(piece);
    }
}
