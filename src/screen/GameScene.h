#pragma once

#include <functional>
#include <string>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Ref.h"
#include "core/Layer.h"
#include "screen/GameLayers.h"

// The on-screen keyboards.
enum KeyboardType : int {
    KeyboardGuessing = 0,  // consonants and the power-up key
    KeyboardSolving = 1,   // the full alphabet
    KeyboardPowerUp = 2,   // the vowels with their prices
    KeyboardTyping = 3,    // custom phrase and hint entry
};

// Where the power-up picker was opened from.
enum PowerupOrigin : int {
    PowerupOriginNone = 0,
    PowerupOriginActionBar = 1,
    PowerupOriginKeyboard = 2,
};

// Why the summary covers the board.
enum SummaryType : int {
    SummaryBeforeReplay = 0,      // the opponent's turn is about to be replayed
    SummaryPlayerWonRound = 1,    // the player has just won the round
    SummaryOpponentWonRound = 2,  // the opponent's replayed turn has just won the round
    SummaryTurnEnded = 3,         // the player's turn ended without winning the round
};

// The summary screens of a custom-phrase game.
enum CustomSummaryScreenType : int {
    CustomSummaryPhraseSent = 0,              // the author sent the challenge
    CustomSummaryPhraseFromOpponent = 1,      // the guesser opens the challenge
    CustomSummaryCorrectGuess = 2,            // the guesser solved it
    CustomSummaryIncorrectGuess = 3,          // the guesser did not
    CustomSummaryWatchOpponentGuess = 4,      // the author may watch the guesser's round
    CustomSummaryOpponentGuessCorrect = 5,    // the author saw the phrase solved
    CustomSummaryOpponentGuessIncorrect = 6,  // the author saw it missed
    CustomSummaryTheirMove = 7,               // waiting for the other player
    CustomSummaryGameOver = 8,                // the challenge is over
};

class AcceptedGiftsConfirmationLayer;
class CategorySelectLayer;
class GuessData;
class GiftingMenuLayer;
class CustomSelectLayer;
class HintEditLayer;
class HintNode;
class LetterTile;
class MessageNode;
class MoveData;
class ReplayTouchLayer;
class ReminderNode;
class PowerupLayer;
class ReminderTouchLayer;
class RewardNode;
class SimpleConfirmationLayer;
class SummaryLayer;
class SolveConfirmationLayer;
class StyledLabelTTF;
class TileBoardLayer;
class TileBoard;
class UGCHintItem;

// The screen on which a match is played. The match controller reaches it only
// through SceneController::getGameScene() and calls the operations below; the
// scene presents and calls back (onReplayedEnded, key presses, ...). Every
// operation is virtual so a presentation, or a test double, can stand in.
//
// init() makes the scene and its layer objects only; the pictures, the board
// and the banner are built by buildScreen(), which create() runs after init().
// A scene without its screen (a test double calling only init) presents
// nothing: every presenting operation below returns at once.
class GameScene : public stage::Scene {
public:
    // Tags of the scene's children.
    static constexpr int kBoardTag = 1;
    static constexpr int kCurrencyTag = 12;
    static constexpr int kWheelTag = 13;
    static constexpr int kWheelFrameTag = 77;
    static constexpr int kBusterTag = 55;
    static constexpr int kLoseTurnTag = 78;
    // Tags inside the banner and the centre stage.
    static constexpr int kBannerBackgroundTag = 0;
    static constexpr int kBannerWedgeTag = 2;
    static constexpr int kRaysTag = 0;

    // The scene with its screen.
    static GameScene* create();
    ~GameScene() override;
    bool init() override;
    bool initWithScreen();
    // Builds the children of the screen, once.
    virtual void buildScreen();
    bool hasScreen() const { return hasScreen_; }

    // The screen's nodes (none before buildScreen).
    TileBoardLayer* getBoardLayer() const { return boardLayer_; }
    stage::Node* getBackground() const { return background_; }
    stage::Node* getKeyboardNode() const { return keyboardNode_; }
    stage::Node* getMessageNode() const { return messageNode_; }
    StyledLabelTTF* getMessage() const { return message_; }
    HintNode* getHint() const { return hint_; }
    stage::Node* getReplayNode() const { return replayNode_; }
    stage::Node* getRewardLayer() const { return rewardLayer_; }

