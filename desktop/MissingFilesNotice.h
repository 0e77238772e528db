#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The line the player shows across the top while files the game asked for are missing: how many and
// as many of their names as fit in maxLength bytes. Empty when nothing is missing.
std::string missingFilesNotice(const std::vector<std::string>& files, size_t maxLength = 110);
