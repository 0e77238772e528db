#pragma once

#include "ui/UIPopupPage.h"

class SmartButton;

#include <functional>
#include <vector>

namespace engine {
class Label;
class Sprite;
} // namespace engine
class GameManager;
class PieceManager;

// The recipe popup for one food level: the foods of that level, the one shown on the board
// highlighted (full size, marked, with its title and description), the others smaller; foods not yet
// bought are dark and a tap on one asks the owner to offer it for sale. OK reports the highlighted
// food. The highlighted button is the one disabled button.
class UIPopupGameSelectPiecePage : public UIPopupPage {
public:
    using FoodCallback = std::function<void(int food)>;

    static constexpr float UNSELECTED_SCALE = 0.75f;

    static UIPopupGameSelectPiecePage* create(int level, Callback close, FoodCallback locked, FoodCallback confirm);
    bool setup(int level, Callback close, FoodCallback locked, FoodCallback confirm);

    // Lights up the foods bought since the page was built.
    void refresh();

    void pieceBtnCallback(engine::Ref* sender);
    void confirmBtnCallback(engine::Ref* sender);

    int getLevel() const { return level_; }
    const std::vector<SmartButton*>& getFoodButtons() const { return buttons_; }
    // The highlighted food, or -1.
    int getHighlightedFood() const;
    engine::Sprite* getSelectionMark() const { return mark_; }
    engine::Sprite* getFoodTitle() const { return title_; }
    engine::Label* getDescription() const { return description_; }
    SmartButton* getOkButton() const { return okButton_; }

private:
    static engine::Vec2 buttonPosition(size_t slot);
    void highlight(int food);

    GameManager* gameManager_ = nullptr;
    PieceManager* pieces_ = nullptr;
    FoodCallback confirm_;
    FoodCallback locked_;
    engine::Sprite* title_ = nullptr;
    engine::Sprite* mark_ = nullptr;
    engine::Label* description_ = nullptr;
    std::vector<SmartButton*> buttons_;
    SmartButton* okButton_ = nullptr;
    int level_ = 0;
    bool ready_ = false;
};
