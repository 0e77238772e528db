#pragma once

#include <string>

// Java's "modified UTF-8", the encoding of JNI's NewStringUTF and GetStringUTFChars, differs from the
// UTF-8 of our texts in two ways: U+0000 is written as C0 80, and a code point above U+FFFF is written
// as its two UTF-16 surrogates, three bytes each. Sending plain UTF-8 (an emoji in a share text) makes
// a checking JVM abort, so every text crosses the bridge through these two conversions.
class ModifiedUtf8 {
public:
    // Native UTF-8 to modified UTF-8. Bytes that are not valid UTF-8 become U+FFFD.
    static std::string fromUtf8(const std::string& utf8);
    // Modified UTF-8 to native UTF-8. Invalid bytes and unpaired surrogates become U+FFFD.
    static std::string toUtf8(const std::string& modified);
};