    // Where the keyboard node and the action bar rest, parked below the
    // screen or shown.
    stage::Point parkedPosition() const;
    stage::Point shownPosition() const;

    // Layers.
    PlayerLayer* getPlayerLayer() const { return playerLayer_; }
    void setPlayerLayer(PlayerLayer* layer) { stage::assignRetained(playerLayer_, layer); }
    SelectionLayer* getSelectionLayer() const { return selectionLayer_; }
    void setSelectionLayer(SelectionLayer* layer) { stage::assignRetained(selectionLayer_, layer); }
    CurrencyLayer* getCurrencyLayer() const { return currencyLayer_; }
    void setCurrencyLayer(CurrencyLayer* layer) { stage::assignRetained(currencyLayer_, layer); }
    KeyboardLayer* getGuessingKeyboardLayer() const { return guessingKeyboard_; }
    void setGuessingKeyboardLayer(KeyboardLayer* k) { stage::assignRetained(guessingKeyboard_, k); }
    KeyboardLayer* getSolvingKeyboardLayer() const { return solvingKeyboard_; }
    void setSolvingKeyboardLayer(KeyboardLayer* k) { stage::assignRetained(solvingKeyboard_, k); }
    KeyboardLayer* getPowerupKeyboardLayer() const { return powerupKeyboard_; }
    void setPowerupKeyboardLayer(KeyboardLayer* k) { stage::assignRetained(powerupKeyboard_, k); }
    KeyboardLayer* getTypingKeyboardLayer() const { return typingKeyboard_; }
    void setTypingKeyboardLayer(KeyboardLayer* k) { stage::assignRetained(typingKeyboard_, k); }
    // The keyboard of a KeyboardType, none for another number.
    KeyboardLayer* keyboardOfType(int keyboardType) const;

    bool getIsLoaded() const { return isLoaded_; }
    void setIsLoaded(bool loaded) { isLoaded_ = loaded; }

    // Runs `callback` after `seconds` of scene time, as an action on the scene
    // (removing or resetting the scene cancels it).
    virtual void runAfterDelay(float seconds, std::function<void()> callback);

    // Whether an opening may carry the game's last rebuild forward instead of
    // replaying every move into this scene: the scene then gets only the new
    // moves' calls. This scene draws the board from those calls, so it may not.
    virtual bool takesCarriedRebuild() const { return false; }
    // A rebuild applied the host's entry `index` (an entry before the last
    // move): a tool reading each device's state after every entry listens here.
    virtual void appliedHostEntry(int /*index*/) {}

    // Board and rounds.
    virtual void reset();
    virtual void loadWithBoard(TileBoard* board);
    // The guessing, solving and power-up keys back to new.
    virtual void resetKeyboard();
    virtual void resetSolveAttempt();
    // These three go to the score header.
    virtual void setRoundNumber(int round);
    virtual void setCurrentPlayerPoints(int points);
    virtual void setOpponentPoints(int points);
    virtual void displayLetterOnBoard(const std::string& letter, bool instant) {
        revealLetterOnBoard(letter, instant);
    }
    // The board reveals the letter's cells (one a second unless instant);
    // how many.
    int revealLetterOnBoard(const std::string& letter, bool instant);
    // A guessed letter's keys go disabled (and the guessing key loses its
    // bomb) on every keyboard that has the letter.
    virtual void disableKeyboardLetter(const std::string& letter);
    virtual void updateGuessedLetter(const std::string& letter);
    virtual void refreshTileBoardFaceUp();
    // A new board: new board layer, keyboards reset, the hint composed.
    virtual void resetGameWithBoard(TileBoard* board);
    // The keyboards and the action bar parked, the hint editor gone.
    virtual void hideUI();

