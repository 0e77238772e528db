// What the browser tests read back from the page: the scene on screen, the board, the points, where
// the board and the buttons they tap stand in CSS pixels, and the shown labels' characters without a
// glyph (only when asked: the census opens every face it meets). Called from the page's JavaScript as
// Module._kobaruPageState(withGlyphs).
#include "app/Game.h"
#include "board/UIHeaderNode.h"
#include "model/BlockPuzzleManager.h"
#include "model/GameManager.h"
#include "pages/UIPopupAchievementPage.h"
#include "pages/UIPopupGameMenuPage.h"
#include "pages/UIPopupGameOverContinuePage.h"
#include "pages/UIPopupGameResultPage.h"
#include "pages/UIPopupGameSelectPage.h"
#include "pages/UIPopupLangSelectPage.h"
#include "pages/UIPopupMenuPage.h"
#include "pages/UIPopupShopPage.h"
#include "pages/UIPopupToppingPage.h"
#include "ui/SmartButton.h"
#include "ui/UIDialogNode.h"
#include "web/GlyphCensus.h"

#include "engine/core/Node.h"
#include "scenes/GameScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/SplashScene.h"
#include "scenes/TitleScene.h"

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/TextLanguage.h"
#include "engine/text/FreeTypeFonts.h"
#include "engine/web/WebHost.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>

