// The promotional pick after the wheel lands on a promotion's wedge: three
// vaults in the promotion's art, one chosen by touch, its value played as the
// spin's.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "base/FileUtils.h"
#include "bridge/ProtoDataType.h"
#include "bridge/TOVIBridgeCpp.h"
#include "core/Director.h"
#include "core/Label.h"
#include "core/Sprite.h"
#include "core/Texture.h"
#include "game/GameController.h"
#include "game/ProtoSpinnerBlock.h"
#include "game/ProtoSpinnerManager.h"
#include "records/MoveData.h"
#include "screen/GameScene.h"
#include "screen/PromoLockNode.h"
#include "screen/PromoPickLayer.h"
#include "screen/SelectionLayer.h"
#include "screen/SpinnerLayer.h"
#include "screen/SpinnerTableLayer.h"
#include "ui/StyledLabelTTF.h"
#include "ui/TouchPriority.h"

namespace {

using stage::Point;

// The cache is shared across the process, so the tests below can plant, drop and look up frames in
// the same place the layer takes its pictures from.
stage::SpriteFrameCache* frames() {
    return stage::SpriteFrameCache::sharedSpriteFrameCache();
}

// The generated art's directory stands in for the download cache, where a
// promotion's sheet and wedge pictures arrive.
void useArtAsCache() {
    // The directory is the sheet's full path cut at its last slash:
    // "/art/atlas_promo_sample.plist" gives "/art". A failed ASSERT returns from this helper
    // alone, so the calling test would run on with the writable path unchanged.
    const std::string sheet =
        stage::FileUtils::sharedFileUtils()->fullPathForFilename("atlas_promo_sample.plist");
    ASSERT_FALSE(sheet.empty());
    stage::FileUtils::sharedFileUtils()->setWritablePath(sheet.substr(0, sheet.rfind('/')));
}

// A promotion whose sheet is `sheet` (.plist and .png).
ProtoSpinnerBlock* promotion(const std::string& text, const std::string& sheet) {
    // For tests that hand the block to the controller themselves instead of spinning for it. The
    // text becomes the pick's title, and the two atlas names say which sheet to read.
    ProtoSpinnerBlock* block = ProtoSpinnerBlock::protoSpinnerBlock();
    block->setBlockType(SpinnerBlockCustom);
    block->setValue(750);
    block->setCustomText(text);
    block->setCustomSpinAssetFG("prize_star_small.png");
    block->setCustomSpinAssetBG("prize_globe_small.png");
    block->setCustomAtlasMapName(sheet + ".plist");
    block->setCustomAtlasImageName(sheet + ".png");
    return block;
}

// Round 1's wheel is eight copies of one promotion's wedge, so any flick
// lands on it; round 2's wheel reaches 5000.
void useWheelOfPromotions() {
    const std::string block =
        R"({"proto_spinner_block_id":"1","type":"promo","value":"750","custom_text":"Cola",)"
        R"("custom_spin_asset_fg":"prize_star_small.png","custom_spin_asset_bg":"prize_globe_small.png",)"
        R"("custom_atlas_image":"atlas_promo_sample.png","custom_atlas_map":"atlas_promo_sample.plist"})";
    // The 5000 shows up a pick that reads the wrong round's wheel: it would give five candidates,
    // and a draw of 3 would then be worth 2500 instead of round 1's 800.
    const std::string other = R"({"proto_spinner_block_id":"2","type":"number","value":"5000"})";
    ProtoSpinnerManager* m = ProtoSpinnerManager::sharedManager();
    m->init();
    // The spinners name their blocks by id alone, so both lists are loaded before
    // addBlocksToSpinners joins them.
    m->generateProtoSpinnersWithJson(
        R"({"protos":[{"proto_spinner_id":"1","round":"1","proto_spinner_block_ids":[1,1,1,1,1,1,1,1]},)"
        R"({"proto_spinner_id":"2","round":"2","proto_spinner_block_ids":[2]}]})");
    m->generateProtoSpinnerBlocksWithJson(R"({"protos":[)" + block + "," + other + "]}");
    m->addBlocksToSpinners();
}

// Null covers both no child under the tag and a child of another type, so tests wait for non-null
// to see the pick arrive and for null to see it gone.
PromoPickLayer* pickOn(GameScene* scene) {
    return dynamic_cast<PromoPickLayer*>(scene->getChildByTag(GameScene::kPickPointsTag));
}

// Goes the whole way by touch: the Spin button, a flick of the strip, the pick, one vault opened,
// then the guess. The other tests put the pick up directly.
TEST(PromoPick, AFlickOntoAPromotionLeadsThroughThePickedVaultToGuessingWithItsPoints) {
    GameOnScreen game;
    useArtAsCache();
    useWheelOfPromotions();
    game.useBoard("QUIZ");
    gc()->setCurrentRound(1);
    gc()->setTimesBusted(0);
    gc()->setTimesLostSpin(0);
    GameScene* scene = game.scene;
    ScreenDriver& screen = *game.screen;
    scene->scrollInSelection();
    // Gives the selection bar time to scroll in, so that the tap lands on the button in its final
    // place.
    screen.advanceSeconds(0.6f);
    screen.tap(scene->getSelectionLayer()->getSpinButton());
    auto* wheel = dynamic_cast<SpinnerLayer*>(scene->getChildByTag(GameScene::kWheelTag));
    ASSERT_NE(wheel, nullptr);
    // The strip starts out locked to touch; a flick made before it unlocks would not spin it.
    ASSERT_TRUE(screen.advanceUntil([&] { return !wheel->getStrip()->getLockTouch(); }, 60));
    const int finger = screen.press(screen.worldCentre(wheel->getStrip()));
    // Each move drags the strip down by 2600 / 60, about 43.3 points, so the finger covers some
    // 607 points before it lets go.
    for (int i = 0; i < 14; ++i) screen.moveBy(finger, Point(0, -2600 / 60.0f));
    screen.release(finger);
    ASSERT_TRUE(
        screen.advanceUntil([&] { return wheel->getStrip()->getIsFinishSpinning(); }, 60 * 60));
    // The vaults' draws: the fourth value of round 1's candidates, or of
    // another round's longer list.
    game.host.randomValues = {3, 3, 3};
    // The pick does not come up in the same instant the strip stops, so its arrival is waited for.
    ASSERT_TRUE(screen.advanceUntil([&] { return pickOn(scene) != nullptr; }, 3 * 60));
    EXPECT_EQ(gc()->getLastValue(), 750) << "the wedge's own value until the pick";

    PromoPickLayer* pick = pickOn(scene);
    EXPECT_EQ(pick->getZOrder(), GameScene::kPickPointsZ);
    EXPECT_EQ(screen.director()->getTouchDispatcher()->getPriority(pick),
              TouchPriority::PromoPickLayer);
    auto* background =
        dynamic_cast<stage::Sprite*>(pick->getChildByTag(PromoPickLayer::kBackgroundTag));
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(background->isFrameDisplayed(frames()->spriteFrameByName("promo_bonus_bg.png")))
        << "the promotion's own background";
    EXPECT_EQ(screen.text(pick->getTitleLabel()), "Cola");
    // The vaults stand 100 points apart on one row, with the middle one at x 160, where the chosen
    // vault ends up later.
    const float xs[] = {60, 160, 260};
    for (int i = 0; i < 3; ++i) {
        PromoPickLayer* p = pick;
        ASSERT_NE(p->lockAt(i), nullptr);
        EXPECT_EQ(screen.worldPosition(p->lockAt(i)), Point(xs[i], 172));
        // A highest value of 750 leaves three candidates, so the draw of 3 wraps round to the
        // first of them, 800.
        EXPECT_EQ(p->lockAt(i)->getPoints(), 800) << "round 1's wheel tops at 750";
    }
    // The message grows to full scale as the pick comes in; the tap waits for that.
    ASSERT_TRUE(screen.advanceUntil([&] { return pick->getMessageNode()->getScale() == 1; }, 60));

    // Drops the calls recorded so far, so that the sound list checked below holds just what the
    // opening plays.
    game.host.clearCalls();
    PromoLockNode* chosen = pick->lockAt(0);
    const int points = chosen->getPoints();
    screen.tap(chosen->getLockButton());
    EXPECT_FALSE(pick->getSpotLightSprite()->isVisible());
    EXPECT_TRUE(pick->getChildByTag(PromoPickLayer::kHeaderTag)->isVisible());
    EXPECT_FALSE(pick->getMessageNode()->isVisible());
    // Later taps, on the chosen vault or another, change nothing.
    screen.tap(pick->lockAt(2)->getLockButton());
    // Calls the handler directly, past the touch system, so the choice must also be locked in the
    // code behind the button and not just by switching touches off.
    pick->lockAt(1)->pressedButton();
    screen.tap(chosen->getLockButton());
    ASSERT_TRUE(screen.advanceUntil([&] { return pick->lockAt(1)->getScale() == 0; }, 40));
    EXPECT_EQ(pick->lockAt(2)->getScale(), 0) << "the others shrink in 0.5 s";
    // It started at x 60 and is bound for 160, so staying under 64 shows that its move has barely
    // begun when the others are gone.
    EXPECT_LT(screen.worldPosition(chosen).x, 64) << "the chosen one waits 0.5 s";

    ASSERT_TRUE(screen.advanceUntil([&] { return chosen->getScale() == 2; }, 40));
    EXPECT_EQ(screen.worldPosition(chosen), Point(160, 172));
    // The vault opens shortly after it reaches the centre at double size, not in the same frame.
    screen.advanceSeconds(0.15f);
    ASSERT_TRUE(chosen->getIsOpen());
    auto* value =
        dynamic_cast<stage::LabelBMFont*>(chosen->getChildByTag(PromoLockNode::kValueTag));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->getString(), std::to_string(points));
    EXPECT_NE(chosen->getChildByTag(PromoLockNode::kRaysTag), nullptr);
    // One sound in all, although buttons were pressed four times.
    EXPECT_EQ(screen.sounds(), (std::vector<int>{59}));
    EXPECT_EQ(gc()->getPlayState(), PlayStateWheelShown) << "not guessing yet";

