/*
 * Makes an autoreleased root node whose content size is read from the director's visible size
 * once, when init runs.
 */
#include "engine/core/Scene.h"

#include "engine/core/Director.h"

namespace engine {

Scene* Scene::create() {
    return createAutoreleased<Scene>();
}

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setContentSize(Director::getInstance().getVisibleSize());
    return true;
}

std::string Scene::describe() const {
    return "Scene " + Node::describe();
}

} // namespace engine
