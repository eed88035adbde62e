// The bonus round after a won match: what the three vaults hold, one vault
// chosen by touch and opened, the reward granted once through the host, and
// the footer's OK or Play again.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "ScreenFixture.h"
#include "base/Dictionary.h"
#include "base/FileUtils.h"
#include "bridge/ProtoDataType.h"
#include "bridge/RandomSource.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/PrizeManager.h"
#include "content/ProtoGlobalManager.h"
#include "core/Director.h"
#include "core/ParticleSystem.h"
#include "core/Sprite.h"
#include "core/Texture.h"
#include "game/GameController.h"
#include "screen/BonusConfirmNode.h"
#include "screen/BonusLayer.h"
#include "screen/GameScene.h"
#include "screen/LockNode.h"
#include "screen/MessageNode.h"
#include "ui/ReflectionControlButton.h"
#include "ui/StyledLabelTTF.h"
#include "ui/TouchPriority.h"

namespace {

using stage::Point;

// The sample settings and prizes again after a test, for the tests that run
// after it in the same process.
class BonusRound : public ::testing::Test {
protected:
    // Runs after the test body, when the host the test made is already gone, so it brings a sample
    // host of its own and makes it current while it works. The key map is replaced by an empty one
    // before the sample settings are read, so that keys only a test had set do not stay. The prize
    // manager is reset last, to drop the test's catalogue.
    void TearDown() override {
        SampleContentHost sample;
        ScopedHost use(sample);
        ProtoGlobalManager::sharedManager()->setProtoKeyMap(stage::Dictionary::create());
        ProtoGlobalManager::sharedManager()->generateProtosWithJson(
            TOVIBridgeCpp::getProtoDataForType(ProtoTypeGlobal));
        PrizeManager::sharedManager()->reset();
    }
};

// Builds a prize whose code, name and ID all follow from i: 4 gives prize.4, Prize 4 and 104. The
// distinct codes let a test notice a prize handed out twice.
HostPrizeGood prizeGood(int i) {
    HostPrizeGood p;
    p.code = "prize." + std::to_string(i);
    p.name = "Prize " + std::to_string(i);
    p.prizeID = 100 + i;
    p.assetNameSmall = "prize_star_small.png";
    return p;
}

// Puts a catalogue in the host, then resets the prize manager so that prizes it took from an
// earlier list are not used. A test must call this before showing the bonus round, because the
// vaults are filled then.
void usePrizes(InProcessHost& host, std::vector<HostPrizeGood> prizes) {
    host.prizeGoods = std::move(prizes);
    PrizeManager::sharedManager()->reset();
}

// Makes n numbered prizes. With 0 the catalogue is empty and every vault holds coins.
void usePrizeCount(InProcessHost& host, int n) {
    std::vector<HostPrizeGood> prizes;
    prizes.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) prizes.push_back(prizeGood(i));
    usePrizes(host, prizes);
}

// Only the given bonus settings; a value below -999 leaves its key out.
constexpr int kMissing = -1000;
// Replaces the settings with at most three keys, written as the JSON that the settings manager
// reads. The map is emptied first; otherwise a key left out here could still be found from an
// earlier call. IDs are counted over the entries written, so they run from 1 without gaps.
void useSettings(int prizeAmount, int coinMinimum, int coinMaximum) {
    ProtoGlobalManager* settings = ProtoGlobalManager::sharedManager();
    settings->setProtoKeyMap(stage::Dictionary::create());
    std::string json = R"({"protos":[)";
    const std::pair<const char*, int> entries[] = {{"bonus_prize_amount", prizeAmount},
                                                   {"bonus_coin_minimum", coinMinimum},
                                                   {"bonus_coin_maximum", coinMaximum}};
    bool first = true;
    int id = 1;
    for (const auto& e : entries) {
        // Only kMissing and below are skipped, so negative settings such as -2 or -30 are still
        // written and can be tested. If all three are missing, the list is empty but the JSON
        // stays valid.
        if (e.second <= kMissing) continue;
        // The comma goes before every written entry but the first, so a skipped entry leaves no
        // stray comma.
        if (!first) json += ",";
        first = false;
        json += R"({"proto_global_id":")" + std::to_string(id++) + R"(","key":")" + e.first +
                R"(","value":")" + std::to_string(e.second) + R"("})";
    }
    settings->generateProtosWithJson(json + "]}");
}