    // The bonus round after a won match, over the board and the summary
    // (GameSceneBonus.cpp).
    static constexpr int kBonusTag = 20;
    static constexpr int kBonusZ = 20;
    virtual void showBonusRound();

    // Menus between rounds and summaries (GameSceneMenus.cpp).
    static constexpr int kCategoryMenuTag = 9;
    static constexpr int kCategoryMenuZ = 9;
    static constexpr int kConfirmationTag = 1111;
    static constexpr int kConfirmationZ = 1111;
    virtual void showCategorySelection();
    virtual void hideCategorySelection();
    CategorySelectLayer* getCategoryLayer() const;
    // A SummaryType (GameSceneSummary.cpp).
    virtual void showSummaryWithType(int type);
    // A CustomSummaryScreenType (GameSceneCustom.cpp).
    virtual void showUGCSummaryWithType(int type);

    // Replay of the opponent's turn (GameSceneReplay.cpp).
    // Keeps the move for replayGuesses and shows the summary before it (its
    // Play starts the replay).
    virtual void loadSummaryWithReplay(MoveData* move);
    virtual void endReplay();
    // The controller's hand-over after endReplay: the opponent won the
    // round, or the turn passes (or a summary when it is not the player's).
    virtual void continueAfterReplay(bool opponentWon);
    virtual void skipReplay();
    // One character into the next open playable tile, in the solve colour.
    virtual void replaySolveWithKey(const std::string& key);
    static constexpr int kReplayTouchTag = 7301;
    static constexpr int kFastForwardTag = 7302;
    // Children of the replay node: the big letter's parts, a centre message.
    static constexpr int kReplayTileTag = 5;
    static constexpr int kReplayMarkTag = 4;
    static constexpr int kReplayLetterTag = 3;
    static constexpr int kCentreMessageTag = 6;
    // Where a centre message sits (the replay node moves there).
    stage::Point centreMessagePosition() const;
    MoveData* getReplayData() const;
    void setReplayData(MoveData* move);
    ReplayTouchLayer* getReplayTouchLayer() const;
    stage::Node* getFastForwardButton() const { return fastForwardButton_.get(); }
    // The board slot the next typed solve character goes to (shared with
    // solving: the controller's restore types through replaySolveWithKey).
    std::size_t getSolvingIndex() const { return solvingIndex_; }
    void setSolvingIndex(std::size_t index) { solvingIndex_ = index; }
    // The whole replay of replayData as timed steps on the scene.
    virtual void replayGuesses();
    virtual void replayPopLetter(GuessData* guess);
    virtual void replayLetter(GuessData* guess);
    virtual void replayLoseTurn(MessageNode* message);
    virtual void replaySolveAttempt(MoveData* move);
    virtual void replaySolveResult();
    virtual void replayTheyWonByGuessing();
    // The replay node emptied, moved to the centre-message place and shown
    // with the message at scale 0, ready to pop.
    void showCentreMessage(MessageNode* message);

    // Keyboards, by KeyboardType.
    virtual bool isKeyboardVisible(int keyboardType);
    virtual void setKeyboardTouchEnabled(int keyboardType, bool enabled);
    // The press feedback of a solving key typed for the player.
    virtual void squashSolvingKey(LetterTile* key);

