#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/Label.h"
#include "core/Layer.h"
#include "core/Scale9Sprite.h"

namespace stage {

// Control events, as bits.
enum ControlEvent : unsigned int {
    kControlEventTouchDown = 1 << 0,
    kControlEventTouchDragInside = 1 << 1,
    kControlEventTouchDragOutside = 1 << 2,
    kControlEventTouchDragEnter = 1 << 3,
    kControlEventTouchDragExit = 1 << 4,
    kControlEventTouchUpInside = 1 << 5,
    kControlEventTouchUpOutside = 1 << 6,
    kControlEventTouchCancel = 1 << 7,
    kControlEventValueChanged = 1 << 8,
};

enum ControlState : unsigned int {
    kControlStateNormal = 1 << 0,
    kControlStateHighlighted = 1 << 1,
    kControlStateDisabled = 1 << 2,
    kControlStateSelected = 1 << 3,
};

class Control;
using SEL_ControlHandler = void (Ref::*)(Ref* sender, unsigned int event);
// A qualified member name; &(Class::member) would not be a member pointer.
#define control_selector(SEL) \
    static_cast<::stage::SEL_ControlHandler>(&SEL)  // NOLINT(bugprone-macro-parentheses)

constexpr int kControlDefaultTouchPriority = -128;

// A touchable node with states and target-action call-backs. It registers
// (swallowing) at its touch priority when it enters.
class Control : public Layer {
public:
    ~Control() override;
    bool init() override;

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    virtual void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    // The state the control shows: disabled, then selected, then highlighted.
    ControlState getState() const;

    // The target is not retained (it is normally an ancestor of the control).
    void addTargetWithActionForControlEvents(Ref* target, SEL_ControlHandler action,
                                             unsigned int events);
    void removeTargetWithActionForControlEvents(Ref* target, SEL_ControlHandler action,
                                                unsigned int events);
    void addHandlerForControlEvents(std::function<void(Control*, unsigned int)> handler,
                                    unsigned int events);
    virtual void sendActionsForControlEvents(unsigned int events);

    // The touch location in the parent's space against the bounding box.
    virtual bool isTouchInside(Touch* touch);
    // True when the control and every ancestor are visible.
    bool hasVisibleParents() const;
    Point getTouchLocation(Touch* touch) const;

    void registerWithTouchDispatcher() override;
    void setTouchPriority(int priority) override;
    void setDefaultTouchPriority(int priority) { setTouchPriority(priority); }

public:
    Control();

protected:
    virtual void needsLayout() {}
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    struct Invocation {
        Ref* target;
        SEL_ControlHandler action;
        std::function<void(Control*, unsigned int)> handler;
        unsigned int events;
    };
    std::vector<Invocation> invocations_;
};

// A push button: per state a title, a title colour and a nine-patch
// background. Anchor (0.5, 0.5); its content size wraps the title (plus
// margins) or the background's preferred size.
class ControlButton : public Control {
public:
    static ControlButton* create();
    static ControlButton* create(Node* label, Scale9Sprite* background);
    static ControlButton* create(const std::string& title, const std::string& fontName,
                                 float fontSize);
    static ControlButton* create(Scale9Sprite* background);
    ~ControlButton() override;

    bool init() override;
    virtual bool initWithLabelAndBackgroundSprite(Node* label, Scale9Sprite* background);
    bool initWithTitleAndFontNameAndFontSize(const std::string& title, const std::string& font,
                                             float size);
    bool initWithBackgroundSprite(Scale9Sprite* background);

    // Titles fall back to the normal state's when a state has none.
    virtual std::string getTitleForState(ControlState state) const;
    virtual void setTitleForState(const std::string& title, ControlState state);
    virtual Color3B getTitleColorForState(ControlState state) const;
    virtual void setTitleColorForState(const Color3B& color, ControlState state);
    virtual Node* getTitleLabelForState(ControlState state) const;
    virtual void setTitleLabelForState(Node* label, ControlState state);
    virtual Scale9Sprite* getBackgroundSpriteForState(ControlState state) const;
    virtual void setBackgroundSpriteForState(Scale9Sprite* sprite, ControlState state);
    virtual void setBackgroundSpriteFrameForState(SpriteFrame* frame, ControlState state);

    Node* getTitleLabel() const { return titleLabel_; }
    Scale9Sprite* getBackgroundSprite() const { return backgroundSprite_; }
    std::string getCurrentTitle() const { return currentTitle_; }
    Color3B getCurrentTitleColor() const { return currentTitleColor_; }

    void setAdjustBackgroundImage(bool adjust);
    bool doesAdjustBackgroundImage() const { return adjustBackground_; }
    void setZoomOnTouchDown(bool zoom) { zoomOnTouchDown_ = zoom; }
    bool getZoomOnTouchDown() const { return zoomOnTouchDown_; }
    void setPreferredSize(const Size& size);
    Size getPreferredSize() const { return preferredSize_; }
    void setMargins(float marginH, float marginV);
    float getHorizontalOrigin() const { return marginH_; }
    float getVerticalMargin() const { return marginV_; }
    bool isPushed() const { return pushed_; }

    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;
    // Tints the title and the backgrounds.
    void setColor(const Color3B& color) override;
    void setOpacity(std::uint8_t opacity) override;

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

    void needsLayout() override;

public:
    ControlButton();

protected:
    Node* titleLabel_ = nullptr;
    Scale9Sprite* backgroundSprite_ = nullptr;
    std::string currentTitle_;
    Color3B currentTitleColor_;
    std::map<unsigned int, std::string> titles_;
    std::map<unsigned int, Color3B> titleColors_;
    std::map<unsigned int, Node*> titleLabels_;
    std::map<unsigned int, Scale9Sprite*> backgrounds_;
    bool adjustBackground_ = true;
    bool zoomOnTouchDown_ = true;
    bool pushed_ = false;
    bool layoutReady_ = false;
    Size preferredSize_;
    float marginH_ = 24, marginV_ = 12;
};

// A passive container: any node may be a child; it routes no touches.
// Centred in the window, origin at its position. Its colour and opacity are
// set on the children it has when they are set.
class Menu : public Layer {
public:
    static Menu* create();
    static Menu* createWithArray(Array* items);
    template <class... N>
    static Menu* create(Node* first, N*... rest) {
        Menu* m = create();
        if (m) {
            for (Node* n : {first, static_cast<Node*>(rest)...})
                if (n) m->addChild(n);
        }
        return m;
    }
    bool init() override;

    void alignItemsVertically() { alignItemsVerticallyWithPadding(5); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5); }
    void alignItemsHorizontallyWithPadding(float padding);
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // A menu is tinted and faded as a whole: these set every child's too.
    void setColor(const Color3B& color) override;
    void setOpacity(std::uint8_t opacity) override;

public:
    Menu() = default;

protected:
    bool enabled_ = true;
};

}  // namespace stage