// Gives null when the scene has no child with the bonus tag and also when that child is of another
// type, so callers assert the result before using it.
BonusLayer* bonusOn(GameScene* scene) {
    return dynamic_cast<BonusLayer*>(scene->getChildByTag(GameScene::kBonusTag));
}

// Goes through the scene, as the game would, and then looks the layer up by its tag. Seeds, prizes
// and settings must be in place before the call.
BonusLayer* showBonus(GameOnScreen& game) {
    game.scene->showBonusRound();
    return bonusOn(game.scene);
}

// Lists the vaults by index, so a position in the result is also the vault's number from left to
// right.
std::vector<LockNode*> vaults(BonusLayer* bonus) {
    std::vector<LockNode*> out;
    out.reserve(static_cast<std::size_t>(BonusLayer::kVaultCount));
    for (int i = 0; i < BonusLayer::kVaultCount; ++i) out.push_back(bonus->lockAt(i));
    return out;
}

// The layer's vaults, shown again for each seed of the vault draws.
template <class Check>
void forSeeds(GameOnScreen& game, int seeds, Check check) {
    for (int seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The seed is set before showing, because the prizes, their places and the coin amounts
        // are drawn while the layer is built. Fixed seeds make each run repeat the same draws.
        RandomSource::shared().seed(seed);
        BonusLayer* bonus = showBonus(game);
        // A failed assertion leaves only this helper; the calling test goes on with its next
        // statement.
        ASSERT_NE(bonus, nullptr);
        ASSERT_EQ(bonus->getLockArray()->count(), 3u);
        check(vaults(bonus));
    }
}

// The expected counts follow one rule: with fewer than three prizes in the catalogue each of them
// gets a vault, whatever the setting says; otherwise the setting counts, held between 0 and 3. So
// two prizes with a setting of 1 fill two vaults, while six prizes with a setting of 9 fill three.
TEST_F(BonusRound, PrizeVaultsFollowTheSettingUnlessTheCatalogueIsSmall) {
    struct Case {
        const char* name;
        int prizes;
        int setting;
        int prizeVaults;
    } cases[] = {
        {"one of three", 3, 1, 1},
        {"three of three", 3, 3, 3},
        {"one prize, three asked", 1, 3, 1},
        {"two prizes, one asked", 2, 1, 2},
        {"no prizes", 0, 2, 0},
        {"negative setting", 5, -2, 0},
        {"more asked than vaults", 6, 9, 3},
    };
    GameOnScreen game;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        usePrizeCount(game.host, c.prizes);
        useSettings(c.setting, 25, 150);
        // Collected over all seeds of a case, unlike the codes, which start empty for each seed
        // because the same prize may well return in another draw.
        std::set<int> prizeSlots;
        forSeeds(game, 30, [&](const std::vector<LockNode*>& locks) {
            std::set<std::string> codes;
            int withPrize = 0;
            for (int i = 0; i < 3; ++i) {
                LockNode* lock = locks[std::size_t(i)];
                EXPECT_EQ(lock->getNodeID(), i);
                if (Prize* p = lock->getPrize()) {
                    ++withPrize;
                    codes.insert(p->getCode());
                    prizeSlots.insert(i);
                    // A vault holds a prize or coins, not both.
                    EXPECT_EQ(lock->getCoins(), 0);
                } else {
                    EXPECT_GE(lock->getCoins(), 25);
                }
            }
            EXPECT_EQ(withPrize, c.prizeVaults);
            EXPECT_EQ(codes.size(), static_cast<std::size_t>(withPrize)) << "no prize twice";
        });
        // Only one or two prizes can show the shuffle: with three every vault has one anyway, and
        // with none there is nothing to move.
        if (c.prizeVaults == 1 || c.prizeVaults == 2) {
            EXPECT_EQ(prizeSlots.size(), 3u) << "the shuffle moves prizes to every vault";
        }
    }
}