    // The player's turn.
    // The wheel slides in over the shrunk board; with no wheel to show, the
    // action bar comes back with Spin off.
    virtual void scrollInSpinner();
    // The wheel's result is in: guessing, the promotional pick, or a losing
    // spin's wait (2 s, cut short by a tap) back to the action bar.
    virtual void hideSpinner();
    virtual void continueAfterLosingSpin();
    // A turn resumed with its spin already made.
    virtual void resumeAfterSpin();
    // While a losing spin's wait runs (a tap ends it).
    bool isBusterLosing();
    virtual void scrollInSelection();
    virtual void showSelection();
    virtual void showKeyboard();
    // Exactly one keyboard (a KeyboardType) is enabled.
    virtual void enableKeyboard(int keyboardType);
    virtual void enableGuessKeyboard();
    // In the tutorial, the pointer goes to the solving key to press.
    virtual void onKeyboardScrolledIn();
    // No consonant key left: the controller is told and the spin button goes
    // disabled; no vowel key left: the vowel button.
    virtual void updateSelectIfOutOfLetters();
    // The banner of the spin value: slides down, stays 4 s, slides up.
    virtual void showMessageWithSpinValue();
    virtual void scrollOutMessage();
    // After the bomb particles, the big letter, or at once.
    virtual void revealingWithKey(LetterTile* tile);
    virtual void resultWithKey(LetterTile* tile);
    virtual void removeReplayNode();
    // The points of a revealed cell fly up from its point on the board.
    virtual void displayRewardFromPoint(const stage::Point& boardPoint);
    virtual void removeRewardNode(RewardNode* node);
    // The currency bar leaves the scene and comes back at another depth; its
    // count-up and pop actions wait while it is away.
    virtual void showCurrencyBarOnZ(int z);
    virtual void hideCurrencyBar();
    virtual void increaseCurrentPlayerPoints(int points);
    virtual void increaseOpponentPlayerPoints(int points);
    // A KeyboardType.
    virtual void scrollInKeyboard(int keyboardType);
    virtual void guessingWithKey(LetterTile* tile);
    virtual void showNoMoreMessage(bool vowels);
    virtual void clearMessage();
    // The win message and particles, the buster, then the round summary.
    virtual void showWinRound();
    virtual void showTheirTurnMessage();
    // The turn's summary after 2 s.
    virtual void showEndTurnSummary();
    // The promotional pick after a custom wedge (GameSceneBonus.cpp).
    static constexpr int kPickPointsTag = 23;
    static constexpr int kPickPointsZ = 23;
    virtual void showPickPointsLayer();
    virtual void hidePickPointsLayer();
    virtual void setToGuessingStateAfterGotPoints();

    // Solving.
    virtual void solvePuzzle();
    virtual void solvePuzzleInstant(bool instant);
    virtual void solvingWithKey(LetterTile* tile);
    virtual void cancelSolveAttempt();
    virtual void cancelSolveAttemptInstant(bool instant);
    virtual void showCorrectSolve();
    virtual void showIncorrectSolve();
    virtual void stopSolvingSoundLoop();
    virtual void pressedBackKey();
    virtual bool doesLetterMatchCurrentSolvingIndex(const std::string& letter);

    // Power-ups (GameScenePowerups.cpp).
    static constexpr int kPowerupTag = 50;
    static constexpr int kPowerupZ = 50;
    // The letter revealed worth nothing; the spin value waits in
    // lastValueHolder until the keyboard comes back.
    virtual void educateCorrectTile(const std::string& letter);
    virtual void finishEducateScrollKeyboard();
    // The letters as text objects, removed from the keyboard one by one.
    virtual void eliminateIncorrectTiles(stage::Array* letters);
    virtual void eliminateTile(const std::string& letter);
    virtual void startPlacingBombs();
    virtual void finishedPlacingBombs();
    virtual void setBombOnLetter(const std::string& letter);
    virtual bool isPowerupLayerVisible();
    // The power-up picker, opened from a PowerupOrigin.
    virtual void displayPowerupLayer(int origin);
    // Invisible and scaled to nothing, the currency bar's "+" on again.
    virtual void hidePowerupLayer();
    PowerupLayer* getPowerupLayer() const;
    int getOriginPowerupMenu() const { return originPowerupMenu_; }
    void setOriginPowerupMenu(int origin) { originPowerupMenu_ = origin; }
    int getLastValueHolder() const { return lastValueHolder_; }
    void setLastValueHolder(int value) { lastValueHolder_ = value; }
    // The currency bar's "+" takes touches or not.
    virtual void setIAPButtonEnabled(bool enabled);
    // The Cancel/Submit footer of a solve.
    virtual void scrollInSolveConfirm();
    virtual void dismissPowerupLayer();
    // The yes/no dialog (GameSceneMenus.cpp): a new request replaces an open
    // one. `onConfirm` runs when the player confirms; with one button it runs
    // on OK and the dialog stays up for it to close.
    virtual void displaySimpleConfirmationLayer(const std::string& title,
                                                const std::string& message,
                                                std::function<void()> onConfirm);
    void displaySimpleConfirmationLayer(const std::string& title, const std::string& message,
                                        std::function<void()> onConfirm, bool twoButtons);
    void displaySimpleConfirmationLayer(const std::string& title, const std::string& message);
    // The purchase dialog: `node` above the message, the cost with a coin.
    virtual void displaySimpleConfirmationLayerPurchase(stage::Node* node, const std::string& text,
                                                        std::function<void()> onConfirm,
                                                        int amount);
    // Pops the dialog out, then hideSimpleConfirmationLayer removes it.
    virtual void dismissSimpleConfirmationLayer();
    virtual void hideSimpleConfirmationLayer();
    SimpleConfirmationLayer* getSimpleConfirmationLayer() const;
    // Gifts the host reports accepted: prize id -> count received.
    virtual void displayAcceptedGiftsConfirmationLayer(stage::IntDictionary* gifts);
    virtual bool isSimpleConfirmationShowing();

