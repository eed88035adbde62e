// The yes/no dialog on the game scene: its buttons, its call-back, its pop-in
// and pop-out, its hold on touches, and the back button.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "core/Director.h"
#include "game/GameController.h"
#include "screen/GameScene.h"
#include "screens/SimpleConfirmationLayer.h"
#include "ui/ReflectionControlButton.h"
#include "ui/StyledLabelTTF.h"

namespace {

// Counts by tag among the scene's direct children. The scene's accessor hands out a single
// pointer, so a second dialog, or an old one still attached, shows up only in this count.
int dialogsOn(GameScene* scene) {
    int n = 0;
    for (stage::Node* child : scene->getChildren())
        if (child->getTag() == GameScene::kConfirmationTag) ++n;
    return n;
}

enum class Kind { OneButton, TwoButtons, Purchase };
enum class Press { Ok, Cancel };

// The cases share one game, so each has to leave the scene without a dialog for the next. A case
// opens its dialog, lets it settle, taps one button, then checks the call-back, the dialog and the
// sound.
TEST(Dialog, EachButtonRunsTheCallBackClosesTheDialogAndSoundsAsItShould) {
    struct Case {
        const char* name;
        Kind kind;
        bool withCallBack;
        Press press;
        bool ran, dismissed;
        int sound;
    };
    // Sound 40 belongs to the yes button and 41 to the cancel button, which is also the lone OK.
    // Two rows leave the dialog up: a lone OK that has a call-back, and a two-button OK that has
    // none.
    const Case cases[] = {
        {"one button, no call-back, OK", Kind::OneButton, false, Press::Ok, false, true, 41},
        {"one button with call-back, OK: stays up", Kind::OneButton, true, Press::Ok, true, false,
         41},
        {"two buttons, OK", Kind::TwoButtons, true, Press::Ok, true, true, 40},
        {"two buttons, Cancel", Kind::TwoButtons, true, Press::Cancel, false, true, 41},
        {"two buttons without call-back, OK: nothing to confirm", Kind::TwoButtons, false,
         Press::Ok, false, false, 40},
        {"two buttons without call-back, Cancel", Kind::TwoButtons, false, Press::Cancel, false,
         true, 41},
        {"purchase, OK", Kind::Purchase, true, Press::Ok, true, true, 40},
        {"purchase, Cancel", Kind::Purchase, true, Press::Cancel, false, true, 41},
    };
    MenuGame game;
    GameScene* scene = game.scene;
    ASSERT_NE(scene, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop, so the count starts at 0 for each case and the lambda's
        // reference stays valid until the case is over.
        int ran = 0;
        // Left empty when the case has no call-back. The empty function is still passed on, so the
        // dialog has to tell it from a real one.
        std::function<void()> callBack;
        if (c.withCallBack) callBack = [&ran] { ++ran; };
        switch (c.kind) {
            case Kind::OneButton:
                scene->displaySimpleConfirmationLayer("Title", "Text", callBack);
                break;
            case Kind::TwoButtons:
                scene->displaySimpleConfirmationLayer("Title", "Text", callBack, true);
                break;
            case Kind::Purchase:
                scene->displaySimpleConfirmationLayerPurchase(stage::Node::create(), "Buy?",
                                                              callBack, 150);
                break;
        }
        game.settle();
        SimpleConfirmationLayer* dialog = scene->getSimpleConfirmationLayer();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(game.screen->isShown(dialog));
        // The lone OK of a one-button dialog is reached through getCancelButton(), because
        // getYesButton() is null there. Only the kinds with two buttons send Press::Ok to the yes
        // button.
        ReflectionControlButton* button = c.press == Press::Ok && c.kind != Kind::OneButton
                                              ? dialog->getYesButton()
                                              : dialog->getCancelButton();
        ASSERT_NE(button, nullptr);
        // Cleared after the dialog has opened, so the sounds compared below come from the tap
        // alone.
        game.host.clearCalls();
        game.screen->tap(button);
        game.settle();
        EXPECT_EQ(ran, c.ran ? 1 : 0);
        // The accessor and the child count are both checked: a scene could forget its pointer
        // while the node stays attached, or the other way round.
        EXPECT_EQ(scene->getSimpleConfirmationLayer() == nullptr, c.dismissed);
        EXPECT_EQ(dialogsOn(scene), c.dismissed ? 0 : 1);
        EXPECT_EQ(game.screen->sounds(), std::vector<int>{c.sound});
        // Needed for the two cases that leave their dialog up; without it the next case would
        // start with this one still open.
        scene->hideSimpleConfirmationLayer();
    }
}

TEST(Dialog, TwoButtonsSitEitherSideAndThePurchaseShowsItsPriceCentredUnderTheMessage) {
    MenuGame game;
    GameScene* scene = game.scene;
    // The x positions below are measured from half the window's width, so they hold for whatever
    // width the fixture gives.
    const float w = game.screen->winSize().width;

    scene->displaySimpleConfirmationLayer("Title", "Text");
    game.settle();
    SimpleConfirmationLayer* one = scene->getSimpleConfirmationLayer();
    EXPECT_EQ(one->getYesButton(), nullptr);
    EXPECT_EQ(one->getCancelButton()->getPosition(), stage::Point(w / 2, 176));
    EXPECT_EQ(game.screen->text(one->getTitleLabel()), "Title");
    EXPECT_EQ(one->getTitleLabel()->getPosition(), stage::Point(w / 2, 324));
    EXPECT_EQ(one->getDescriptionLabel()->getPosition(), stage::Point(w / 2, 230));

    // Asked for while the first dialog is still open, so its pointer `one` must not be used from
    // here on.
    scene->displaySimpleConfirmationLayer(
        "Title", "Text", [] {}, true);
    game.settle();
    SimpleConfirmationLayer* two = scene->getSimpleConfirmationLayer();
    // The buttons sit 56 to either side of the middle, Cancel on the left and OK on the right, at
    // the same height as the lone button above.
    EXPECT_EQ(two->getCancelButton()->getPosition(), stage::Point(w / 2 - 56, 176));
    EXPECT_EQ(two->getYesButton()->getPosition(), stage::Point(w / 2 + 56, 176));
    EXPECT_EQ(two->getCancelButton()->getTitleForState(stage::kControlStateNormal), "CANCEL");
    EXPECT_EQ(two->getYesButton()->getTitleForState(stage::kControlStateNormal), "OK");
    // Laid out once: asking again changes nothing.
    two->tryUpdatingButtons();
    // Counts the buttons among the direct children by type. A second layout pass that added its
    // own pair would make this 4.
    int buttons = 0;
    for (stage::Node* child : two->getChildren())
        if (dynamic_cast<ReflectionControlButton*>(child)) ++buttons;
    EXPECT_EQ(buttons, 2);

    stage::Node* picture = stage::Node::create();
    scene->displaySimpleConfirmationLayerPurchase(
        picture, "Buy Jobs?", [] {}, 150);
    game.settle();
    SimpleConfirmationLayer* buy = scene->getSimpleConfirmationLayer();
    EXPECT_EQ(picture->getPosition(), stage::Point(w / 2, 330));
    EXPECT_EQ(buy->getDescriptionLabel()->getPosition(), stage::Point(w / 2, 250));
    // Searched for inside the purchase dialog only, so a 150 elsewhere on the screen cannot be
    // taken for the price.
    stage::Node* price = game.screen->findText("150", buy);
    ASSERT_NE(price, nullptr);
    // The price with its coin, centred on the window's middle.
    stage::Node* priced = price;
    while (priced && !dynamic_cast<StyledLabelTTFWithIcon*>(priced)) priced = priced->getParent();
    // The climb stops at the label with the icon or, failing that, runs off the top of the tree as
    // null. This assertion tells the two apart.
    ASSERT_NE(priced, nullptr);
    // Measured as a box in world space because the number is nested inside the label: the coin and
    // the number have to be centred together, not the number alone.
    const stage::Rect box = game.screen->worldBox(priced);
    EXPECT_NEAR(box.getMidX(), w / 2, 1.0f);
    EXPECT_NEAR(box.getMidY(), 235, 1.0f);
    EXPECT_LT(buy->getCancelButton()->getPositionX(), buy->getYesButton()->getPositionX());
}

TEST(Dialog, PopsInPastFullSizeAboutTheWindowCentreAndPopsOutTheSameWay) {
    MenuGame game;
    GameScene* scene = game.scene;
    scene->displaySimpleConfirmationLayer(
        "Title", "Text", [] {}, true);
    SimpleConfirmationLayer* dialog = scene->getSimpleConfirmationLayer();
    const stage::Size win = game.screen->winSize();
    struct Step {
        int frames;
        float scale;
    };
    // 0 -> 1.2 in 0.1 s, then -> 1 in 0.05 s (actions start on the frame after).
    const Step popIn[] = {{1, 0}, {3, 0.6f}, {3, 1.2f}, {3, 1.0f}};
    // The steps add up, each counted from the one before. The times work out at 60 frames a
    // second: 3 frames are 0.05 s, half of the 0.1 s growth, so 0.6; 3 more reach 1.2; the last 3
    // cover the 0.05 s back to 1.
    for (const Step& s : popIn) {
        game.screen->advance(s.frames);
        EXPECT_NEAR(dialog->getScale(), s.scale, 0.02f) << "after " << s.frames;
    }
    // The window centre stays put while the layer grows.
    scene->getSimpleConfirmationLayer()->setScale(1.2f);
    // Takes the layer's own middle to world space at scale 1.2. It lands on the window's middle
    // only if the layer scales about that point; scaled about its lower left corner it would land
    // at 0.6 of the width.
    const stage::Point centre =
        dialog->convertToWorldSpace(stage::Point(win.width / 2, win.height / 2));
    EXPECT_NEAR(centre.x, win.width / 2, 0.01f);
    EXPECT_NEAR(centre.y, win.height / 2, 0.01f);
    dialog->setScale(1);

    // Keeps the dialog alive through the pop-out. The scene lets go of it at the end, and the
    // checks on its parent and visibility still read it afterwards.
    stage::RefPtr<SimpleConfirmationLayer> held(dialog);
    scene->dismissSimpleConfirmationLayer();
    // Touches are off as soon as the dismissal is asked for, before a single frame has run, so a
    // second tap during the pop-out finds no button.
    EXPECT_FALSE(dialog->isTouchEnabled());
    // The pop-in backwards: one frame to start, 0.05 s up to 1.2, then 0.1 s down to 0, of which 3
    // frames are half, hence 0.6.
    const Step popOut[] = {{1, 1.0f}, {3, 1.2f}, {3, 0.6f}};
    for (const Step& s : popOut) {
        game.screen->advance(s.frames);
        EXPECT_NEAR(dialog->getScale(), s.scale, 0.02f);
    }
    // Three frames finish the shrinking and one more leaves room for the removal that follows it.
    game.screen->advance(4);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(scene->getSimpleConfirmationLayer(), nullptr);
}

TEST(Dialog, ANewRequestReplacesTheOpenDialog) {
    MenuGame game;
    GameScene* scene = game.scene;
    scene->displaySimpleConfirmationLayer("First", "One");
    game.settle();
    scene->displaySimpleConfirmationLayer("Second", "Two");
    game.settle();
    EXPECT_EQ(dialogsOn(scene), 1);
    EXPECT_EQ(game.screen->text(scene->getSimpleConfirmationLayer()->getTitleLabel()), "Second");
    EXPECT_EQ(game.screen->findText("First"), nullptr);
}

TEST(Dialog, ACallBackThatOpensAnotherDialogLeavesOnlyTheNewOne) {
    // Both forms matter because they close differently. The yes button also dismisses its dialog,
    // and that must not hit the one its call-back has just opened; the lone button with a
    // call-back dismisses nothing, so the new request has to replace it.
    for (bool twoButtons : {true, false}) {
        SCOPED_TRACE(twoButtons ? "OK of two buttons" : "OK of one button");
        MenuGame game;
        GameScene* scene = game.scene;
        scene->displaySimpleConfirmationLayer(
            "First", "One", [scene] { scene->displaySimpleConfirmationLayer("Second", "Two"); },
            twoButtons);
        game.settle();
        // After the tap this pointer serves only for comparing addresses, since the dialog behind
        // it may be gone.
        SimpleConfirmationLayer* first = scene->getSimpleConfirmationLayer();
        game.screen->tap(twoButtons ? first->getYesButton() : first->getCancelButton());
        // Long past the first one's pop-out.
        game.screen->advance(30);
        ASSERT_NE(scene->getSimpleConfirmationLayer(), nullptr);
        EXPECT_NE(scene->getSimpleConfirmationLayer(), first);
        EXPECT_EQ(dialogsOn(scene), 1);
        EXPECT_EQ(game.screen->text(scene->getSimpleConfirmationLayer()->getTitleLabel()),
                  "Second");
        EXPECT_TRUE(game.screen->isShown(scene->getSimpleConfirmationLayer()));
    }
}

TEST(Dialog, ACallBackThatLeavesTheSceneRunsToItsEnd) {
    MenuGame game;
    GameScene* scene = game.scene;
    // Set after the scene has been replaced, through the lambda's captured reference. It becomes
    // true only if the function object outlives the change of scene that it asks for itself.
    bool finished = false;
    scene->displaySimpleConfirmationLayer(
        "Leave", "Go",
        [&finished] {
            stage::Director::sharedDirector()->replaceScene(stage::Scene::create());
            finished = true;
        },
        true);
    game.settle();
    game.screen->tap(scene->getSimpleConfirmationLayer()->getYesButton());
    game.screen->advance(30);
    EXPECT_TRUE(finished);
    // Only the address is compared, as the old scene may have been released by now.
    EXPECT_NE(game.screen->runningScene(), scene);
}

TEST(Dialog, TakesEveryTouchSoTheMenuUnderItGetsNone) {
    MenuGame game;
    GameScene* scene = game.scene;
    ASSERT_NE(game.menu(), nullptr);
    scene->displaySimpleConfirmationLayer("Title", "Text");
    game.settle();
    game.host.clearCalls();
    // A category row of the menu, wholly under the dialog's claim.
    ASSERT_NE(game.row(0, 2), nullptr);
    game.screen->tap(game.screen->worldCentre(game.row(0, 2)));
    game.screen->advance(10);
    // Silence means that neither the row nor the dialog's button answered the tap. The two checks
    // that follow make sure that menu and dialog are both still there.
    EXPECT_TRUE(game.screen->sounds().empty());
    EXPECT_NE(game.menu(), nullptr);
    EXPECT_NE(scene->getSimpleConfirmationLayer(), nullptr);
}

TEST(Dialog, TheBackButtonClosesTheDialogBeforeTheHeadersPanel) {
    MenuGame game;
    GameScene* scene = game.scene;
    PlayerLayer* header = scene->getPlayerLayer();
    ASSERT_NE(header, nullptr);
    header->toggleScoreDisplay();
    // The panel slides over several frames, so the test waits for the scrolling to stop, for 120
    // frames at most, before it reads whether the scores are displayed.
    ASSERT_TRUE(game.screen->advanceUntil([&] { return !header->getIsScrolling(); }, 120));
    ASSERT_TRUE(header->getScoresDisplayed());

    scene->displaySimpleConfirmationLayer("Title", "Text");
    game.settle();
    // The first press is used up by the dialog: it returns true, and the header's panel must still
    // be open afterwards. Only the second press reaches the panel.
    EXPECT_TRUE(game.screen->back());
    game.settle();
    EXPECT_EQ(scene->getSimpleConfirmationLayer(), nullptr);
    EXPECT_TRUE(header->getScoresDisplayed());

    EXPECT_TRUE(game.screen->back());
    ASSERT_TRUE(game.screen->advanceUntil([&] { return !header->getIsScrolling(); }, 120));
    EXPECT_FALSE(header->getScoresDisplayed());
}

}  // namespace