// The bounds come from lowering the minimum to a multiple of five, taking a negative one as 0, and
// stopping below the maximum. From 23 and 41 this gives 20 to 40; from -30 and 20 it gives 0 to
// 15. When the maximum does not lie above the minimum, the minimum is the only amount.
TEST_F(BonusRound, CoinVaultsHoldMultiplesOfFiveFromTheMinimumToBelowTheMaximum) {
    struct Case {
        const char* name;
        int minimum, maximum;
        int lowest, highest;  // the amounts allowed
    } cases[] = {
        {"sample range", 25, 150, 25, 145},   {"minimum off the step", 23, 41, 20, 40},
        {"no range", 50, 50, 50, 50},         {"maximum below minimum", 40, 10, 40, 40},
        {"negative minimum", -30, 20, 0, 15}, {"settings missing", kMissing, kMissing, 0, 0},
    };
    GameOnScreen game;
    // Without prizes all three vaults hold coins, so each case sees 40 * 3 = 120 draws.
    usePrizeCount(game.host, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useSettings(1, c.minimum, c.maximum);
        std::set<int> seen;
        forSeeds(game, 40, [&](const std::vector<LockNode*>& locks) {
            for (LockNode* lock : locks) {
                ASSERT_EQ(lock->getPrize(), nullptr);
                const int coins = lock->getCoins();
                EXPECT_EQ(coins % 5, 0) << coins;
                EXPECT_GE(coins, c.lowest);
                EXPECT_LE(coins, c.highest);
                seen.insert(coins);
            }
        });
        // A width of 20 means at least five possible amounts, of which four must turn up. Narrower
        // ranges, such as 0 to 15 with only four amounts, are left out.
        if (c.highest - c.lowest >= 20) {
            EXPECT_GE(seen.size(), 4u) << "the draws spread";
        }
    }
}

TEST_F(BonusRound, ShowingItClearsTheBoardAndSummaryAndKeepsTheCoinBarAbove) {
    GameOnScreen game;
    GameScene* scene = game.scene;
    game.useBoard("QUIZ");
    stage::Node* summary = stage::Node::create();
    // Stands in for the round summary: the second 15 is the tag by which the scene must find and
    // remove it.
    scene->addChild(summary, 15, 15);
    // Makes sure that there is a board to remove, or the checks for its absence would pass without
    // proving anything.
    ASSERT_NE(scene->getChildByTag(GameScene::kBoardTag), nullptr);
    BonusLayer* bonus = showBonus(game);
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(scene->getChildByTag(GameScene::kBoardTag), nullptr);
    EXPECT_EQ(scene->getBoardLayer(), nullptr);
    EXPECT_EQ(scene->getChildByTag(15), nullptr);
    EXPECT_EQ(bonus->getZOrder(), GameScene::kBonusZ);
    ASSERT_EQ(scene->getCurrencyLayer()->getParent(), scene);
    EXPECT_EQ(scene->getCurrencyLayer()->getZOrder(), 30);

    // Laid out about the window centre.
    const float xs[] = {60, 160, 260};
    for (int i = 0; i < 3; ++i) {
        // The window's centre is at (160, 252), so the vaults sit 50 below it and 100 apart.
        EXPECT_EQ(game.screen->worldPosition(bonus->lockAt(i)), Point(xs[i], 202));
        EXPECT_EQ(game.screen->worldScale(bonus->lockAt(i)).x, 0.5f);
    }
    // The title pops in after a quarter second.
    stage::Node* message = bonus->getMessageNode();
    EXPECT_EQ(game.screen->worldPosition(message), Point(160, 287));
    EXPECT_EQ(message->getScale(), 0);
    game.screen->advanceSeconds(0.25f);
    // At 0.25 s the title is still hidden. By 0.57 s it has overshot to 1.1, and by 0.69 s it has
    // settled at 1.
    EXPECT_EQ(message->getScale(), 0);
    game.screen->advanceSeconds(0.32f);
    EXPECT_NEAR(message->getScale(), 1.1f, 0.02f);
    game.screen->advanceSeconds(0.12f);
    EXPECT_EQ(message->getScale(), 1.0f);
    EXPECT_EQ(game.screen->text(bonus->getTitleLabel()), "ChooseSafe");
}