    // Custom-phrase games (GameSceneCustom.cpp).
    static constexpr int kUGCSelectionTag = 10;
    static constexpr int kUGCSelectionZ = 10;
    static constexpr int kHintEditorTag = 14;
    static constexpr int kHintEditorZ = 14;
    static constexpr int kCustomSummaryTag = 15;
    static constexpr int kCustomSummaryZ = 15;
    static constexpr int kPickBannerTag = 16;
    static constexpr int kPickBannerZ = 1;
    // The pick banner's prompt for `left` more letters (vowels or
    // consonants), and the picked letter in its next tile.
    virtual void updateMessageWithLetter(const std::string& letter, bool vowel, int left);
    // The picks shown on the board one tile every 0.05 s; then the solve.
    virtual void revealLightningPicks();
    // Hides the custom panel for the board picture, then puts it back.
    virtual void prepareBoardPicture() {}
    virtual void restoreAfterBoardPicture() {}
    virtual void showWinParticles();
    virtual void showCorrectUGCMessage();
    virtual void showIncorrectUGCMessage();
    // A wrong solve: "ResultWrong", then the answer tile by tile, then the
    // move goes and the summary says so.
    virtual void displayAnswerAndSend();
    // The tile's own letter typed into it, not counted as found.
    virtual void displayNextSolveKey(int index);
    // The author watches the guesser's quick round (the replayed move):
    // the picks 0.5 s apart under the locked banner, the board's reveal, then
    // the attempt or the gave-up message.
    virtual void closeSummaryAndReplayLightning();
    virtual void replayLightningRound();
    virtual void replayLightningLetter(GuessData* guess);
    virtual void replayLightningReveal();
    virtual void showTheyGaveUpMessage();
    // The animation of a losing spin (kWheelBankrupt, kWheelLoseTurn) or a won round.
    virtual void playBusterAnimation(int kind);
    static constexpr int kBusterWin = 3;      // the user won the round
    static constexpr int kBusterTheyWon = 8;  // the opponent won the round
    void cleanupBusterAnimation(int sheet);
    void purgeAllBusterAnimation();
    // The custom-phrase creator with the chosen hint (none for a typed hint).
    virtual void createCustomPhraseWithHint(UGCHintItem* item);
    virtual void setHintTypingMode(bool typing);
    // The hint as the hint editor holds it.
    virtual std::string getTypedHint();
    virtual void showMessageWithText(const std::string& text);
    virtual void addLetterToHint(const std::string& letter);
    virtual void deleteLetterFromHint();
    // The board view's rows are full.
    virtual bool getHitMaxLength();
    virtual void startLightningRound();
    virtual void finishLightningMessage();
    // The custom-phrase list over the category menu.
    virtual void showUGCSelection();
    virtual bool isUGCSelectionShowing();
    virtual void hideUGCSelection(bool keepMenu);
    HintEditLayer* getHintEditor() const;
    CustomSelectLayer* getPickBanner() const;
    // The custom summary off the scene, the currency bar back.
    void closeCustomSummary();

