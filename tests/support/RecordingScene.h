#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/Array.h"
#include "screen/GameScene.h"

// A game scene that only records what the controller asks of it, with the
// arguments, and answers the controller's questions as a test sets them.
// Calls from its layers go to the same record, prefixed by the layer.
class RecordingScene : public GameScene {
public:
    static RecordingScene* create();
    bool init() override;

    std::vector<std::string> calls;
    // Answers.
    bool popupsToDismiss = false;
    bool giftingMenuShowing = false;
    bool powerupLayerVisible = false;
    bool keyboardNodeVisible = false;
    bool spinnerLayer = false;
    bool categoryMoreShowing = false;
    bool ugcSelectionShowing = false;
    bool solvingIndexMatches = true;
    // The educate power-up presses its key, as the real scene does.
    bool pressEducateKey = true;
    // endReplay hands back to the controller, as the real scene does.
    bool endReplayCallsBack = true;
    // Openings may carry the game's last rebuild forward (nothing here draws
    // the board from the calls).
    bool carriesRebuild = false;
    bool takesCarriedRebuild() const override { return carriesRebuild; }
    // Told of each host entry a rebuild applies (not recorded in `calls`).
    std::function<void(int)> onAppliedHostEntry;
    void appliedHostEntry(int index) override {
        if (onAppliedHostEntry) onAppliedHostEntry(index);
    }
    // The custom-phrase screens: the typed hint, a full board, and the reveal
    // and answer animations that end by calling the controller.
    std::string typedHint;
    bool boardFull = false;
    bool revealCallsBack = true;

    // Steps the director: the scene's delayed steps are engine actions.
    static void advance(float seconds);
    std::size_t delayedSteps() const;

    stage::RefPtr<MoveData> replayMove;
    // Plays the handed-over move as the game scene animates it (letters
    // scored, bombs placed, the attempt typed key by key), then ends the replay.
    void playReplay();
    std::string lastConfirmTitle;
    std::function<void()> lastConfirmAction;

    bool called(const std::string& call) const;
    bool calledPrefix(const std::string& prefix) const;
    std::size_t countPrefix(const std::string& prefix) const;
    // Index of the first call equal to `call`, or -1.
    int indexOf(const std::string& call) const;
    void clear() { calls.clear(); }

    void runAfterDelay(float seconds, std::function<void()> callback) override;
    void reset() override;
    void loadWithBoard(TileBoard* board) override;
    void resetKeyboard() override { rec("resetKeyboard"); }
    void resetSolveAttempt() override;
    void setRoundNumber(int round) override { rec("setRoundNumber", round); }
    void setCurrentPlayerPoints(int p) override { rec("setCurrentPlayerPoints", p); }
    void setOpponentPoints(int p) override { rec("setOpponentPoints", p); }
    void displayLetterOnBoard(const std::string& l, bool i) override {
        rec("displayLetterOnBoard(" + l + "," + (i ? "true" : "false") + ")");
    }
    void disableKeyboardLetter(const std::string& l) override { rec("disableKeyboardLetter", l); }
    void updateGuessedLetter(const std::string& l) override { rec("updateGuessedLetter", l); }
    void hideUI() override { rec("hideUI"); }
    void showCategorySelection() override { rec("showCategorySelection"); }
    void hideCategorySelection() override { rec("hideCategorySelection"); }
    void showSummaryWithType(int t) override { rec("showSummaryWithType", t); }
    void loadSummaryWithReplay(MoveData* move) override;
    void endReplay() override;
    void continueAfterReplay(bool restored) override {
        rec(std::string("continueAfterReplay(") + (restored ? "true" : "false") + ")");
    }
    void skipReplay() override { rec("skipReplay"); }
    void replaySolveWithKey(const std::string& k) override;
    void scrollInSpinner() override { rec("scrollInSpinner"); }
    void hideSpinner() override { rec("hideSpinner"); }
    void scrollInSelection() override { rec("scrollInSelection"); }
    void scrollInKeyboard(int t) override { rec("scrollInKeyboard", t); }
    void guessingWithKey(LetterTile* tile) override;
    void showNoMoreMessage(bool v) override {
        rec(std::string("showNoMoreMessage(") + (v ? "true" : "false") + ")");
    }
    void clearMessage() override { rec("clearMessage"); }
    void showWinRound() override { rec("showWinRound"); }
    void showTheirTurnMessage() override { rec("showTheirTurnMessage"); }
    void showEndTurnSummary() override { rec("showEndTurnSummary"); }
    void hidePickPointsLayer() override { rec("hidePickPointsLayer"); }
    void setToGuessingStateAfterGotPoints() override { rec("setToGuessingStateAfterGotPoints"); }
    void solvePuzzle() override { rec("solvePuzzle"); }
    void solvePuzzleInstant(bool i) override {
        rec(std::string("solvePuzzleInstant(") + (i ? "true" : "false") + ")");
    }
    void solvingWithKey(LetterTile* tile) override;
    void cancelSolveAttempt() override;
    void cancelSolveAttemptInstant(bool i) override;
    void showCorrectSolve() override { rec("showCorrectSolve"); }
    void showIncorrectSolve() override { rec("showIncorrectSolve"); }
    void stopSolvingSoundLoop() override { rec("stopSolvingSoundLoop"); }
    void pressedBackKey() override { rec("pressedBackKey"); }
    bool doesLetterMatchCurrentSolvingIndex(const std::string& l) override {
        rec("doesLetterMatchCurrentSolvingIndex", l);
        return solvingIndexMatches && l == getLetterForCurrentSolvingIndex();
    }
    void educateCorrectTile(const std::string& letter) override;
    void eliminateIncorrectTiles(stage::Array* letters) override;
    void startPlacingBombs() override { rec("startPlacingBombs"); }
    void finishedPlacingBombs() override { rec("finishedPlacingBombs"); }
    void setBombOnLetter(const std::string& l) override { rec("setBombOnLetter", l); }
    bool isPowerupLayerVisible() override { return powerupLayerVisible; }
    void dismissPowerupLayer() override { rec("dismissPowerupLayer"); }
    void displaySimpleConfirmationLayer(const std::string& title, const std::string& message,
                                        std::function<void()> onConfirm) override;
    void dismissSimpleConfirmationLayer() override {
        rec("dismissSimpleConfirmationLayer");
        confirmationShowing = false;
    }
    bool isSimpleConfirmationShowing() override { return confirmationShowing; }
    bool confirmationShowing = false;
    void finishLightningMessage() override { rec("finishLightningMessage"); }
    bool isUGCSelectionShowing() override { return ugcSelectionShowing; }
    void hideUGCSelection(bool keep) override {
        rec(std::string("hideUGCSelection(") + (keep ? "true" : "false") + ")");
    }
    void initReminderNode() override { rec("initReminderNode"); }
    void showTutorialIntro() override { rec("showTutorialIntro"); }
    void removeTutorialIntro() override { rec("removeTutorialIntro"); }
    // Records the request and shows nothing.
    bool tryShowReminder(const std::string& k) override {
        rec("tryShowReminder", k);
        return false;
    }
    void hideReminder() override { rec("hideReminder"); }
    bool canDismissPopups() override { return popupsToDismiss; }
    bool isGiftingMenuShowing() override { return giftingMenuShowing; }
    void dismissGiftingMenuLayer() override { rec("dismissGiftingMenuLayer"); }
    bool isKeyboardNodeVisible() override { return keyboardNodeVisible; }
    bool isKeyboardVisible(int keyboardType) override;
    bool hasSpinnerLayer() override { return spinnerLayer; }
    bool isCategoryMoreShowing() override { return categoryMoreShowing; }
    void hideCategoryMore() override { rec("hideCategoryMore"); }