TEST_F(BonusRound, TheLayerTakesEveryTouchAndItsButtonsComeFirst) {
    GameOnScreen game;
    BonusLayer* bonus = showBonus(game);
    ASSERT_NE(bonus, nullptr);
    auto* dispatcher = game.screen->director()->getTouchDispatcher();
    // The buttons have a priority of their own, because the layer keeps touches from what comes
    // after it and would otherwise keep them from its own vaults.
    EXPECT_EQ(dispatcher->getPriority(bonus), TouchPriority::BonusLayer);
    EXPECT_EQ(dispatcher->getPriority(bonus->lockAt(0)->getLockButton()),
              TouchPriority::BonusButton);

    // A layer under the bonus round never hears a tap, on a vault or beside.
    struct Under : stage::Layer {
        int touches = 0;
        bool onTouchBegan(stage::Touch*) override {
            ++touches;
            return true;
        }
    };
    stage::RefPtr<Under> under(new Under());
    // The RefPtr holds a reference of its own, so the one that came with new is given back here.
    // The layer then lives as long as the RefPtr or the scene holds it.
    under->release();
    under->init();
    // One step behind the bonus layer, so this layer would be the next to hear any touch that the
    // bonus layer let through.
    under->setTouchPriority(TouchPriority::BonusLayer + 1);
    under->setTouchEnabled(true);
    game.scene->addChild(under.get(), 1);
    // This point lies well below the vaults and tests the layer itself; the next tap tests a
    // button.
    game.screen->tap(Point(160, 60));
    game.screen->tap(bonus->lockAt(2)->getLockButton());
    EXPECT_EQ(under->touches, 0);
    EXPECT_TRUE(bonus->getOpenedLock()) << "the vault took its tap";
}

TEST_F(BonusRound, EachVaultWigglesAtItsOwnPaceUntilOneIsChosen) {
    GameOnScreen game;
    // Half-periods 0.15 s, 0.2 s and 0.25 s.
    game.host.randomValues = {0, 25, 50 + 51 * 7};
    BonusLayer* bonus = showBonus(game);
    ASSERT_NE(bonus, nullptr);
    const float halves[] = {0.15f, 0.2f, 0.25f};
    // Each value is taken modulo 51 and adds 0.002 s per unit to 0.15 s: 0 gives 0.15, 25 gives
    // 0.2, and 407 leaves 50 and gives 0.25. The large third value shows that the remainder is
    // what counts.
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(bonus->lockAt(i)->getWiggleHalfPeriod(), halves[i]);
    game.screen->advanceSeconds(0.15f);
    // The first swing goes from 0 to 2.5 degrees in one half-period. After 0.15 s the first vault
    // has arrived, while the third has done 0.15 / 0.25 of it, which is 1.5 degrees.
    EXPECT_NEAR(bonus->lockAt(0)->getRotation(), 2.5f, 0.3f);
    EXPECT_NEAR(bonus->lockAt(2)->getRotation(), 1.5f, 0.3f);
    // Each turn may start a frame late.
    game.screen->advanceSeconds(0.15f + 1 / 60.0f);
    EXPECT_NEAR(bonus->lockAt(0)->getRotation(), -2.5f, 0.3f) << "back the other way";
    // The way back covers 5 degrees in one half-period. The third vault turned at 0.25 s and, a
    // frame late, has been returning for about 0.05 s, so it has lost 1 of its 2.5 degrees.
    EXPECT_NEAR(bonus->lockAt(2)->getRotation(), 1.5f, 0.4f) << "turning back";

    game.screen->tap(bonus->lockAt(1)->getLockButton());
    // The rotation must be 0 straight after the tap, for the chosen vault too, since it is about
    // to be moved and enlarged.
    for (LockNode* lock : vaults(bonus)) EXPECT_EQ(lock->getRotation(), 0);
    game.screen->advanceSeconds(0.3f);
    for (LockNode* lock : vaults(bonus)) EXPECT_EQ(lock->getRotation(), 0) << "stopped";
}