    // Tutorial and reminders (GameSceneTutorial.cpp).
    static constexpr int kTutorialIntroTag = 346;
    static constexpr int kTutorialIntroZ = 346;
    static constexpr int kReminderNodeZ = 50;
    virtual void initReminderNode();
    virtual void showTutorialIntro();
    virtual void removeTutorialIntro();
    // Shows the reminder only in the tutorial, once per key, and once the
    // reminders it depends on have been shown; true when it was shown.
    virtual bool tryShowReminder(const std::string& key);
    virtual void showReminder(const std::string& key);
    void showReminder(stage::String* key);
    virtual void hideReminder();
    ReminderNode* getReminderNode() const;
    const std::string& getCurrentReminderDisplayName() const { return currentReminderName_; }
    // The tutorial's pointer over the solving key of the next letter.
    virtual void advanceTutorialSolvePointer();
    // The action bar's tutorial steps: vowels, then the solve slider.
    void showActionBarTutorialSteps();
    // The pointer sliding along the action bar's solve knob; then, once
    // solving starts, back to its own bobbing.
    void pointAtSolveSlider();
    void restTutorialPointer();
    // The tutorial's automatic solve reads the solving position.
    virtual std::string getLetterForCurrentSolvingIndex();

    // What the back button may close: the dialog, then the header's round
    // panel; true when it closed one.
    virtual bool canDismissPopups();
    virtual bool isGiftingMenuShowing();
    virtual void dismissGiftingMenuLayer();
    // Gifting and accepted gifts (GameSceneGifts.cpp).
    static constexpr int kGiftingMenuZ = 15;
    static constexpr int kGiftingCurrencyZ = 100;
    static constexpr int kGiftingSound = 40;
    // The summary's Send Gift: the menu with the coins over it (not in the tutorial).
    virtual void displayGiftingMenuLayerWithCurrencyBar();
    virtual void displayGiftingMenuLayer();
    virtual void hideGiftingMenuLayer();
    bool isShowingGiftingMenuLayer() { return isGiftingMenuShowing(); }
    GiftingMenuLayer* getGiftingMenuLayer() const;
    virtual void dismissAcceptedGiftsConfirmationLayer();
    virtual void hideAcceptedGiftsConfirmationLayer();
    AcceptedGiftsConfirmationLayer* getAcceptedGiftsConfirmationLayer() const;
    bool isAcceptedGiftsConfirmationShowing() const;
    virtual bool isKeyboardNodeVisible();
    virtual bool hasSpinnerLayer();
    // The category store over the category menu (GameSceneMenus.cpp).
    static constexpr int kCategoryStoreTag = 11;
    static constexpr int kCategoryStoreZ = 11;
    virtual void showCategoryMore();
    virtual bool isCategoryMoreShowing();
    virtual void hideCategoryMore();

    // Summary and turn endings (GameSceneSummary.cpp).
    static constexpr int kSummaryTag = 15;
    static constexpr int kSummaryZ = 15;
    static constexpr int kWinParticlesZ = 56;
    SummaryLayer* getSummaryLayer() const;
    // The summary's buttons and what closes it.
    virtual void hideSummary();
    virtual void closeSummaryAndEndReplay();
    virtual void backButtonPressedFinishedTurn();
    // With the summary up and points won this turn, the meter may move.
    virtual void animatePointToCoinReward();

    // A picture of the board for sharing (an engine object), none without one.
    virtual stage::Ref* getGameBoardImg();

    // Solving (GameSceneSolve.cpp). The open tiles are filled left to right
    // in the board layer's tile order; the index is the tile to fill next.
    static constexpr int kSolveFooterZ = 4;
    static constexpr int kTouchLayerZ = 0;
    SolveConfirmationLayer* getConfirmSolveLayer() const { return confirmSolveLayer_; }
    ReminderTouchLayer* getReminderTouchLayer() const { return touchLayer_; }
    virtual void highlightNextSolveTile();
    virtual void onShowSolveConfirm();
    virtual void startSolvingSoundLoop();
    // A tap during a losing spin's animation: the wait ends at once.
    virtual void endLosingSpinEarly();

private:
    // New keyboards of the four kinds in the keyboard node, all disabled.
    void buildKeyboards();

