#pragma once

#include "core/Layer.h"

// Covers the whole screen while the opponent's turn is replayed: it takes
// every touch before the board and the keyboards, and a touch that ends
// while the replay runs (outside the tutorial) skips the rest of it.
class ReplayTouchLayer : public stage::Layer {
public:
    static ReplayTouchLayer* create();
    static ReplayTouchLayer* node() { return create(); }
    bool init() override;

    bool onTouchBegan(stage::Touch* touch) override;
    void onTouchEnded(stage::Touch* touch) override;
};