    // 0.15 s and 2.8 s make 2.95 s since the vault reached full size, just short of the 3 s; the
    // wait below then allows a short margin for the layer to go.
    screen.advanceSeconds(2.8f);
    EXPECT_NE(pickOn(scene), nullptr) << "the value shows for 3 s";
    ASSERT_TRUE(screen.advanceUntil([&] { return pickOn(scene) == nullptr; }, 20));
    EXPECT_EQ(gc()->getPlayState(), PlayStateGuessingConsonant);
    EXPECT_EQ(gc()->getLastValue(), points);
    // The picked points must replace the wedge's 750 both in the controller and in the move being
    // built, or the two would disagree about the spin.
    EXPECT_EQ(gc()->getCurrentMoveData()->getLastSpinValue(), points);
    EXPECT_EQ(scene->getChildByTag(GameScene::kWheelTag), nullptr);
    EXPECT_TRUE(screen.isShown(scene->getKeyboardNode()));
}

// The candidates are 800, 900 and 1000, joined by 2500 once the wheel reaches 2500 and by 5000
// once it reaches 5000. A draw picks by its remainder: with a highest value of 2500 there are
// four, so 3 and 7 both give 2500 and 4 gives 800. A negative highest value keeps the short list,
// and 0xFFFFFFFF, which divides by 3 exactly, gives 800.
TEST(PromoPick, VaultValuesAreDrawnWithReplacementFromWhatTheWheelReaches) {
    struct Case {
        int highest;
        std::vector<std::uint32_t> draws;
        std::vector<int> values;
    } cases[] = {
        {700, {0, 1, 2}, {800, 900, 1000}},         {700, {3, 4, 5}, {800, 900, 1000}},
        {2499, {3, 3, 3}, {800, 800, 800}},         {2500, {3, 7, 4}, {2500, 2500, 800}},
        {4999, {4, 3, 0}, {800, 2500, 800}},        {5000, {4, 9, 3}, {5000, 5000, 2500}},
        {-5, {0xFFFFFFFF, 2, 1}, {800, 1000, 900}},
    };
    GameOnScreen game;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.highest);
        PromoPickLayer* pick = PromoPickLayer::node();
        ASSERT_NE(pick, nullptr);
        // The draws are loaded after node() and before setMaxValue, which hands them out from the
        // first vault to the last.
        game.host.randomValues.assign(c.draws.begin(), c.draws.end());
        pick->setMaxValue(c.highest);
        std::vector<int> got;
        got.reserve(3);
        for (int i = 0; i < 3; ++i) got.push_back(pick->lockAt(i)->getPoints());
        EXPECT_EQ(got, c.values);
    }
}

