#pragma once

#include <tinyxml2.h>

#include <cstdint>
#include <string>
#include <vector>

// Base of the tables kept in XML resource files: loads a file, finds its root "data" and hands it to
// readData, where the subclass pulls its values out with the typed helpers. Every helper accepts a
// null element, so a missing file, a damaged text or a missing element leaves the subclass's values
// as they were (or gives 0).
class XmlRes {
public:
    virtual ~XmlRes() = default;

    void init(const std::string& path);
    // Reads the file through the engine's file access; a missing file calls nothing.
    void loadXML(const std::string& path);
    // The same on text already in memory: readData gets the root "data", or null when there is none.
    void loadXMLText(const std::string& text);

    // Called with the root "data" element, which may be null.
    virtual void readData(const tinyxml2::XMLElement* root);

    // The text of the first child of that name as a number; 0 when there is no such child or text.
    static int64_t getXMLLongLongValue(const tinyxml2::XMLElement* parent, const char* name);
    static float getXMLfloatValue(const tinyxml2::XMLElement* parent, const char* name);

    // The element's comma list into out[0 .. count), as far as the list goes; later entries keep
    // their values. Pieces read as atoi, atoll and strtod would, but beyond the type's range clamp.
    static void getXMLintArray(const tinyxml2::XMLElement* element, int32_t* out, int count);
    static void getXMLlonglongArray(const tinyxml2::XMLElement* element, int64_t* out, int count);
    static void getXMLfloatArray(const tinyxml2::XMLElement* element, float* out, int count);

    // Pieces as a line reader with that delimiter gives them: "1,,2" is "1", "" and "2"; a delimiter at
    // the very end adds no empty piece; the empty text gives none.
    static std::vector<std::string> split(const std::string& text, char delimiter);
    static void split(const std::string& text, char delimiter, std::vector<std::string>& pieces);
};
