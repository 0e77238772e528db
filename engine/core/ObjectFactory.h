#pragma once

#include "engine/core/Ref.h"

#include <functional>
#include <map>
#include <string>

namespace engine {

// Makes objects by class name, for layout files that name their widgets.
class ObjectFactory {
public:
    // Returns an autoreleased object, or null.
    using Maker = std::function<Ref*()>;

    static ObjectFactory& getInstance();

    // Registering a name again replaces its maker.
    void registerType(const std::string& className, Maker maker);
    // Null (logged) for an unknown name or a maker that fails.
    Ref* createObject(const std::string& className) const;
    bool isRegistered(const std::string& className) const { return makers_.count(className) != 0; }

private:
    ObjectFactory() = default;
    std::map<std::string, Maker> makers_;
};

} // namespace engine