TEST_F(BonusRound, ATappedCoinVaultIsCentredOpenedAndGrantedOnceThenTheFooterRises) {
    for (bool tall : {true, false}) {
        SCOPED_TRACE(tall ? "tall" : "short");
        GameOnScreen game(ScreenDriver::Options{{640, tall ? 1008.0f : 832.0f}, tall});
        usePrizeCount(game.host, 0);
        useSettings(1, 25, 150);
        BonusLayer* bonus = showBonus(game);
        ASSERT_NE(bonus, nullptr);
        const float centreY = tall ? 252 : 208;
        // Lets the title finish popping in, so its scale of 0 further down comes from the choice
        // and not from the start.
        game.screen->advanceSeconds(0.7f);
        game.host.clearCalls();
        const long long coinsBefore = game.host.coins;
        LockNode* chosen = bonus->lockAt(2);
        // Kept before the tap, to be compared with the caption, the host's grant and the new
        // balance.
        const int coins = chosen->getCoins();

        game.screen->tap(chosen->getLockButton());
        EXPECT_FALSE(bonus->getSpotLightSprite()->isVisible());
        EXPECT_EQ(chosen->getZOrder(), 4);
        // A second press, on the same vault or another, counts for nothing.
        game.screen->advanceSeconds(0.2f);
        game.screen->tap(chosen->getLockButton());
        // Called directly, so the press reaches the vault's handler whether or not a touch could
        // still hit the button. The layer has to ignore it because a vault is already chosen.
        bonus->lockAt(0)->pressedButton();
        // About 0.55 s after the tap: the title is gone, but the chosen vault has not yet left its
        // place.
        game.screen->advanceSeconds(0.35f);
        EXPECT_EQ(bonus->getMessageNode()->getScale(), 0);
        EXPECT_EQ(game.screen->worldPosition(chosen), Point(260, centreY - 50)) << "waits 0.6 s";

        // Now about 1.15 s after the tap. The wait of 0.6 s and a move of 0.5 s are over, but the
        // vault is still closed, so nothing may be granted yet.
        game.screen->advanceSeconds(0.6f);
        EXPECT_EQ(game.screen->worldPosition(chosen), Point(160, centreY - 30));
        EXPECT_EQ(chosen->getScale(), 1.0f) << "doubled";
        EXPECT_EQ(bonus->lockAt(0)->getScale(), 0) << "the others are gone after 1 s";
        EXPECT_EQ(bonus->lockAt(1)->getScale(), 0);
        EXPECT_EQ(game.host.count("grantBonusRoundCoins"), 0u);

        game.screen->advanceSeconds(0.15f);
        EXPECT_TRUE(chosen->getIsOpen());
        EXPECT_FALSE(chosen->getLockButton()->isVisible());
        // Hidden and disabled, so the open vault cannot be pressed again.
        EXPECT_FALSE(chosen->getLockButton()->isEnabled());
        ASSERT_NE(chosen->getChildByTag(LockNode::kOpenPictureTag), nullptr);
        EXPECT_NE(chosen->getChildByTag(LockNode::kRaysTag), nullptr);
        auto* reward = dynamic_cast<RewardNode*>(chosen->getChildByTag(LockNode::kCaptionTag));
        ASSERT_NE(reward, nullptr);
        EXPECT_EQ(game.screen->text(reward->getLabel()), std::to_string(coins));
        // Sounds were cleared before the tap, so the ignored presses must not have added one
        // either.
        EXPECT_EQ(game.screen->sounds(), (std::vector<int>{59}));
        ASSERT_EQ(game.host.count("grantBonusRoundCoins"), 1u);
        EXPECT_EQ(game.host.last("grantBonusRoundCoins")->args,
                  (std::vector<std::string>{std::to_string(coins)}));
        // The balance rises by exactly the amount shown, which ties the caption to what was really
        // granted.
        EXPECT_EQ(game.host.coins, coinsBefore + coins);
        EXPECT_TRUE(gc()->getGameEnded());
        EXPECT_EQ(game.host.last("setBackButtonEnabled")->args[0], "true");
        stage::Node* coinLabel = game.scene->getCurrencyLayer()->getCurrentPlayerCoinsLabel();
        // The sparkle hangs on the coin label as a particle system, so it is searched by type
        // among the label's children.
        const auto& sparkles = coinLabel->getChildren();
        EXPECT_TRUE(std::any_of(sparkles.begin(), sparkles.end(), [](stage::Node* n) {
            return dynamic_cast<stage::ParticleSystem*>(n) != nullptr;
        })) << "the bar's coins sparkle";

        // 80 frames since the tap. The vault opened on frame 73 (1.1 s to the
        // centre, then a frame before the layer's own sequence takes its
        // first step, then 0.1 s); the footer comes exactly 3 s after that.
        game.screen->advance(252 - 80);
        // Opening on frame 73 plus 180 frames makes 253, so frame 252 is the last one without a
        // footer and the single frame after it must bring it.
        EXPECT_EQ(bonus->getConfirmNode(), nullptr) << "the footer waits 3 s";
        game.screen->advance();
        BonusConfirmNode* footer = bonus->getConfirmNode();
        ASSERT_NE(footer, nullptr);
        game.screen->advanceSeconds(0.55f);
        // Both offsets end at the same height above the bottom edge: 252 - 194 and 208 - 150 are
        // both 58.
        EXPECT_EQ(game.screen->worldPosition(footer), Point(160, centreY + (tall ? -194 : -150)));
        // Counted again after the footer has risen, to catch a late second grant from the rest of
        // the sequence.
        EXPECT_EQ(game.host.count("grantBonusRoundCoins"), 1u) << "granted once";
        EXPECT_EQ(game.host.count("grantBonusRoundCoinsAndPrize"), 0u);
    }
}

