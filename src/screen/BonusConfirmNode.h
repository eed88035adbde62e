#pragma once

#include "core/Node.h"

class ReflectionControlButton;

// The bonus round's footer: OK (back to the game list) and Play again (a
// rematch). The first press disables both, so only one of them counts.
class BonusConfirmNode : public stage::Node {
public:
    static BonusConfirmNode* node();
    ~BonusConfirmNode() override;
    bool init() override;

    virtual ReflectionControlButton* getOkayButton() const { return okayButton_; }
    virtual ReflectionControlButton* getPlayAgainButton() const { return playAgainButton_; }

    void pressedOkay();
    void pressedPlayAgain();

private:
    ReflectionControlButton* makeButton(const char* titleKey, const char* up, const char* down,
                                        float x, void (BonusConfirmNode::*action)());
    // False when a press was already taken.
    bool takePress();

    ReflectionControlButton* okayButton_ = nullptr;       // retained, child
    ReflectionControlButton* playAgainButton_ = nullptr;  // retained, child
};
