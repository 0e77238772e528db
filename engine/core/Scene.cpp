#include "engine/core/Scene.h"

#include "engine/core/Director.h"

namespace engine {

// Before the derived scene's own members are built: they read the layout too.
Scene::Scene() {
    Director& director = Director::getInstance();
    if (GLView* view = director.getOpenGLView()) {
        view->relayoutForNewContent();
    }
    layoutSize_ = director.getVisibleSize();
}

Scene* Scene::create() {
    return createAutoreleased<Scene>();
}

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setContentSize(layoutSize_);
    return true;
}

std::string Scene::describe() const {
    return "Scene " + Node::describe();
}

} // namespace engine
