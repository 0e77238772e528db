/*
 * Cuts text at a delimiter, scanning left to right without overlap.
 */
#include "storage/DelimitedText.h"

std::vector<std::string> DelimitedText::getDelimitedStringList(const std::string& text, const std::string& delimiter) {
    std::vector<std::string> pieces;
    if (text.empty()) {
        return pieces;
    }
    if (delimiter.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    size_t start = 0;
    for (size_t found = text.find(delimiter); found != std::string::npos; found = text.find(delimiter, start)) {
        pieces.push_back(text.substr(start, found - start));
        start = found + delimiter.size();
    }
    // When the text ends with the delimiter, start equals the size, and substr() then returns an
    // empty piece instead of throwing.
    pieces.push_back(text.substr(start));
    return pieces;
}
