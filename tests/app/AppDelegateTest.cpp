/*
 * Checks that a memory warning empties the JSON chunk cache and sets the shared game's warning
 * flag.
 */
#include <gtest/gtest.h>

#include <string>

#include "FreshContext.h"
#include "app/AppDelegate.h"
#include "game/GameController.h"
#include "json/cwjson.h"
#include "json/cwjsonMemory.h"

TEST(AppDelegate, MemoryWarningGivesBackTheJsonModelsKeptMemory) {
    std::string text = "[";
    for (int i = 0; i < 20000; ++i) text += "{\"id\" : 1, \"text\" : \"HELLO WORLD\"},";
    text += "0]";
    {
        // The root must be gone before the cache is measured, hence the inner scope.
        cwjson::Root root;
        root.parse(text.c_str());
    }
    // Without this check, the final zero would also pass if nothing had ever been cached.
    ASSERT_GT(cwjson::cachedChunkBytes(), 0u);
    AppDelegate::applicationDidReceiveMemoryWarning();
    EXPECT_EQ(cwjson::cachedChunkBytes(), 0u);
}

TEST(AppDelegate, MemoryWarningTurnsTheLowMemoryPathsOn) {
    FreshContext context;
    ASSERT_FALSE(GameController::sharedGame()->getDidWarnMemory());
    AppDelegate::applicationDidReceiveMemoryWarning();
    EXPECT_TRUE(GameController::sharedGame()->getDidWarnMemory());
}