namespace {

// A null scene fails every cast and ends as "none"; a scene of another type is "other".
const char* sceneName(engine::Scene* scene) {
    if (dynamic_cast<GameScene*>(scene) != nullptr) {
        return "game";
    }
    if (dynamic_cast<TitleScene*>(scene) != nullptr) {
        return "title";
    }
    if (dynamic_cast<LoadingScene*>(scene) != nullptr) {
        return "loading";
    }
    if (dynamic_cast<SplashScene*>(scene) != nullptr) {
        return "splash";
    }
    return scene != nullptr ? "other" : "none";
}

// Design units to CSS pixels of the canvas.
void toCss(engine::Vec2 design, double& x, double& y) {
    // The view is used unchecked: kobaruPageState returns early without one, before anything here
    // is asked for a position.
    const engine::GLView* view = engine::Director::getInstance().getOpenGLView();
    const engine::Vec2 pixels = view->designToWindow(design);
    // Window pixels are divided by the device's pixel ratio: at a ratio of 2, x = 300 becomes 150.
    const double ratio = emscripten_get_device_pixel_ratio();
    x = pixels.x / ratio;
    y = pixels.y / ratio;
}

// The result is a finished JSON array, such as [150.000000,75.500000], which callers append
// without quotes.
std::string cssPoint(engine::Vec2 design) {
    double x = 0;
    double y = 0;
    toCss(design, x, y);
    return "[" + std::to_string(x) + "," + std::to_string(y) + "]";
}

// The centre of a node that is shown, in CSS pixels; empty when it is not.
std::string centreOf(const engine::Node* node) {
    // A node can be visible itself and still be hidden by a parent, so the whole chain up to the
    // root is tested. Only the visible flags count: a node that is covered or outside the screen
    // still gets a position.
    for (const engine::Node* up = node; up != nullptr; up = up->getParent()) {
        if (!up->isVisible()) {
            return {};
        }
    }
    // A null node skips the loop above and ends here, which lets callers pass on a page or button
    // that does not exist.
    if (node == nullptr) {
        return {};
    }
    const engine::Size size = node->getContentSize();
    // Half the content size is the middle in the node's own coordinates; it has to go to world
    // space before cssPoint can map it to the page.
    return cssPoint(node->convertToWorldSpace({size.width / 2, size.height / 2}));
}

// No dialog gives a null button, which centreOf reports as not shown.
const engine::Node* confirmOf(const UIDialogNode* dialog) {
    return dialog != nullptr ? dialog->getConfirmButton() : nullptr;
}

// The next button on the way from a game in play to its result: finish, its dialog's OK, the
// toppings' complete and its dialog's OK, the finish animation's next.
std::string nextStepToTheResult(const GameScene& game) {
    // Once the result page exists there is no step left, whatever buttons are still shown.
    if (game.getResultPage() != nullptr) {
        return {};
    }
    const UIPopupToppingPage* toppings = game.getToppingPage();
    // The order decides: the first step that is shown wins. Dialogs come before the buttons they
    // were opened over, so with the toppings' dialog and the complete button both shown, the
    // dialog's OK is returned. A new step has to be placed before those it covers.
    const engine::Node* steps[] = {
        confirmOf(game.getDialog()),
        toppings != nullptr ? confirmOf(toppings->getDialog()) : nullptr,
        toppings != nullptr ? toppings->getCompleteButton() : nullptr,
        game.getNextButton(),
        game.getFinishButton(),
    };
    for (const engine::Node* step : steps) {
        const std::string centre = centreOf(step);
        if (!centre.empty()) {
            return centre;
        }
    }
    return {};
}

// Searches depth first and returns the first match; a child's own name is compared before its
// subtree is entered. The root itself is not compared. Hidden nodes are found too, and centreOf
// sorts them out later.
const engine::Node* findNamed(const engine::Node* root, const std::string& name) {
    if (root == nullptr) {
        return nullptr;
    }
    for (const engine::Node* child : root->getChildren()) {
        const engine::Node* found = child->getName() == name ? child : findNamed(child, name);
        if (found != nullptr) {
            return found;
        }
    }
    return nullptr;
}

// The buttons of a list that are shown, by name: {"menu":[x,y],...}.
template <size_t N> std::string buttonsJson(const std::pair<const char*, const engine::Node*> (&buttons)[N]) {
    std::string json;
    // The names go into the JSON unescaped, so they must hold no quotes or backslashes. Hidden and
    // null buttons are left out, and with none shown the result is {}.
    for (const auto& [name, button] : buttons) {
        const std::string centre = centreOf(button);
        if (!centre.empty()) {
            // The comma depends on what has been written, not on the position in the list, since
            // the first entries may have been skipped.
            json += std::string(json.empty() ? "" : ",") + "\"" + name + "\":" + centre;
        }
    }
    return "{" + json + "}";
}

// The title's start button, its ways to the language page and its choices, to the achievement page, the
// game select page's tabs and the shop's.
std::string titleButtons(const TitleScene& title) {
    const UIPopupGameSelectPage* select = title.getGameSelectPage();
    const UIPopupShopPage* shop = title.getShopPage();
    // A page that does not exist yields null entries, which buttonsJson drops, so a key is present
    // only while its button is shown. Several pages have a child named "close"; each search
    // therefore starts at its own page, and the keys tell them apart.
    const std::pair<const char*, const engine::Node*> buttons[] = {
        {"start", title.getStartButton()},
        {"menu", title.getHeader() != nullptr ? title.getHeader()->getMenuButton() : nullptr},
        {"language", findNamed(title.getMenuPage(), "language")},
        {"menuClose", findNamed(title.getMenuPage(), "close")},
        {"japanese", findNamed(title.getLangSelectPage(), "japanese")},
        {"simplified", findNamed(title.getLangSelectPage(), "simplified")},
        {"traditional", findNamed(title.getLangSelectPage(), "traditional")},
        {"english", findNamed(title.getLangSelectPage(), "english")},
        {"languageClose", findNamed(title.getLangSelectPage(), "close")},
        {"achievement", title.getHeader() != nullptr ? title.getHeader()->getAchievementButton() : nullptr},
        {"achievementClose", findNamed(title.getAchievementPage(), "close")},
        {"selectCloths", select != nullptr ? select->getTabButton(UIPopupGameSelectPage::CLOTH_TAB) : nullptr},
        {"selectBoxes", select != nullptr ? select->getTabButton(UIPopupGameSelectPage::BOX_TAB) : nullptr},
        {"selectShop", select != nullptr ? select->getShopButton() : nullptr},
        {"shopCloths", shop != nullptr ? shop->getTabButton(GameConstant::LUNCH_MAT) : nullptr},
        {"shopToppings", shop != nullptr ? shop->getTabButton(GameConstant::TOPPING) : nullptr},
        {"shopFoods", shop != nullptr ? shop->getTabButton(GameConstant::PIECE) : nullptr},
        {"shopClose", findNamed(shop, "close")},
    };
    return buttonsJson(buttons);
}

// The game's header menu button, its menu's close button and the game over's video offer, those shown.
std::string gameButtons(const GameScene& game) {
    // As on the title, a missing header or page gives a null entry that is dropped.
    const std::pair<const char*, const engine::Node*> buttons[] = {
        {"menu", game.getHeader() != nullptr ? game.getHeader()->getMenuButton() : nullptr},
        {"menuClose", findNamed(game.getMenuPage(), "close")},
        {"continue", findNamed(game.getContinuePage(), "continue")},
    };
    return buttonsJson(buttons);
}

// Escapes quotes and backslashes only. Control characters would need escaping in JSON as well, but
// the census skips everything up to the space, so its sample holds none. Check this before passing
// other text.
std::string jsonString(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

// The shown labels and the characters of theirs no face draws.
std::string glyphsOf(const engine::Scene& scene) {
    engine::FreeTypeFonts* fonts = engine::WebHost::getInstance().fonts();
    // Without fonts the three members are absent rather than zero, so a reader can tell "not
    // counted" from "nothing missing".
    if (fonts == nullptr) {
        return {};
    }
    const GlyphCensus census = GlyphCensus::of(scene, *fonts);
    // Starts with a comma because it is appended after members already written.
    return ",\"labels\":" + std::to_string(census.labels) + ",\"missingGlyphs\":" + std::to_string(census.missing) +
           ",\"missingSample\":" + jsonString(census.sample);
}

} // namespace

// Builds one JSON object from left to right. Scene and language are written first, so every later
// member can bring its own leading comma. The string is static so that the returned pointer
// outlives the call; the next call overwrites it, and the caller has to copy the text before then.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kobaruPageState(int withGlyphs) {
    static std::string json;
    engine::Director& director = engine::Director::getInstance();
    engine::Scene* scene = director.getRunningScene();
    json = std::string("{\"scene\":\"") + sceneName(scene) + "\",\"language\":\"" + engine::TextLanguage::get() + "\"";
    const Game* game = Game::getInstance();
    const GameManager* manager = game != nullptr ? game->getGameManager() : nullptr;
    // The game or its manager may not exist yet; the score members and the board are then absent.
    if (manager != nullptr) {
        json += ",\"score\":" + std::to_string(manager->getCurrScore()) +
                ",\"highestScore\":" + std::to_string(manager->getHighestScore()) +
                ",\"coin\":" + std::to_string(manager->getCoin()) +
                ",\"gamesEnded\":" + std::to_string(manager->getGameEndCount());
        if (const BlockPuzzleManager* board = manager->getBlockPuzzleManager()) {
            json += ",\"board\":[";
            const auto grid = board->getLevelGrid();
            for (size_t i = 0; i < grid.size(); ++i) {
                // The grid is written as one flat list, with a comma before each value but the
                // first: 0, 3, 3 becomes [0,3,3].
                json += (i > 0 ? "," : "") + std::to_string(grid[i]);
            }
            json += "]";
        }
    }
    // Every position below needs the view. Without it the text built so far is dropped and an
    // empty object returned, which a reader recognises by the absent "scene".
    if (director.getOpenGLView() == nullptr) {
        return "{}";
    }
    if (scene != nullptr && withGlyphs != 0) {
        json += glyphsOf(*scene);
    }
    if (auto* play = dynamic_cast<GameScene*>(scene)) {
        // Unlike the buttons, the board's position is written without a test of whether it is
        // shown.
        json += ",\"boardCentre\":" + cssPoint(play->getBoardPosition());
        json += ",\"buttons\":" + gameButtons(*play);
        // Written on every call in a game, as true or false, so a test can wait for it to change.
        json += std::string(",\"result\":") + (play->getResultPage() != nullptr ? "true" : "false");
        const std::string step = nextStepToTheResult(*play);
        // Absent when the result page exists, and also while no step's button is shown.
        if (!step.empty()) {
            json += ",\"toTheResult\":" + step;
        }
        const UIPopupGameResultPage* result = play->getResultPage();
        // Before the result page exists a null button goes to centreOf, which returns empty, and
        // the member is left out.
        if (const std::string share = centreOf(result != nullptr ? result->getShareButton() : nullptr);
            !share.empty()) {
            json += ",\"shareButton\":" + share;
        }
    }
    if (auto* loading = dynamic_cast<LoadingScene*>(scene)) {
        const std::string start = centreOf(loading->getStartButton());
        // The title scene uses the same key for another button; "scene" tells which one is meant.
        if (!start.empty()) {
            json += ",\"startButton\":" + start;
        }
    }
    if (auto* title = dynamic_cast<TitleScene*>(scene)) {
        json += ",\"buttons\":" + titleButtons(*title);
    }
    // This is the start button of the game select page. The title's own is "start" within
    // "buttons".
    if (auto* title = dynamic_cast<TitleScene*>(scene); title != nullptr && title->getGameSelectPage() != nullptr) {
        const std::string start = centreOf(title->getGameSelectPage()->getStartButton());
        if (!start.empty()) {
            json += ",\"startButton\":" + start;
        }
    }
    json += "}";
    return json.c_str();
}
