#pragma once

#include <string>

#include "core/Layer.h"

// A row, border or bar of a table: a colour layer that may be recycled through
// the table's reuse queues under its identifier.
class TableContent : public stage::LayerColor {
public:
    static TableContent* createWithColorAndId(const stage::Color4B& color, const std::string& id);
    virtual bool initWithColorAndId(const stage::Color4B& color, const std::string& id);

    virtual bool getShouldReuse() const { return shouldReuse_; }
    virtual void setShouldReuse(bool reuse) { shouldReuse_ = reuse; }
    // Runs after the size changed (at once with a parent, else on entering).
    virtual void postContentSizeUpdate() {}

    const std::string& getReuseIdentifier() const { return reuseIdentifier_; }
    bool getHasIdentifier() const { return hasIdentifier_; }
    bool getSizeUpdatePending() const { return sizeUpdatePending_; }
    bool containsTouchLocation(const stage::Touch* touch) const;

    void setContentSize(const stage::Size& size) override;
    void onEnter() override;

protected:
    std::string reuseIdentifier_;
    bool shouldReuse_ = false;
    bool sizeUpdatePending_ = false;
    bool hasIdentifier_ = false;
};

// A plain opaque white border piece, recycled by identifier.
class TableBorder : public TableContent {
public:
    static TableBorder* borderWithReuseIdentifier(const std::string& id);
};

enum ScrollIndicatorState : unsigned {
    ScrollIndicatorShown = 0,
    ScrollIndicatorHidden = 1,
    ScrollIndicatorFadingIn = 2,
    ScrollIndicatorFadingOut = 3,
};

// The thumb of a scroll bar; fades in while a finger is down.
class ScrollIndicator : public TableContent {
public:
    static constexpr std::uint8_t kMaxOpacity = 100;
    static constexpr float kFadeSeconds = 0.3f;
    static ScrollIndicator* create();
    bool init() override;

    void show();
    void hide();
    ScrollIndicatorState getState() const { return state_; }

private:
    void fadeTo(std::uint8_t target, ScrollIndicatorState during, ScrollIndicatorState after);
    ScrollIndicatorState state_ = ScrollIndicatorHidden;
};

// The track of a scroll bar; holds its indicator.
class ScrollBar : public TableContent {
public:
    static ScrollBar* create();
    bool init() override;
    ScrollIndicator* getIndicator() const { return indicator_; }

private:
    ScrollIndicator* indicator_ = nullptr;  // a child
};

// The strip above a table's content while pulling to refresh. Owners derive
// their own and say how each state looks.
class RefreshBlock : public TableContent {
public:
    // Pulled past the threshold (letting go now would refresh).
    virtual void pulled() = 0;
    // Pushed back under the threshold.
    virtual void letGo() = 0;
    virtual void refreshingStarted() = 0;
    virtual void refreshingStopped() = 0;
};
