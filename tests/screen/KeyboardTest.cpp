// The on-screen keyboards: their keys and places, key states and marks, the
// base-letter lookup, and a consonant tapped on the guessing keyboard.
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "core/Director.h"
#include "game/GameController.h"
#include "records/GuessData.h"
#include "records/MoveData.h"
#include "screen/GameScene.h"
#include "screen/KeyboardLayer.h"
#include "screen/LetterTile.h"
#include "ui/ReflectionControlButton.h"
#include "ui/StyledLabelTTF.h"

namespace {

// Joins the letters in the order in which the keyboard holds its keys, so one string comparison
// checks both which keys exist and how they are ordered.
std::string letters(KeyboardLayer* k) {
    std::string out;
    for (LetterTile* key : k->letterTiles()) out += key->getLetterValue();
    return out;
}

struct Keyboards : public ::testing::Test {
    GameOnScreen game;
    void SetUp() override { game.useBoard("BIG BAD WOLF"); }
    KeyboardLayer* kind(int type) { return game.scene->keyboardOfType(type); }
    // Uses the keyboard's own lookup, so it follows accented letters to their base letter and
    // gives nullptr for a letter without a key. Tests that go on to use the key check for that
    // first.
    LetterTile* key(int type, const std::string& letter) {
        return kind(type)->getLetterTileByChar(letter);
    }
};

TEST_F(Keyboards, EachKindHasItsLettersInItsOrder) {
    EXPECT_EQ(letters(kind(KeyboardGuessing)), "BCDFGHJKLMNPQRSTVWXYZ");
    EXPECT_EQ(letters(kind(KeyboardSolving)), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(letters(kind(KeyboardPowerUp)), "AEIOU");
    EXPECT_EQ(letters(kind(KeyboardTyping)), "QWERTYUIOPASDFGHJKLZXCVBNM");
    // The vowels are bought, so their keys have to be the kind that carries a price, and not plain
    // letter keys with the power-up flag set.
    for (LetterTile* vowel : kind(KeyboardPowerUp)->letterTiles()) {
        EXPECT_TRUE(vowel->getIsPowerUp());
        EXPECT_NE(dynamic_cast<PowerLetterTile*>(vowel), nullptr);
    }
    // The power-up key and the submit key by their tags.
    EXPECT_NE(
        kind(KeyboardGuessing)->getKeyboardNode()->getChildByTag(KeyboardLayer::kPowerupKeyTag),
        nullptr);
    EXPECT_NE(kind(KeyboardTyping)->getKeyboardNode()->getChildByTag(KeyboardLayer::kSubmitKeyTag),
              nullptr);
}

TEST_F(Keyboards, KeysSitInColumnsOfTheFirstRowsPitchAndAShortLastRowIsLeftAligned) {
    // Columns are 41.5 points apart and seven wide, from -124.5 to 124.5. The solving keyboard's
    // 26 letters fill three rows and leave five: Z is number 25 from zero, so row 3, column 4, at
    // -124.5 + 4 * 41.5 = 41.5. A centred last row would put Z elsewhere.
    struct Case {
        int type;
        const char* letter;
        float x;
        int row;
    } cases[] = {
        {KeyboardGuessing, "B", -124.5f, 0}, {KeyboardGuessing, "C", -83, 0},
        {KeyboardGuessing, "F", 0, 0},       {KeyboardGuessing, "J", 124.5f, 0},
        {KeyboardGuessing, "K", -124.5f, 1}, {KeyboardGuessing, "Z", 124.5f, 2},
        {KeyboardSolving, "A", -124.5f, 0},  {KeyboardSolving, "G", 124.5f, 0},
        {KeyboardSolving, "V", -124.5f, 3},  {KeyboardSolving, "W", -83, 3},
        {KeyboardSolving, "X", -41.5f, 3},   {KeyboardSolving, "Y", 0, 3},
        {KeyboardSolving, "Z", 41.5f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        LetterTile* k = key(c.type, c.letter);
        ASSERT_NE(k, nullptr);
        EXPECT_NEAR(k->getPositionX(), c.x, 0.01f);
        // Rows one key high apart (the solving keyboard's gap is -1).
        LetterTile* first = key(c.type, c.type == KeyboardGuessing ? "B" : "A");
        const float pitch = k->getContentSize().height + (c.type == KeyboardSolving ? -1.0f : 0.0f);
        EXPECT_NEAR(first->getPositionY() - k->getPositionY(), pitch * float(c.row), 0.01f);
    }
    // The delete key sits right of the short last row.
    LetterTile* z = key(KeyboardSolving, "Z");
    EXPECT_GT(103, z->getPositionX() + z->getContentSize().width / 2);
}

TEST_F(Keyboards, TheTypingKeyboardHasFixedPlacesAndItsExtraKeys) {
    // The ten keys of the top row run from -140 to 140, about 31.11 points apart. A starts half a
    // step further in than Q, at -124.44, and Z one and a half steps in, at -93.33. The rows are
    // 41 points apart.
    struct Case {
        const char* letter;
        float x, y;
    } cases[] = {
        {"Q", -140, 61},    {"P", 139.99f, 61},  {"A", -124.44f, 20},
        {"L", 124.44f, 20}, {"Z", -93.33f, -21}, {"M", 93.33f, -21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        LetterTile* k = key(KeyboardTyping, c.letter);
        ASSERT_NE(k, nullptr);
        EXPECT_NEAR(k->getPositionX(), c.x, 0.01f);
        EXPECT_NEAR(k->getPositionY(), c.y, 0.01f);
    }
    stage::Node* submit =
        kind(KeyboardTyping)->getKeyboardNode()->getChildByTag(KeyboardLayer::kSubmitKeyTag);
    ASSERT_NE(submit, nullptr);
    EXPECT_EQ(submit->getPosition(), stage::Point(118, -62));
    // Labelled keys keep their titles 2 points above the centre.
    auto* button = dynamic_cast<ReflectionControlButton*>(submit);
    ASSERT_NE(button, nullptr);
    // A child's position is measured from the lower left corner of its button, so half the
    // button's height is taken off to get the distance from the centre.
    EXPECT_NEAR(button->getTitleLabel()->getPositionY() - button->getContentSize().height / 2, 2,
                0.01f);
}

TEST_F(Keyboards, KeysFadeInTogether) {
    KeyboardLayer* k = kind(KeyboardSolving);
    // The keys have to be fully transparent right after the call, before any time passes, or they
    // would flash up for a moment before fading in.
    k->fadeInKeyboardNode();
    EXPECT_EQ(key(KeyboardSolving, "M")->getOpacity(), 0);
    game.screen->advanceSeconds(0.25f);
    EXPECT_EQ(key(KeyboardSolving, "M")->getOpacity(), 255);
}

TEST_F(Keyboards, AKeyIsAsBigAsItsPressedPicture) {
    LetterTile* b = key(KeyboardGuessing, "B");
    // The size comes from the pressed picture, so the key does not change its size or its touch
    // area while it is held down.
    const stage::Size pressed = pictureSize(b->getPressedBackground());
    EXPECT_GT(pressed.width, 0);
    EXPECT_EQ(b->getContentSize().width, pressed.width);
    EXPECT_EQ(b->getContentSize().height, pressed.height);
    // Seven keys fit their 41.5-point columns.
    EXPECT_LE(pressed.width, 41.5f);
}

TEST_F(Keyboards, LettersWithoutAKeyAnswerNoneAndAccentedLettersTheirBase) {
    // An accented letter finds the key of its base letter, so É on the vowel keyboard gives E.
    // Punctuation, letters of another alphabet and the empty string must give nullptr and not some
    // nearby key.
    struct Case {
        int type;
        const char* letter;
        const char* found;  // nullptr: no key
    } cases[] = {
        {KeyboardGuessing, "B", "B"},       {KeyboardGuessing, "A", nullptr},
        {KeyboardGuessing, "'", nullptr},   {KeyboardGuessing, "\xC3\x91", "N"},     // Ñ
        {KeyboardPowerUp, "\xC3\x89", "E"},                                          // É
        {KeyboardPowerUp, "B", nullptr},    {KeyboardSolving, "\xD0\x96", nullptr},  // Ж
        {KeyboardTyping, "-", nullptr},     {KeyboardSolving, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        LetterTile* k = key(c.type, c.letter);
        if (!c.found) {
            EXPECT_EQ(k, nullptr);
        } else {
            ASSERT_NE(k, nullptr);
            EXPECT_EQ(k->getLetterValue(), c.found);
        }
    }
    // Disabling a letter no keyboard has leaves every key as it was.
    game.scene->disableKeyboardLetter("\xD0\x96");
    game.scene->disableKeyboardLetter("'");
    for (int type : {KeyboardGuessing, KeyboardSolving, KeyboardPowerUp}) {
        for (LetterTile* k : kind(type)->letterTiles()) EXPECT_TRUE(k->isEnabled());
    }
}

TEST_F(Keyboards, AGuessedLetterGoesDisabledEverywhereAndItsBombGoes) {
    // The bomb is set on the guessing key before the letter is guessed. Disabling the letter has
    // to clear the flag as well as remove the picture; if one stayed behind, the key would look
    // and behave differently.
    key(KeyboardGuessing, "D")->showBombSetOnTile();
    ASSERT_NE(key(KeyboardGuessing, "D")->getChildByTag(LetterTile::kBombTag), nullptr);
    // The call goes through the scene, which passes the letter on to its keyboards. That is why
    // the solving keyboard's D is disabled too, although only the guessing key was touched above.
    game.scene->disableKeyboardLetter("D");
    EXPECT_FALSE(key(KeyboardGuessing, "D")->isEnabled());
    EXPECT_FALSE(key(KeyboardSolving, "D")->isEnabled());
    EXPECT_FALSE(key(KeyboardGuessing, "D")->getHasBomb());
    EXPECT_EQ(key(KeyboardGuessing, "D")->getChildByTag(LetterTile::kBombTag), nullptr);
    // A new board brings the keys back.
    game.scene->resetKeyboard();
    EXPECT_TRUE(key(KeyboardGuessing, "D")->isEnabled());
}

TEST_F(Keyboards, MarksAndTintComeAndGo) {
    LetterTile* k = key(KeyboardSolving, "R");
    k->markIncorrect();
    stage::Node* wrong = k->getChildByTag(LetterTile::kIncorrectTag);
    ASSERT_NE(wrong, nullptr);
    EXPECT_EQ(wrong->getPosition(), stage::Point(20, 20));
    k->removeIncorrect();
    EXPECT_EQ(k->getChildByTag(LetterTile::kIncorrectTag), nullptr);

    k->highlightTile(true);
    EXPECT_EQ(k->getNormalBackground()->getColor(), (stage::Color3B{50, 255, 50}));
    // The tint is taken back through the keyboard and not the key, and white is the colour that
    // leaves the picture as it was drawn.
    kind(KeyboardSolving)->resetHighlights();
    EXPECT_FALSE(k->getIsHighlight());
    EXPECT_EQ(k->getNormalBackground()->getColor(), (stage::Color3B{255, 255, 255}));

    k->showBombSetOnTile();
    stage::Node* bomb = k->getChildByTag(LetterTile::kBombTag);
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->getPosition(),
              stage::Point(k->getContentSize().width / 2, k->getContentSize().height / 2));
    // The key now has a bomb and is disabled as well, so a single reset has to undo both.
    k->setEnabled(false);
    k->reset();
    EXPECT_TRUE(k->isEnabled());
    EXPECT_FALSE(k->getHasBomb());
}

TEST_F(Keyboards, AVowelsPriceIsDimmedWhileItsKeyIsDisabled) {
    auto* a = dynamic_cast<PowerLetterTile*>(key(KeyboardPowerUp, "A"));
    ASSERT_NE(a, nullptr);
    stage::Node* price = a->getChildByTag(PowerLetterTile::kCostTag);
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(game.screen->text(price),
              std::to_string(gc()->getPowerUpCostForType(PowerUpVowel, "A")));
    a->setEnabled(false);
    // The price stays visible but faint, at 100 of 255, and returns to full strength as soon as
    // the key is enabled again.
    EXPECT_EQ(price->getOpacity(), 100);
    a->setEnabled(true);
    EXPECT_EQ(price->getOpacity(), 255);
}

TEST_F(Keyboards, HasEnabledLetterTileFollowsTheKeys) {
    KeyboardLayer* vowels = kind(KeyboardPowerUp);
    EXPECT_TRUE(vowels->hasEnabledLetterTile());
    // The string is folded to base letters before it is compared. Without that, É would match no
    // key and E would be disabled along with the other vowels.
    vowels->disableLetterTilesNotInString("\xC3\x89");  // É: only E stays
    EXPECT_TRUE(key(KeyboardPowerUp, "E")->isEnabled());
    EXPECT_FALSE(key(KeyboardPowerUp, "A")->isEnabled());
    for (const char* v : {"E"}) game.scene->disableKeyboardLetter(v);
    EXPECT_FALSE(vowels->hasEnabledLetterTile());
    // With E gone as well there is no vowel left to buy, so the bar's vowel button has to go dead;
    // otherwise it would open a keyboard on which no key works.
    game.scene->updateSelectIfOutOfLetters();
    EXPECT_FALSE(game.scene->getSelectionLayer()->getVowelButton()->isEnabled());
}

TEST_F(Keyboards, OneKeyboardIsEnabledAtATime) {
    for (int shown : {KeyboardGuessing, KeyboardSolving, KeyboardPowerUp, KeyboardTyping}) {
        game.scene->enableKeyboard(shown);
        for (int type : {KeyboardGuessing, KeyboardSolving, KeyboardPowerUp, KeyboardTyping}) {
            EXPECT_EQ(game.scene->isKeyboardVisible(type), type == shown) << shown << type;
            // Z stands for the keys of its keyboard. The vowel keyboard has no Z, so the lookup
            // gives nullptr there and the expected value is used in its place, which keeps the
            // null from being followed.
            EXPECT_EQ(key(type, "Z") ? key(type, "Z")->isTouchEnabled() : type == shown,
                      type == shown)
                << shown << type;
        }
    }
}

TEST_F(Keyboards, TheTutorialRefusesThePowerupAndDeleteKeys) {
    gc()->setInTutorial(true);
    game.host.clearCalls();
    kind(KeyboardGuessing)->pressedPowerup();
    kind(KeyboardSolving)->backKey();
    EXPECT_TRUE(game.screen->sounds().empty());
    gc()->setInTutorial(false);
    // The same key once the tutorial is off now plays its sound. This shows that the silence above
    // came from the tutorial and not from a key that never makes a sound.
    kind(KeyboardSolving)->backKey();
    EXPECT_EQ(game.screen->sounds(), (std::vector<int>{41}));
}

TEST_F(Keyboards, AConsonantTappedWhileGuessingReachesTheController) {
    gc()->setLastValue(700);
    // Puts the controller in its guessing state and opens the guessing keyboard, as after a spin.
    // The value of 700 is set first because this step shows the points that were won.
    game.scene->setToGuessingStateAfterGotPoints();
    game.screen->advanceSeconds(0.5f);  // keys live after 0.4 s
    LetterTile* b = key(KeyboardGuessing, "B");
    ASSERT_TRUE(game.screen->isShown(b));
    game.host.clearCalls();
    game.screen->tap(b);
    // Only a little time passes, so the key is caught in the middle of its squash. It is already
    // disabled by then, so a second quick tap cannot guess the same letter again.
    game.screen->advance(3);
    // Squashed: wider and lower first, then back to (1, 1).
    EXPECT_GT(b->getScaleX(), 1.0f);
    EXPECT_LT(b->getScaleY(), 1.0f);
    EXPECT_FALSE(b->isEnabled());
    MoveData* move = gc()->getCurrentMoveData();
    ASSERT_NE(move, nullptr);
    ASSERT_GT(move->getGuesses()->count(), 0u);
    // Guesses are added at the end of the current move, so the last one belongs to this tap.
    // Finding B there shows that the tap went all the way from the key to the controller's record.
    auto* guess = dynamic_cast<GuessData*>(move->getGuesses()->lastObject());
    ASSERT_NE(guess, nullptr);
    EXPECT_EQ(guess->getLetter(), "B");
    game.screen->advanceSeconds(0.4f);
    EXPECT_FLOAT_EQ(b->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(b->getScaleY(), 1.0f);
}

}  // namespace
