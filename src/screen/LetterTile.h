#pragma once

#include <string>

#include "ui/ReflectionControlButton.h"

class StyledLabelTTFWithIcon;

// A key of an on-screen keyboard: a mirror push button that knows its
// letter. A vowel key of the power-up keyboard is a PowerLetterTile, which
// also carries a price. Keys are made without art too (a test scene, a
// missing sheet): they then have no pictures but work the same.
class LetterTile : public ReflectionControlButton {
public:
    // Child tags of the key's marks.
    static constexpr int kIncorrectTag = 1;
    static constexpr int kBombTag = 2;

    // The normal look (yellow key).
    static LetterTile* letterWithValue(const std::string& letter);
    // The typing keyboard's look when `customStyle`.
    static LetterTile* letterWithValue(const std::string& letter, bool customStyle);
    virtual bool initWithValue(const std::string& letter, bool customStyle);
    bool initWithValue(const std::string& letter) { return initWithValue(letter, false); }

    virtual const std::string& getLetterValue() const { return letterValue_; }
    virtual void setLetterValue(const std::string& letter) { letterValue_ = letter; }
    virtual bool getIsPowerUp() const { return isPowerUp_; }
    virtual void setIsPowerUp(bool v) { isPowerUp_ = v; }
    virtual bool getIsHighlight() const { return isHighlight_; }
    virtual void setIsHighlight(bool v) { isHighlight_ = v; }
    virtual bool getHasBomb() const { return hasBomb_; }
    virtual void setHasBomb(bool v) { hasBomb_ = v; }

    // Marks the key as picked (the quick round of a custom-phrase game): the
    // normal picture tinted green, or back to white.
    void highlightTile(bool highlight);
    void showBombSetOnTile();
    // Only when it has one.
    void removeBombOnTile();
    void markIncorrect();
    void removeIncorrect();
    // Un-highlighted, no bomb, enabled.
    void reset();
    void setEnabled(bool enabled) override;

    stage::Scale9Sprite* getNormalBackground() const { return normalBackground_; }
    stage::Scale9Sprite* getPressedBackground() const { return pressedBackground_; }
    stage::Scale9Sprite* getDisabledBackground() const { return disabledBackground_; }
    stage::Node* getLabel() const { return label_; }

    // The key is as big as its pressed picture, whatever its title.
    void needsLayout() override;

    // The look of a key in its three states; the label may be replaced.
    bool initWithLook(const std::string& title, const std::string& normal,
                      const std::string& pressed, const std::string& disabled);

private:
    std::string letterValue_;
    bool isPowerUp_ = false;
    bool isHighlight_ = false;
    bool hasBomb_ = false;
    stage::Node* label_ = nullptr;                       // child (the title)
    stage::Scale9Sprite* normalBackground_ = nullptr;    // child
    stage::Scale9Sprite* pressedBackground_ = nullptr;   // child
    stage::Scale9Sprite* disabledBackground_ = nullptr;  // child
};

class PowerLetterTile : public LetterTile {
public:
    static constexpr int kCostTag = 30;

    // Normal look, cost 0, a power-up key.
    static PowerLetterTile* letterWithValue(const std::string& letter);
    bool initPowerWithValue(const std::string& letter);

    virtual int getCost() const { return cost_; }
    virtual void setCost(int cost) { cost_ = cost; }
    // The price with the small coin, below right; replaces any earlier one.
    void addCostLabel(const std::string& text);
    // A disabled key dims its price.
    void setEnabled(bool enabled) override;

private:
    int cost_ = 0;
};

// A nine-patch of a mirrored picture, or an empty one (logged once per name)
// when the frame is missing.
stage::Scale9Sprite* keyPicture(const std::string& frame);
// The size a button's picture covers: a mirrored picture is twice its half.
stage::Size pictureSize(stage::Scale9Sprite* picture);