    // The board view's side of solving: a typed key fills the next open tile
    // and marks it correct when it is that tile's letter.
    std::size_t solvingIndex = 0;
    std::vector<std::size_t> attemptTiles;
    void typeIntoNextTile(const std::string& letter, bool keepTyped);
    void clearAttempt(bool resetTiles);

    std::string getTypedHint() override { return typedHint; }
    void addLetterToHint(const std::string& l) override { rec("addLetterToHint", l); }
    bool getHitMaxLength() override { return boardFull; }
    void revealLightningPicks() override;
    void displayAnswerAndSend() override;
    void createCustomPhraseWithHint(UGCHintItem* item) override {
        rec(item ? "createCustomPhraseWithHint(item)" : "createCustomPhraseWithHint(typed)");
    }
    void startLightningRound() override { rec("startLightningRound"); }
    void updateMessageWithLetter(const std::string& l, bool found, int left) override {
        rec("updateMessageWithLetter(" + l + "," + (found ? "true" : "false") + "," +
            std::to_string(left) + ")");
    }
    void showUGCSummaryWithType(int t) override { rec("showUGCSummaryWithType", t); }
    void refreshTileBoardFaceUp() override { rec("refreshTileBoardFaceUp"); }
    std::string getLetterForCurrentSolvingIndex() override;

    // When set, only calls whose name starts with one of these are kept (a
    // tool that reads only the screens shown spares writing the rest).
    std::vector<std::string> keptCallPrefixes;
    void rec(const std::string& name) {
        if (keeps(name)) calls.push_back(name);
    }
    void rec(const std::string& name, int value) {
        if (keeps(name)) calls.push_back(name + "(" + std::to_string(value) + ")");
    }
    void rec(const std::string& name, const std::string& value) {
        if (keeps(name)) calls.push_back(name + "(" + value + ")");
    }

private:
    bool keeps(const std::string& name) const {
        if (keptCallPrefixes.empty()) return true;
        for (const std::string& prefix : keptCallPrefixes) {
            if (name.compare(0, prefix.size(), prefix) == 0) return true;
        }
        return false;
    }
};

// Keyboards whose visibility a test sets (the scene answers with it).
class RecordingKeyboard : public KeyboardLayer {
public:
    RecordingKeyboard(RecordingScene* scene, std::string name)
        : scene_(scene), name_(std::move(name)) {}
    bool visible = false;
    void resetHighlights() override { scene_->rec(name_ + ".resetHighlights"); }
    void setTouchEnabled(bool e) override {
        scene_->rec(name_ + ".setTouchEnabled(" + (e ? "true" : "false") + ")");
    }
    void disableLetterTilesNotInString(const std::string& t) override {
        scene_->rec(name_ + ".disableLetterTilesNotInString", t);
    }
    // Keys for plain letters; an accented letter finds its plain letter's key.
    // Letters in `missingKeys` have none.
    std::set<std::string> missingKeys;
    LetterTile* getLetterTileByChar(const std::string& letter) override;
    void squashKey(LetterTile* key) override;

private:
    RecordingScene* scene_;  // owns this keyboard
    std::string name_;
};
