/*
 * Counts owners of an object and deletes it when the last one lets go; the pool holds references
 * given up early and drops them in drain.
 */
#include "engine/core/Ref.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

namespace engine {

Ref::~Ref() = default;

void Ref::release() {
    if (referenceCount_ == 0) {
        Log::error("engine", "release of an object that is already gone");
        return;
    }
    if (--referenceCount_ == 0) {
        delete this;
    }
}

// Gives up one reference later without changing the count now, so two calls lead to two releases.
Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

AutoreleasePool& AutoreleasePool::getInstance() {
    // Never destroyed: objects may be released from other static destructors.
    static AutoreleasePool* pool = new AutoreleasePool();
    static const ProcessState::Registration registration("AutoreleasePool", ResetRegistry::Level::Engine,
                                                         [] { pool->drain(); });
    return *pool;
}

void AutoreleasePool::addObject(Ref* object) {
    objects_.push_back(object);
}

void AutoreleasePool::drain() {
    std::vector<Ref*> draining;
    // Swapped out first, since a release can run a destructor that autoreleases more and would
    // grow the vector being walked.
    draining.swap(objects_);
    for (Ref* object : draining) {
        object->release();
    }
}

} // namespace engine
