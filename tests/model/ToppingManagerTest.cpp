/*
 * Checks two separate things: which toppings are owned and what buying one stores, and how
 * toppings are placed in a box. The placement manager decides whether a topping may be added and
 * passes accepted changes on to a view, which is attached with setup. The tests use a view that
 * writes its calls down as text, so both their order and their arguments can be compared.
 */
#include "model/ToppingManager.h"
#include "model/BlockToppingManager.h"

#include "ModelSandbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace GameConstant;

namespace {

class RecordingToppingView : public BlockToppingView {
public:
    void addTopping(int index) override { calls.push_back("add " + std::to_string(index)); }
    void removeLastTopping() override { calls.push_back("remove last"); }
    void moveLastTopping(const engine::Vec2& point) override {
        // Cast to int because std::to_string on a float would write 120 as 120.000000.
        calls.push_back("move " + std::to_string(static_cast<int>(point.x)) + "," +
                        std::to_string(static_cast<int>(point.y)));
    }
    void setEnabledMovingToppingUI(bool enabled) override { calls.push_back(enabled ? "moving on" : "moving off"); }
    void removeAllToppings() override { calls.push_back("remove all"); }

    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

} // namespace

TEST(ToppingManager, FreeToppingsAreOwnedAndPurchasesSurviveARestart) {
    ModelSandbox sandbox;
    {
        ToppingManager toppings;
        EXPECT_EQ(toppings.getIndexList(true), (std::vector<int>{0, 1}));
        EXPECT_EQ(toppings.getIndexList(false), (std::vector<int>{2, 3, 4, 5, 6}));
        EXPECT_EQ(toppings.buy(3), 500);
        const ToppingData* topping = toppings.getToppingData(4);
        EXPECT_EQ(topping->getSize(), engine::Size(2.0f, 2.0f));
        EXPECT_EQ(topping->getPosition(), engine::Vec2(64.0f, 0.0f));
        EXPECT_EQ(topping->getPlaceOrder(), 2);
    }
    sandbox.restart();
    ToppingManager again;
    EXPECT_EQ(again.getIndexList(true), (std::vector<int>{0, 1, 3}));

    const auto before = ModelSandbox::storedEntries();
    EXPECT_EQ(again.buy(7), 0);
    EXPECT_EQ(again.buy(-1), 0);
    EXPECT_EQ(ModelSandbox::storedEntries(), before);
    // Checked with ASSERT because the next line uses the pointer.
    ASSERT_NE(again.getToppingData(7), nullptr);
    EXPECT_EQ(again.getToppingData(7)->getPrice(), 0);
}

TEST(BlockToppingManager, AllowsTwoCopiesOfEachAndDrivesTheView) {
    RecordingToppingView view;
    BlockToppingManager placement;
    placement.setup(&view);

    placement.addTopping(3);
    placement.addTopping(3);
    EXPECT_FALSE(placement.canAddTopping(3));
    EXPECT_TRUE(placement.canAddTopping(4));
    // Two copies of 3 are in the box, so this call reaches neither the list nor the view.
    placement.addTopping(3); // refused: the caller should have asked
    placement.removeLastTopping();
    EXPECT_TRUE(placement.canAddTopping(3));
    placement.changeToppingPosition({120.0f, 300.0f});
    placement.setEnabledMovingTopping(true);
    EXPECT_TRUE(placement.isEnabledMovingTopping());
    // Three adds, one of them refused, and one removal leave a single 3.
    EXPECT_EQ(placement.getPlacedToppings(), std::vector<int>{3});
    EXPECT_EQ(view.calls, (Calls{"add 3", "add 3", "remove last", "move 120,300", "moving on"}));

    // The valid indices are 0 to 6; these lie just outside, and the view's call count stays at
    // five.
    for (const int index : {-1, 7}) {
        EXPECT_FALSE(placement.canAddTopping(index));
        placement.addTopping(index);
    }
    EXPECT_EQ(view.calls.size(), 5u);
}

TEST(BlockToppingManager, ResetEmptiesTheBoxAndRemovingFromAnEmptyBoxDoesNothing) {
    RecordingToppingView view;
    BlockToppingManager placement;
    placement.setup(&view);
    placement.removeLastTopping();
    EXPECT_TRUE(view.calls.empty());

    placement.addTopping(1);
    placement.addTopping(1);
    placement.setEnabledMovingTopping(true);
    placement.reset();
    EXPECT_FALSE(placement.isEnabledMovingTopping());
    EXPECT_TRUE(placement.getPlacedToppings().empty());
    // Forgets the calls made before and during reset, so that only the removal from the emptied
    // box could show up.
    view.calls.clear();
    placement.removeLastTopping();
    EXPECT_TRUE(view.calls.empty());
    // Index 1 was at its limit of two before reset; both copies being accepted again shows that
    // the counts were cleared too.
    placement.addTopping(1);
    placement.addTopping(1);
    EXPECT_EQ(view.calls, (Calls{"add 1", "add 1"}));
}

TEST(BlockToppingManager, WorksWithoutAView) {
    // setup is not called here, so the steps below must manage without a view to pass changes on
    // to.
    BlockToppingManager placement;
    placement.addTopping(0);
    placement.changeToppingPosition({1.0f, 1.0f});
    placement.setEnabledMovingTopping(true);
    placement.removeLastTopping();
    placement.reset();
    EXPECT_TRUE(placement.canAddTopping(0));
}
