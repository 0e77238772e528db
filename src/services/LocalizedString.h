#pragma once

#include <string>

// The current language's text for the key; the default text, else the key, when there is none.
std::string LocalizedString(const std::string& key, const std::string& defaultText = "");
