/*
 * Keeps replaceable factories for popup pages and calls them on request, so the opener needs no
 * knowledge of the concrete page classes. Setters overwrite a slot; the create methods check it,
 * then either forward their callbacks or report the page as missing and return null. All of this
 * shares one process-wide state object.
 */
#include "pages/PageSlots.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

#include <set>

namespace {

struct Slots {
    PageSlots::BuyFoodPageFactory buyFood;
    PageSlots::BuyEffect buyEffect;
    PageSlots::ContinuePageFactory continuePage;
    PageSlots::ReviewPageFactory reviewPage;
    std::set<std::string> reported;
};

// Both statics are set up on the first call. The reset hook replaces the whole object, which drops
// the factories and also forgets the reported names, so a missing page can be logged again.
Slots& slots() {
    static Slots current;
    static const engine::ProcessState::Registration registration("PageSlots", engine::ResetRegistry::Level::Application,
                                                                 [] { current = Slots{}; });
    return current;
}

} // namespace

void PageSlots::setBuyFoodPage(BuyFoodPageFactory factory, BuyEffect effect) {
    slots().buyFood = std::move(factory);
    slots().buyEffect = std::move(effect);
}

void PageSlots::setContinuePage(ContinuePageFactory factory) {
    slots().continuePage = std::move(factory);
}

void PageSlots::setReviewPage(ReviewPageFactory factory) {
    slots().reviewPage = std::move(factory);
}

void PageSlots::reportMissing(const std::string& page) {
    // insert().second is true only for a name not yet in the set.
    if (slots().reported.insert(page).second) {
        engine::Log::info("pages", "%s not available", page.c_str());
    }
}

UIPopupPage* PageSlots::createBuyFoodPage(int food, Callback close, FoodCallback buy) {
    if (!slots().buyFood) {
        reportMissing("buy-food page");
        return nullptr;
    }
    return slots().buyFood(food, std::move(close), std::move(buy));
}

void PageSlots::playBuyEffect(UIPopupPage* page) {
    // An absent effect is skipped without a report, and so is a null page, so the result of
    // createBuyFoodPage can be passed straight in.
    if (page != nullptr && slots().buyEffect) {
        slots().buyEffect(page);
    }
}

UIPopupPage* PageSlots::createContinuePage(Callback close, Callback confirm) {
    if (!slots().continuePage) {
        reportMissing("continue page");
        return nullptr;
    }
    return slots().continuePage(std::move(close), std::move(confirm));
}

UIPopupPage* PageSlots::createReviewPage(Callback close, Callback rate, Callback mail) {
    if (!slots().reviewPage) {
        reportMissing("review page");
        return nullptr;
    }
    return slots().reviewPage(std::move(close), std::move(rate), std::move(mail));
}
