#include "app/HubSandbox.h"

#include "app/AppStartup.h"
#include "idle/Trillion.h"

#include <gtest/gtest.h>

// The start-up installs the real economy; the hub credits the time away through it at every start.
TEST(TrillionHub, TheHubCreditsTheTimeAwayThroughTheRealModule) {
    HubSandbox sandbox;
    AppStartup::run([] { return engine::Scene::create(); });
    DataManager::getInstance().saveData("TRILLION_KEY_LOCAL_TIME", static_cast<int>(sandbox.now - 3 * 3600), true);

    auto* trillion = dynamic_cast<Trillion*>(sandbox.hub().getIdleModule());
    ASSERT_NE(trillion, nullptr);
    // The shipped table: 2 hours in full, the third at a quarter; 1 point a second.
    EXPECT_EQ(trillion->getScore(), 7200 + 3600 / 4);
    EXPECT_EQ(DataManager::getInstance().loadData("TRILLION_KEY_SCORE", "", true), "8100");
    EXPECT_EQ(DataManager::getInstance().loadData("TRILLION_KEY_LOCAL_TIME", 0, true), static_cast<int>(sandbox.now));
}