    // The banner with a background picture and its label placed.
    void prepareBanner(const std::string& background, bool centred);
    void slideBannerDown();
    void placeBoard();
    stage::Point keyboardPosition(bool shown) const;
    bool tall() const;

    bool hasScreen_ = false;
    TileBoardLayer* boardLayer_ = nullptr;  // retained
    stage::Node* background_ = nullptr;     // child
    stage::Node* keyboardNode_ = nullptr;   // child
    stage::Node* messageNode_ = nullptr;    // child
    StyledLabelTTF* message_ = nullptr;     // child of the banner
    HintNode* hint_ = nullptr;              // child
    stage::Node* replayNode_ = nullptr;     // child
    stage::Node* rewardLayer_ = nullptr;    // child
    PlayerLayer* playerLayer_ = nullptr;
    SelectionLayer* selectionLayer_ = nullptr;
    CurrencyLayer* currencyLayer_ = nullptr;
    KeyboardLayer* guessingKeyboard_ = nullptr;
    KeyboardLayer* solvingKeyboard_ = nullptr;
    KeyboardLayer* powerupKeyboard_ = nullptr;
    KeyboardLayer* typingKeyboard_ = nullptr;
    bool isLoaded_ = false;
    // Menus and dialogs (GameSceneMenus.cpp); children while set.
    stage::RefPtr<stage::Layer> categoryLayer_;
    stage::RefPtr<stage::Layer> simpleConfirmationLayer_;
    // Shows a made dialog in place of any open one.
    void presentSimpleConfirmation(SimpleConfirmationLayer* layer);
    // A centre message of a custom-phrase game popped on the replay node,
    // removed after `stay` seconds.
    void popCustomMessage(MessageNode* message, float stay);
    // The same after `wait` seconds, with the sound as it pops.
    void popCustomMessageAfter(MessageNode* message, float wait, int sound, float stay);
    // Every board cell shows its picture again, 0.05 s after the one before.
    void sweepBoardPictures();
    // Solving (GameSceneSolve.cpp): the footer and the touch layer are
    // children from buildScreen on.
    void buildSolveControls();
    // The footer down at its parked place, hidden.
    void parkSolveFooter();
    bool isBusterLosing_ = false;
    SolveConfirmationLayer* confirmSolveLayer_ = nullptr;  // retained, and a child
    ReminderTouchLayer* touchLayer_ = nullptr;             // retained, and a child
    // Replay (GameSceneReplay.cpp).
    // (held as their bases: this header sees neither class)
    stage::RefPtr<stage::Ref> replayData_;          // a MoveData
    stage::RefPtr<stage::Layer> replayTouchLayer_;  // a ReplayTouchLayer, a child while set
    stage::RefPtr<stage::Node> fastForwardButton_;  // made once
    // The next tile a typed or replayed solve key fills.
    std::size_t solvingIndex_ = 0;
    // Tutorial (GameSceneTutorial.cpp): the reminder node is a child while set.
    stage::RefPtr<stage::Node> reminderNode_;
    std::string currentReminderName_;
    // Power-ups (GameScenePowerups.cpp): the picker, a child while made.
    stage::RefPtr<stage::Layer> powerupLayer_;
    int originPowerupMenu_ = PowerupOriginNone;
    int lastValueHolder_ = 0;
    // Gifting (GameSceneGifts.cpp); children while set.
    stage::RefPtr<stage::Layer> giftingMenuLayer_;
    stage::RefPtr<stage::Layer> acceptedGiftsLayer_;
    // The custom-phrase list, kept while the category menu is up
    // (GameSceneCustom.cpp).
    stage::RefPtr<stage::Layer> ugcLayer_;
    // The latest slide of the action bar or the keyboard; a slide's delayed
    // end only lands when no later slide took over (a Cancel tapped while
    // the vowel keyboard comes in must not bring it back).
    unsigned slideTicket_ = 0;
};