// The promotion's own background stays at y 0 even on the short screen; the board's fallback moves
// down by 76 there. Without a custom block the title is empty.
TEST(PromoPick, ThePromotionsFreshSheetGivesTheBackgroundElseTheBoardsShiftedOnShortScreens) {
    struct Case {
        const char* name;
        const char* sheet;  // none: no custom block
        bool tall;
        const char* background;
        float y;
        const char* title;
    } cases[] = {
        {"promotion art", "atlas_promo_sample", false, "promo_bonus_bg.png", 0, "Cola"},
        {"no pick art, tall", "sponsor_atlas", true, "gameboard_bg.png", 0, "Cola"},
        {"no pick art, short", "sponsor_atlas", false, "gameboard_bg.png", -76, "Cola"},
        {"no custom block", nullptr, false, "gameboard_bg.png", -76, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The screen size is set when the fixture is built, so each case builds its own.
        GameOnScreen game(ScreenDriver::Options{{640, c.tall ? 1008.0f : 832.0f}, c.tall});
        useArtAsCache();
        // A frame left by an older copy of the sheet.
        stage::Texture2D* stale = stage::TextureCache::sharedTextureCache()->addImageData(
            stage::ImageData{4, 4, std::vector<std::uint8_t>(64, 255)}, "stale promo");
        // Planted under the very name the layer asks for. A layer content with whatever the cache
        // holds would show this 4 by 4 square.
        frames()->addSpriteFrame(
            stage::SpriteFrame::createWithTexture(stale, stage::Rect(0, 0, 4, 4)),
            "promo_bonus_bg.png");
        frames()->removeSpriteFramesFromFile("sponsor_atlas.plist");
        // This sheet has no such picture to replace the planted frame with, so it is taken out and
        // the fallback has to be used. The case without a block keeps it, and must still show the
        // board's background. The null check is needed because a std::string cannot be built from
        // a null pointer.
        if (std::string(c.sheet ? c.sheet : "") == "sponsor_atlas")
            frames()->removeSpriteFrameByName("promo_bonus_bg.png");
        // Set before node(), because the layer takes its sheet and title from this block while it
        // is being built.
        gc()->setLastValueCustomBlock(c.sheet ? promotion("Cola", c.sheet) : nullptr);
        PromoPickLayer* pick = PromoPickLayer::node();
        ASSERT_NE(pick, nullptr);
        auto* background =
            dynamic_cast<stage::Sprite*>(pick->getChildByTag(PromoPickLayer::kBackgroundTag));
        ASSERT_NE(background, nullptr);
        EXPECT_TRUE(background->isFrameDisplayed(frames()->spriteFrameByName(c.background)));
        // The frame check above looks the name up in the same cache and would pass with the
        // planted frame too; comparing textures tells the two apart.
        EXPECT_NE(background->getTexture(), stale) << "the sheet is read again";
        EXPECT_EQ(background->getPosition(), Point(0, c.y));
        EXPECT_EQ(pick->getTitleLabel()->getString(), c.title);
    }
}

TEST(PromoPick, APromotionSheetWithoutVaultPicturesStillGivesVaultsThatPlayOn) {
    GameOnScreen game;
    useArtAsCache();
    game.useBoard("QUIZ");
    // Clears vault pictures that an earlier load may have left in the cache, which would hide
    // their absence from this sheet.
    frames()->removeSpriteFramesFromFile("atlas_promo_sample.plist");
    gc()->setLastValueCustomBlock(promotion("Cola", "sponsor_atlas"));
    // No wheel is spun here, so the state the pick normally starts from is set by hand.
    gc()->setPlayState(PlayStateWheelShown);
    game.scene->showPickPointsLayer();
    PromoPickLayer* pick = pickOn(game.scene);
    ASSERT_NE(pick, nullptr);
    ASSERT_EQ(pick->getLockArray()->count(), 3u);
    PromoLockNode* chosen = pick->lockAt(1);
    // Without its picture the button still needs a width, or no tap could hit it and the game
    // would stay on the pick.
    EXPECT_GT(game.screen->worldBox(chosen->getLockButton()).size.width, 0);
    const int points = chosen->getPoints();
    game.screen->tap(chosen->getLockButton());
    ASSERT_TRUE(game.screen->advanceUntil([&] { return pickOn(game.scene) == nullptr; }, 5 * 60));
    EXPECT_EQ(gc()->getPlayState(), PlayStateGuessingConsonant);
    EXPECT_EQ(gc()->getLastValue(), points);
}

TEST(PromoPick, ThePickMatchesTheReferencePicture) {
    GameOnScreen game;
    useArtAsCache();
    game.useBoard("QUIZ");
    gc()->setLastValueCustomBlock(promotion("Cola", "atlas_promo_sample"));
    // These draws lie inside even the shortest candidate list, so the vaults hold 1000, 900 and
    // 800 and the opened one shows 800 in each run.
    game.host.randomValues = {2, 1, 0};
    game.scene->showPickPointsLayer();
    PromoPickLayer* pick = pickOn(game.scene);
    ASSERT_NE(pick, nullptr);
    game.screen->advanceSeconds(0.8f);
    game.screen->tap(pick->lockAt(2)->getLockButton());
    // Fixed waits make the capture fall on the same moment of the animation each time, after the
    // opening and before the layer leaves.
    game.screen->advanceSeconds(1.5f);
    ASSERT_TRUE(pick->lockAt(2)->getIsOpen());
    EXPECT_TRUE(game.screen->matchesReference(game.screen->capture(), "promo_pick_opened"));
}

}  // namespace
