/*
 * Keeps one language tag for the process, created on first use and emptied by a registered reset;
 * get returns a reference, so later changes show through it.
 */
#include "engine/core/TextLanguage.h"

#include "engine/core/ProcessState.h"

namespace engine {
namespace {

std::string& current() {
    static std::string tag;
    static const ProcessState::Registration registration("TextLanguage", ResetRegistry::Level::Engine,
                                                         [] { tag.clear(); });
    return tag;
}

} // namespace

const std::string& TextLanguage::get() {
    return current();
}

void TextLanguage::set(const std::string& tag) {
    current() = tag;
}

} // namespace engine