// The prize name is looked for in the interface language, then in English, and last as the prize's
// own name. The surrounding text follows the interface language by itself, which is why a French
// game can read Un Chef Hat. The final case shows that only the first %s is filled, while %d, %n
// and a second %s come out as plain text.
TEST_F(BonusRound, APrizeVaultGrantsItsCodeAndNamesThePrizeInTheInterfaceLanguage) {
    struct Case {
        const char* language;
        HostTextMap translations;
        const char* caption;
        const char* format = nullptr;  // the host's "OneXPrize", when not the sample's
    } cases[] = {
        {"en", {{"en", "Chef Hat"}, {"fr", "Toque"}}, "One Chef Hat"},
        {"fr", {{"en", "Chef Hat"}, {"fr", "Toque"}}, "Un Toque"},
        {"fr", {{"en", "Chef Hat"}}, "Un Chef Hat"},
        {"fr", {}, "Un Prize 0"},
        // Only the one text is filled; other sequences stay as written.
        {"en", {{"en", "Chef Hat"}}, "Win %d Chef Hat %n%s", "Win %d %s %n%s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        GameOnScreen game;
        game.host.uiLanguage = c.language;
        ASSERT_TRUE(serveSampleTexts(game.host, c.language, sampleContentDir()));
        // Must come after the sample texts are served, which would otherwise overwrite it.
        if (c.format) game.host.texts["OneXPrize"] = c.format;
        HostPrizeGood prize = prizeGood(0);
        prize.translatedDict = c.translations;
        usePrizes(game.host, {prize});
        useSettings(1, 25, 150);
        BonusLayer* bonus = showBonus(game);
        ASSERT_NE(bonus, nullptr);
        LockNode* chosen = nullptr;
        // The shuffle decides which vault gets the only prize, so it has to be searched for.
        for (LockNode* lock : vaults(bonus))
            if (lock->getPrize()) chosen = lock;
        ASSERT_NE(chosen, nullptr);
        game.host.clearCalls();
        game.screen->tap(chosen->getLockButton());
        // Just past the opening, which comes on frame 73, about 1.2 s after the tap.
        game.screen->advanceSeconds(1.3f);
        ASSERT_EQ(game.host.count("grantBonusRoundCoinsAndPrize"), 1u);
        // The combined grant carries 0 coins and the prize's code, and the coin-only grant must
        // stay unused.
        EXPECT_EQ(game.host.last("grantBonusRoundCoinsAndPrize")->args,
                  (std::vector<std::string>{"0", "prize.0"}));
        EXPECT_EQ(game.host.count("grantBonusRoundCoins"), 0u);
        EXPECT_EQ(game.screen->text(chosen->getChildByTag(LockNode::kCaptionTag)), c.caption);
    }
}

TEST_F(BonusRound, APrizePictureFallsBackFromSheetToCacheFileToStandInToPlaceholder) {
    struct Case {
        const char* name;
        const char* asset;  // none: no art name
        bool fileReported;
        bool standInMissing;
        const char* shows;  // a frame name, a file or "placeholder"
    } cases[] = {
        {"a sheet frame", "bonus_number_02.png", true, false, "bonus_number_02.png"},
        {"a cache file", "prize_globe_small.png", true, false, "file"},
        {"a file the host lacks", "prize_globe_small.png", false, false, "prize_item_temp_sm.png"},
        {"a file that does not load", "no_such_prize.png", true, false, "prize_item_temp_sm.png"},
        {"an unsafe name", "../prize_globe_small.png", true, false, "prize_item_temp_sm.png"},
        {"no art name", nullptr, true, false, "prize_item_temp_sm.png"},
        {"stand-in missing too", nullptr, true, true, "placeholder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameOnScreen game;
        // The generated prize pictures stand in for downloaded files.
        const std::string dir =
            stage::FileUtils::sharedFileUtils()->fullPathForFilename("prize_globe_small.png");
        ASSERT_FALSE(dir.empty());
        // Despite its name, dir is the full path of the picture; cutting it at the last slash
        // gives the folder. The whole path is needed again below, as the host's missing file and
        // as the texture key.
        stage::FileUtils::sharedFileUtils()->setWritablePath(dir.substr(0, dir.rfind('/')));
        if (!c.fileReported) game.host.missingFiles.insert(dir);
        auto* frames = stage::SpriteFrameCache::sharedSpriteFrameCache();
        // Holds the frame while it is out of the cache, so that it can be put back at the end of
        // the case for those that follow.
        stage::RefPtr<stage::SpriteFrame> standIn(
            frames->spriteFrameByName("prize_item_temp_sm.png"));
        ASSERT_TRUE(standIn);
        if (c.standInMissing) frames->removeSpriteFrameByName("prize_item_temp_sm.png");
        HostPrizeGood prize = prizeGood(0);
        prize.assetNameSmall =
            c.asset ? std::optional<std::string>(std::string(c.asset)) : std::nullopt;
        usePrizes(game.host, {prize});
        useSettings(1, 25, 150);
        BonusLayer* bonus = showBonus(game);
        ASSERT_NE(bonus, nullptr);
        LockNode* chosen = nullptr;
        for (LockNode* lock : vaults(bonus))
            if (lock->getPrize()) chosen = lock;
        ASSERT_NE(chosen, nullptr);
        // Opened directly, without the tap, the waits and the move, because only the picture
        // matters here.
        chosen->openLock(true);
        auto* picture = dynamic_cast<stage::Sprite*>(chosen->getChildByTag(LockNode::kContentTag));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getScale(), 2.0f);
        const std::string shows = c.shows;
        if (shows == "file") {
            // Textures are cached under their full path, so the same texture object shows that the
            // picture came from this file.
            EXPECT_EQ(picture->getTexture(),
                      stage::TextureCache::sharedTextureCache()->textureForKey(dir));
        } else if (shows == "placeholder") {
            EXPECT_EQ(
                picture->getTexture(),
                stage::TextureCache::sharedTextureCache()->textureForKey("screen:placeholder"));
        } else {
            EXPECT_TRUE(picture->isFrameDisplayed(frames->spriteFrameByName(shows)));
        }
        if (c.standInMissing) frames->addSpriteFrame(standIn.get(), "prize_item_temp_sm.png");
    }
}

TEST_F(BonusRound, AVaultOpenedUnchosenShowsItsContentDimmedWithoutRaysThenShrinks) {
    GameOnScreen game;
    // Three prizes with a setting of 1 give one prize vault and two coin vaults, so the loop meets
    // both kinds.
    usePrizeCount(game.host, 3);
    useSettings(1, 25, 150);
    BonusLayer* bonus = showBonus(game);
    ASSERT_NE(bonus, nullptr);
    for (LockNode* lock : vaults(bonus)) {
        SCOPED_TRACE(lock->getPrize() ? "prize" : "coins");
        lock->openLock(false);
        // The second call must do nothing; a repeated opening would add another open picture,
        // which the count below would find.
        lock->openLock(false);
        EXPECT_EQ(lock->getChildByTag(LockNode::kRaysTag), nullptr);
        EXPECT_EQ(game.screen->opacity(lock->getChildByTag(LockNode::kOpenPictureTag)), 185);
        if (lock->getPrize()) {
            EXPECT_EQ(game.screen->opacity(lock->getChildByTag(LockNode::kContentTag)), 185);
            EXPECT_EQ(game.screen->opacity(lock->getChildByTag(LockNode::kCaptionTag)), 185);
        }
        int opened = 0;
        // Children are counted by tag because getChildByTag returns a single child and would hide
        // a duplicate.
        for (stage::Node* child : lock->getChildren())
            opened += child->getTag() == LockNode::kOpenPictureTag;
        EXPECT_EQ(opened, 1) << "opened once";
    }
    // The vaults stay at their resting scale of 0.5 for the first second. By 2.05 s they must have
    // shrunk to nothing.
    game.screen->advanceSeconds(0.95f);
    EXPECT_EQ(bonus->lockAt(0)->getScale(), 0.5f) << "after 1 s";
    game.screen->advanceSeconds(1.1f);
    for (LockNode* lock : vaults(bonus)) EXPECT_EQ(lock->getScale(), 0);
    // Granting belongs to the layer's sequence after a choice. Opening a vault on its own must not
    // reach the host.
    EXPECT_EQ(
        game.host.count("grantBonusRoundCoins") + game.host.count("grantBonusRoundCoinsAndPrize"),
        0u)
        << "opening grants nothing";
}

TEST_F(BonusRound, TheFooterTakesOnePressOkLeavesTheGamePlayAgainAsksARematch) {
    struct Case {
        const char* name;
        bool okFirst;
        const char* expected;
        const char* other;
    } cases[] = {{"OK", true, "returnToGameList", "rematch"},
                 {"Play again", false, "rematch", "returnToGameList"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameOnScreen game;
        BonusLayer* bonus = showBonus(game);
        ASSERT_NE(bonus, nullptr);
        game.screen->tap(bonus->lockAt(0)->getLockButton());
        // The footer is due on frame 253 after the tap, so a limit of 360 frames leaves some room
        // and still ends the wait if it does not come.
        ASSERT_TRUE(game.screen->advanceUntil([&] { return bonus->getConfirmNode(); }, 60 * 6));
        // Gives the footer time to finish rising, so the taps meet the buttons at their final
        // places.
        game.screen->advanceSeconds(0.55f);
        BonusConfirmNode* footer = bonus->getConfirmNode();
        // The footer is read and called after a press that leaves the game or starts a rematch, so
        // the test holds its own reference in case the scene lets go of it.
        stage::RefPtr<BonusConfirmNode> keep(footer);
        EXPECT_EQ(game.screen->text(footer->getOkayButton()->getTitleLabel()), "OK");
        EXPECT_EQ(game.screen->text(footer->getPlayAgainButton()->getTitleLabel()), "PlayAgain");
        game.host.clearCalls();
        ReflectionControlButton* first =
            c.okFirst ? footer->getOkayButton() : footer->getPlayAgainButton();
        ReflectionControlButton* second =
            c.okFirst ? footer->getPlayAgainButton() : footer->getOkayButton();
        game.screen->tap(first);
        EXPECT_EQ(game.host.count(c.expected), 1u);
        EXPECT_FALSE(footer->getOkayButton()->isEnabled());
        EXPECT_FALSE(footer->getPlayAgainButton()->isEnabled());
        if (game.screen->isShown(second)) game.screen->tap(second);
        // The handlers are called past the disabled buttons, so the footer itself must remember
        // that it has taken its one press, whichever button that was.
        footer->pressedOkay();
        footer->pressedPlayAgain();
        EXPECT_EQ(game.host.count(c.expected), 1u);
        EXPECT_EQ(game.host.count(c.other), 0u);
    }
}

TEST_F(BonusRound, AnOpenedVaultWithItsFooterMatchesTheReferencePicture) {
    GameOnScreen game;
    ASSERT_TRUE(serveSampleTexts(game.host, "en", sampleContentDir()));
    usePrizeCount(game.host, 0);
    useSettings(1, 25, 150);
    RandomSource::shared().seed(3);
    // The seed fixes the vaults' contents and these values the pace of their wiggling, so the
    // picture comes out the same each time.
    game.host.randomValues = {10, 20, 30};
    BonusLayer* bonus = showBonus(game);
    ASSERT_NE(bonus, nullptr);
    game.screen->advanceSeconds(0.8f);
    game.screen->tap(bonus->lockAt(1)->getLockButton());
    // The footer appears about 4.2 s after the tap and needs about half a second to rise, so at 5
    // s it is at rest.
    game.screen->advanceSeconds(5.0f);
    ASSERT_NE(bonus->getConfirmNode(), nullptr);
    EXPECT_TRUE(game.screen->matchesReference(game.screen->capture(), "bonus_opened_vault"));
}

}  // namespace
