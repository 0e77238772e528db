/*
 * Keeps a process-wide map from class name to maker function, so objects can be created from a
 * name known only at run time.
 */
#include "engine/core/ObjectFactory.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

namespace engine {

ObjectFactory& ObjectFactory::getInstance() {
    static ObjectFactory* factory = new ObjectFactory();
    // The reset empties the map but keeps the factory, so references to it stay valid while types
    // must be registered again.
    static const ProcessState::Registration registration("ObjectFactory", ResetRegistry::Level::Engine,
                                                         [] { factory->makers_.clear(); });
    return *factory;
}

void ObjectFactory::registerType(const std::string& className, Maker maker) {
    if (maker) {
        makers_[className] = std::move(maker);
    }
}

Ref* ObjectFactory::createObject(const std::string& className) const {
    const auto found = makers_.find(className);
    if (found == makers_.end()) {
        Log::warn("engine", "no maker for class \"%s\"", className.c_str());
        return nullptr;
    }
    return found->second();
}

} // namespace engine
