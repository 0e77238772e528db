#include "artpack/PlistWriter.h"

#include <tinyxml2.h>

#include <algorithm>

namespace artpack {

namespace {

std::string pair(int a, int b) {
    return "{" + std::to_string(a) + "," + std::to_string(b) + "}";
}

std::string rect(int x, int y, int w, int h) {
    return "{" + pair(x, y) + "," + pair(w, h) + "}";
}

void keyValue(tinyxml2::XMLPrinter& out, const char* key, const std::string& value) {
    out.OpenElement("key");
    out.PushText(key);
    out.CloseElement();
    out.OpenElement("string");
    out.PushText(value.c_str());
    out.CloseElement();
}

} // namespace

std::string sheetPlist(const std::string& textureFileName, int textureWidth, int textureHeight,
                       std::vector<SheetFrame> frames) {
    std::sort(frames.begin(), frames.end(), [](const SheetFrame& a, const SheetFrame& b) { return a.name < b.name; });
    tinyxml2::XMLPrinter out;
    out.PushDeclaration("xml version=\"1.0\" encoding=\"UTF-8\"");
    out.PushUnknown("DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    out.OpenElement("plist");
    out.PushAttribute("version", "1.0");
    out.OpenElement("dict");

    out.OpenElement("key");
    out.PushText("frames");
    out.CloseElement();
    out.OpenElement("dict");
    for (const SheetFrame& frame : frames) {
        const PackedRect& r = frame.rect;
        out.OpenElement("key");
        out.PushText(frame.name.c_str());
        out.CloseElement();
        out.OpenElement("dict");
        keyValue(out, "frame", rect(r.x, r.y, r.width, r.height));
        keyValue(out, "offset", pair(0, 0));
        out.OpenElement("key");
        out.PushText("rotated");
        out.CloseElement();
        out.OpenElement("false");
        out.CloseElement();
        keyValue(out, "sourceColorRect", rect(0, 0, r.width, r.height));
        keyValue(out, "sourceSize", pair(r.width, r.height));
        out.CloseElement();
    }
    out.CloseElement();

    out.OpenElement("key");
    out.PushText("metadata");
    out.CloseElement();
    out.OpenElement("dict");
    out.OpenElement("key");
    out.PushText("format");
    out.CloseElement();
    out.OpenElement("integer");
    out.PushText(2);
    out.CloseElement();
    keyValue(out, "realTextureFileName", textureFileName);
    keyValue(out, "size", pair(textureWidth, textureHeight));
    keyValue(out, "textureFileName", textureFileName);
    out.CloseElement();

    out.CloseElement();
    out.CloseElement();
    return out.CStr();
}

} // namespace artpack
