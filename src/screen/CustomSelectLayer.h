#pragma once

#include <string>

#include "core/Layer.h"

class StyledLabelTTF;

// What a picked letter of the quick round is.
enum LetterType : int {
    LetterTypeConsonant = 0,
    LetterTypeVowel = 1,
};

// The pick banner of a custom-phrase game's quick round: the prompt and a
// row of seven tiles that fill with the picked letters, left to right.
class CustomSelectLayer : public stage::Layer {
public:
    static constexpr int kTiles = 7;
    static constexpr int kFirstTileTag = 10;
    static constexpr float kTilePitch = 31;
    static constexpr float kFirstTileX = -48;

    static CustomSelectLayer* node();
    ~CustomSelectLayer() override;
    bool init() override;

    StyledLabelTTF* getMessage() const { return message_; }
    void setMessage(StyledLabelTTF* label);
    int getNodePosition() const { return nodePosition_; }
    void setNodePosition(int position) { nodePosition_ = position; }
    bool getLockMessage() const { return lockMessage_; }
    void setLockMessage(bool lock) { lockMessage_ = lock; }

    // The prompt for `count` more letters of the type (the solve prompt at 0
    // or less), unless locked; then the letter, if any, fills the next tile.
    // The banner has seven tiles: a letter past them is ignored.
    void updateMessageWithLetter(const std::string& letter, int letterType, int count);
    // Sets the prompt's text whatever the lock says.
    void setMessageText(const std::string& text);

    // The letters shown in the tiles so far, in order.
    std::string filledLetters() const;

private:
    StyledLabelTTF* message_ = nullptr;  // retained, and a child
    int nodePosition_ = 0;
    bool lockMessage_ = false;
};
