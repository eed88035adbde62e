#pragma once

#include <string>
#include <vector>

#include "base/Dictionary.h"
#include "core/Control.h"
#include "core/Layer.h"

class LetterTile;
class PowerLetterTile;
class SolveSlider;

// The passive container of a keyboard's keys (each key takes its own
// touches), with a column layout of its own.
class KeyboardMenuPNode : public stage::Menu {
public:
    static KeyboardMenuPNode* create();
    static KeyboardMenuPNode* node() { return create(); }

    float getRowGap() const { return rowGap_; }
    void setRowGap(float gap) { rowGap_ = gap; }

    // Rows of the given sizes, the children in order. Every row uses the
    // first row's pitch, so a shorter last row sits left-aligned under the
    // rows above.
    void alignItemsInColumnsWithPadding(const std::vector<int>& rows);
    // The counts, closed by a 0.
    template <class... R>
    void alignItemsInColumnsWithPadding(int first, R... rest) {
        std::vector<int> rows;
        for (int n : {first, static_cast<int>(rest)...}) {
            if (n == 0) break;
            rows.push_back(n);
        }
        alignItemsInColumnsWithPadding(rows);
    }

private:
    float rowGap_ = 0;
};

// One on-screen keyboard (a KeyboardType): its keys in a KeyboardMenuPNode,
// one dictionary entry per letter key. Only presents: a key press goes to the
// controller, which decides and calls the scene back.
class KeyboardLayer : public stage::Layer {
public:
    // Tags in the container.
    static constexpr int kPowerupKeyTag = 29;
    static constexpr int kSubmitKeyTag = 99;
    // The vowel keyboard's Cancel, back to the action bar.
    static constexpr int kCancelKeyTag = 94;
    // The push keys besides the letters, for finding them by name.
    static constexpr int kSpaceKeyTag = 95;
    static constexpr int kDeleteKeyTag = 96;
    static constexpr int kBackKeyTag = 97;
    static constexpr int kResignKeyTag = 98;

    static KeyboardLayer* keyboardWithType(int keyboardType);
    virtual bool initWithType(int keyboardType);
    ~KeyboardLayer() override;

    int getKeyboardType() const { return keyboardType_; }
    KeyboardMenuPNode* getKeyboardNode() const { return keyboardNode_; }
    void setKeyboardNode(KeyboardMenuPNode* node);
    stage::Dictionary* getTileDictionary() const { return tileDictionary_; }
    void setTileDictionary(stage::Dictionary* dictionary);
    // The cancel slider of the solving keyboard on a tall screen, else none.
    SolveSlider* getSolveSlider() const { return solveSlider_; }
    void setSolveSlider(SolveSlider* slider);

    // Shown and touchable, or hidden and not.
    virtual void enableKeyboard(bool enabled);
    // Touches of every key and push button of the container.
    void enableKeyboardTouch(bool enabled);
    // The keyboard's touches are its keys' (the layer itself claims none).
    void setTouchEnabled(bool enabled) override;
    // The key that types `letter`; an accented letter finds its base letter's
    // key. None when the keyboard has no such key (a vowel on the guessing
    // keyboard, punctuation, a letter of a peer's alphabet).
    virtual LetterTile* getLetterTileByChar(const std::string& letter);
    // Every letter key disabled, then the text's letters enabled again.
    virtual void disableLetterTilesNotInString(const std::string& text);
    bool hasEnabledLetterTile() const;
    // Every letter key un-highlighted, unbombed and enabled.
    void reset();
    virtual void resetHighlights();
    void enablePowerupKey(bool enabled);
    // Every key and push button fades in over 0.2 s.
    void fadeInKeyboardNode();
    // The press feedback: scale to (1.05, 0.95), to (0.95, 1.05) and back to
    // (1, 1), 0.1 s each.
    virtual void squashKey(LetterTile* key);

    // Key actions.
    void pressedKey(LetterTile* tile);
    void pressedPowerKey(PowerLetterTile* tile);
    void pressedPowerup();
    void backKey();
    void pressedResignKey();
    void pressedSpaceKey();
    void pressedTypingEnterKey();

    // The letter keys, in the order they were made.
    const std::vector<LetterTile*>& letterTiles() const { return tiles_; }

protected:
    void populateAllLettersList(int keyboardType);

private:
    void addLetterKey(LetterTile* key, int z);
    // A mirror push button with a styled title raised 2 points.
    stage::ControlButton* labelledButton(const std::string& textKey, const std::string& normal,
                                         const std::string& pressed, float maxLabelWidth);

    int keyboardType_ = 0;
    KeyboardMenuPNode* keyboardNode_ = nullptr;    // retained, and a child
    stage::Dictionary* tileDictionary_ = nullptr;  // retained
    SolveSlider* solveSlider_ = nullptr;           // retained, and a child
    std::vector<LetterTile*> tiles_;               // held by the dictionary
};
