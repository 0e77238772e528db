#pragma once

#include "engine/core/Node.h"

namespace engine {
class Button;
class Ref;
} // namespace engine

// The base of every popup page and dialog: three layers and one vocabulary of transitions.
//
//   background button  z 0     the dark full-screen tint; absorbs every touch the content leaves (modal)
//   container          z 2000  carries the base node (the content) and is what slides, scales and fades
//   dummy button       z 3000  transparent and full-screen, visible for exactly the length of a
//                              transition, so nothing is touched while the page moves
//
// The page node itself stays at its parent's origin; setPosition places the container and records it
// as the rest position the slides start from or end at. A removal is deferred to an action step and
// followed by a purge of the textures nothing uses any more.
//
// A new transition replaces the one still running, so a page shown and hidden quickly ends where the
// last call sends it and touches pass again only when the last transition is over.
class UICustomPage : public engine::Node {
public:
    static constexpr int BACKGROUND_Z = 0;
    static constexpr int CONTAINER_Z = 2000;
    static constexpr int BASE_Z = 2000;
    static constexpr int DUMMY_Z = 3000;
    static constexpr float SHOW_BY_SCALE_SECONDS = 0.4f;
    static constexpr float HIDE_BY_SCALE_SECONDS = 1.0f / 3.0f;
    // Passed as a duration: the built-in one (scale transitions) or the standard speed (slides).
    static constexpr float DEFAULT_DURATION = -1.0f;
    static constexpr const char* DUMMY_IMAGE = "Game/bg/bg_black.png";
    static constexpr const char* BACKGROUND_IMAGE = "Game/bg/bg_black_150.png";

    ~UICustomPage() override;

    void setupBaseNode();
    engine::Node* getBaseNode() const { return baseNode_; }
    engine::Node* getContainerNode() const { return containerNode_; }
    engine::Button* getDummyButton() const { return dummyButton_; }
    engine::Button* getBackgroundButton() const { return backgroundButton_; }

    // The content's scale (the base node's), not the page's or the container's.
    void setScale(float scale) override;
    float getScale() const;
    // Places the container and records the rest position; the page node never moves.
    void setPosition(const engine::Vec2& position) override;
    using engine::Node::setPosition;
    const engine::Vec2& getPosition() const { return restPosition_; }
    // The container's visibility; false before set-up.
    bool isVisible() const;

    // The low 8 bits of the value.
    void setBgBtnOpacity(int opacity);
    void setBgBtnVisible(bool visible);

    void show();
    void hide(bool remove);

    void showFromTop(float duration);
    void showFromLeft(float duration);
    void showFromRight(float duration);
    void hideToTop(bool remove, float duration);
    void hideToLeft(bool remove, float duration);
    void hideToRight(bool remove, float duration);
    void showByScale(bool fade, float duration);
    void hideByScale(bool fade, bool remove, float duration);

    // Dummy visible now and hidden after the duration; the background shown (or hidden) now.
    void showDummyBtn(float duration);
    void hideDummyBtn(float duration);
    // After the delay: out of the parent with clean-up, then the unused textures go.
    void removeUIFromParent(float delay);
    void dummyBtnCallback(engine::Ref* sender);

private:
    void slideIn(engine::Vec2 start, float duration);
    void slideOut(engine::Vec2 end, bool remove, float duration);
    // Ends the transition still running on the container.
    void stopTransition();
    void runDummy(float duration);
    engine::Vec2 offscreenTop() const;
    engine::Vec2 offscreenLeft() const;
    engine::Vec2 offscreenRight() const;

    engine::Node* baseNode_ = nullptr;
    engine::Node* containerNode_ = nullptr;
    engine::Button* dummyButton_ = nullptr;
    engine::Button* backgroundButton_ = nullptr;
    engine::Vec2 restPosition_;
};
