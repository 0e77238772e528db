/*
 * Builds the XML text of one sheet's property list. sheetPlist sorts its own copy of the frames,
 * then walks through them while writeFrame adds one dictionary for each in the chosen layout. The
 * helpers share a single tinyxml2 printer and append at its current nesting, so an OpenElement
 * needs its CloseElement and a key must be followed at once by its value.
 */
#include "artpack/PlistWriter.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdio>

namespace artpack {

namespace {

// Whole numbers as integers, halves with one decimal.
std::string number(double value) {
    // %g drops trailing zeros, so 12.0 gives "12" and -3.5 gives "-3.5". It keeps six significant
    // digits: from 1000000 on it would switch to an exponent.
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string pair(double a, double b) {
    return "{" + number(a) + "," + number(b) + "}";
}

// rect(2, 3, 40, 20) gives "{{2,3},{40,20}}".
std::string rect(int x, int y, int w, int h) {
    return "{" + pair(x, y) + "," + pair(w, h) + "}";
}

// In a property list the name and its value are siblings, not nested, so the key is closed before
// the value is opened.
void key(tinyxml2::XMLPrinter& out, const char* name) {
    out.OpenElement("key");
    out.PushText(name);
    out.CloseElement();
}

void keyValue(tinyxml2::XMLPrinter& out, const char* name, const std::string& value) {
    key(out, name);
    out.OpenElement("string");
    out.PushText(value.c_str());
    out.CloseElement();
}

// Property list booleans are empty elements named after the value, with no text inside.
void keyFlag(tinyxml2::XMLPrinter& out, const char* name, bool value) {
    key(out, name);
    out.OpenElement(value ? "true" : "false");
    out.CloseElement();
}

void writeFrame(tinyxml2::XMLPrinter& out, const SheetFrame& frame, PlistFormat format) {
    const PackedRect& r = frame.rect;
    // With a source of 100 x 80 and a kept box of 60 x 50 at left 10, top 5, x is 10 + 30 - 50 =
    // -10 and y is 40 - (5 + 25) = 10: ten pixels left of the centre and ten above it. Dividing by
    // 2.0 keeps the halves that integer division would lose.
    const double offsetX = frame.trimLeft + r.width / 2.0 - frame.sourceWidth / 2.0;
    const double offsetY = frame.sourceHeight / 2.0 - (frame.trimTop + r.height / 2.0);
    const std::string offset = pair(offsetX, offsetY);
    const std::string source = pair(frame.sourceWidth, frame.sourceHeight);
    out.OpenElement("dict");
    if (format == PlistFormat::Format3) {
        key(out, "aliases");
        out.OpenElement("array");
        out.CloseElement();
        keyValue(out, "spriteOffset", offset);
        keyValue(out, "spriteSize", pair(r.width, r.height));
        keyValue(out, "spriteSourceSize", source);
        // The size stays upright for a rotated frame too; the flag below tells the reader that the
        // area in the texture is height wide and width high.
        keyValue(out, "textureRect", rect(r.x, r.y, r.width, r.height));
        keyFlag(out, "textureRotated", r.rotated);
    } else {
        keyValue(out, "frame", rect(r.x, r.y, r.width, r.height));
        keyValue(out, "offset", offset);
        keyFlag(out, "rotated", r.rotated);
        // Measured from the source's top-left corner with y down, unlike the offset.
        keyValue(out, "sourceColorRect", rect(frame.trimLeft, frame.trimTop, r.width, r.height));
        keyValue(out, "sourceSize", source);
    }
    out.CloseElement();
}

} // namespace

std::string sheetPlist(const std::string& textureFileName, int textureWidth, int textureHeight,
                       std::vector<SheetFrame> frames, PlistFormat format, const std::vector<std::string>& parts) {
    std::sort(frames.begin(), frames.end(), [](const SheetFrame& a, const SheetFrame& b) { return a.name < b.name; });
    tinyxml2::XMLPrinter out;
    out.PushDeclaration("xml version=\"1.0\" encoding=\"UTF-8\"");
    out.PushUnknown("DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    out.OpenElement("plist");
    out.PushAttribute("version", "1.0");
    out.OpenElement("dict");

    key(out, "frames");
    out.OpenElement("dict");
    for (const SheetFrame& frame : frames) {
        key(out, frame.name.c_str());
        writeFrame(out, frame, format);
    }
    out.CloseElement();

    key(out, "metadata");
    out.OpenElement("dict");
    key(out, "format");
    out.OpenElement("integer");
    // The enumerator's own number goes into the file, so renumbering PlistFormat would change the
    // output.
    out.PushText(static_cast<int>(format));
    out.CloseElement();
    if (!parts.empty()) {
        key(out, "parts");
        out.OpenElement("array");
        for (const std::string& part : parts) {
            out.OpenElement("string");
            out.PushText(part.c_str());
            out.CloseElement();
        }
        out.CloseElement();
    }
    keyValue(out, "realTextureFileName", textureFileName);
    keyValue(out, "size", pair(textureWidth, textureHeight));
    keyValue(out, "textureFileName", textureFileName);
    out.CloseElement();

    out.CloseElement();
    out.CloseElement();
    // The text belongs to the printer, so it is copied into the returned string before the printer
    // is destroyed.
    return out.CStr();
}

} // namespace artpack
