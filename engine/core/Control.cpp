/*
 * Turns touches on a node into state changes and event call-backs, and lays out a push button from
 * per-state titles and backgrounds. The touch methods of ControlButton update pushed_ and the
 * highlight flag, then pass an event bit to sendActionsForControlEvents, which calls the
 * registered targets and handlers. A change of enabled, selected or highlighted ends in
 * needsLayout, which picks the label and background for the current state, sizes them and wraps
 * the content size round them. That layout does nothing until initialisation has stored a label
 * and a background. Menu is separate: it holds nodes about the window's centre and can line them
 * up in a column or row.
 */
#include "core/Control.h"

#include <algorithm>

#include "base/Log.h"
#include "core/Action.h"
#include "core/Director.h"

namespace stage {

namespace {
// Marks the button's own scale action, so that setHighlighted can find and stop it without
// touching other actions on the node.
constexpr int kZoomActionTag = 0x5A11;

void setLabelText(Node* label, const std::string& text) {
    // The label may be any Node. One without LabelProtocol is left as it is, so an icon can serve
    // as a title.
    if (auto* l = dynamic_cast<LabelProtocol*>(label)) l->setString(text);
}

std::string labelText(Node* label) {
    auto* l = dynamic_cast<LabelProtocol*>(label);
    return l ? l->getString() : std::string();
}
}  // namespace

// --- control ---

Control::Control() {
    ignoreAnchor_ = false;
    anchorPoint_ = Point(0.5f, 0.5f);
    touchPriority_ = kControlDefaultTouchPriority;
    swallowsTouches_ = true;
}

Control::~Control() = default;

bool Control::init() {
    Layer::init();
    // Set again after Layer::init so that these values hold whatever the base initialiser left in
    // them.
    ignoreAnchor_ = false;
    anchorPoint_ = Point(0.5f, 0.5f);
    touchEnabled_ = true;
    return true;
}

void Control::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Empty in Control itself; ControlButton overrides it to swap in the look of the new state.
    needsLayout();
}

void Control::setSelected(bool selected) {
    selected_ = selected;
    needsLayout();
}

void Control::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    needsLayout();
}

ControlState Control::getState() const {
    // The flags are independent and the first match wins: a control that is disabled, selected and
    // highlighted reports disabled, and shows selected once it is enabled again.
    if (!enabled_) return kControlStateDisabled;
    if (selected_) return kControlStateSelected;
    if (highlighted_) return kControlStateHighlighted;
    return kControlStateNormal;
}

void Control::addTargetWithActionForControlEvents(Ref* target, SEL_ControlHandler action,
                                                  unsigned int events) {
    if (!action || !events) return;
    // Entries are not merged. Registering the same target and action twice for one event makes two
    // calls.
    invocations_.push_back({target, action, nullptr, events});
}

void Control::removeTargetWithActionForControlEvents(Ref* target, SEL_ControlHandler action,
                                                     unsigned int events) {
    for (auto& inv : invocations_) {
        // A null action matches every action of the target. Only the given bits are cleared: an
        // entry for 0x60 with 0x20 removed stays on for 0x40. Entries from
        // addHandlerForControlEvents have a null target, so passing null for both target and
        // action clears bits on those.
        if (inv.target == target && (!action || inv.action == action)) inv.events &= ~events;
    }
    // An entry goes once its last event bit has been cleared.
    invocations_.erase(std::remove_if(invocations_.begin(), invocations_.end(),
                                      [](const Invocation& i) { return i.events == 0; }),
                       invocations_.end());
}

void Control::addHandlerForControlEvents(std::function<void(Control*, unsigned int)> handler,
                                         unsigned int events) {
    if (!handler || !events) return;
    invocations_.push_back({nullptr, nullptr, std::move(handler), events});
}

void Control::sendActionsForControlEvents(unsigned int events) {
    // A handler may remove (and so release) this control or change the list.
    retain();
    // The copy keeps the loop valid when a handler adds or removes entries; such changes count
    // from the next send.
    std::vector<Invocation> copy = invocations_;
    // Each call-back gets a single bit, not the mask. Sending 0x21 to an entry registered for both
    // bits calls it twice, first with 0x01, then with 0x20. Within one bit, entries run in the
    // order they were added. Bits above kControlEventValueChanged are ignored.
    for (unsigned int bit = 1; bit && bit <= kControlEventValueChanged; bit <<= 1) {
        if (!(events & bit)) continue;
        for (const Invocation& inv : copy) {
            if (!(inv.events & bit)) continue;
            if (inv.handler) {
                inv.handler(this, bit);
            } else if (inv.target && inv.action) {
                (inv.target->*inv.action)(this, bit);
            }
        }
    }
    release();
}

Point Control::getTouchLocation(Touch* touch) const {
    return convertTouchToNodeSpace(touch);
}

bool Control::isTouchInside(Touch* touch) {
    if (!touch) return false;
    // boundingBox is in the parent's space, so the touch is converted to that space and not to the
    // control's own. Without a parent the location is compared unconverted.
    Point p = parent_ ? parent_->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    return boundingBox().containsPoint(p);
}

bool Control::hasVisibleParents() const {
    // The walk starts at the parent and does not look at the control's own flag, which is why
    // onTouchBegan tests isVisible as well.
    for (const Node* p = parent_; p; p = p->getParent())
        if (!p->isVisible()) return false;
    return true;
}

void Control::registerWithTouchDispatcher() {
    // The priority is read at registration, so touchPriority_ has to be set before this runs to
    // count here.
    Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority_,
                                                                          true);
}

void Control::setTouchPriority(int priority) {
    Layer::setTouchPriority(priority);
}

// --- button ---

ControlButton::ControlButton() = default;

ControlButton::~ControlButton() {
    // Each map entry owns one reference. A node shared by two states was retained twice and is
    // released twice here.
    for (auto& kv : titleLabels_) safeRelease(kv.second);
    for (auto& kv : backgrounds_) safeRelease(kv.second);
}

ControlButton* ControlButton::create() {
    return createWithInit<ControlButton>(&ControlButton::init);
}

ControlButton* ControlButton::create(Node* label, Scale9Sprite* background) {
    return createWithInit<ControlButton>(&ControlButton::initWithLabelAndBackgroundSprite, label,
                                         background);
}

ControlButton* ControlButton::create(const std::string& title, const std::string& fontName,
                                     float fontSize) {
    return createWithInit<ControlButton>(&ControlButton::initWithTitleAndFontNameAndFontSize, title,
                                         fontName, fontSize);
}

ControlButton* ControlButton::create(Scale9Sprite* background) {
    return createWithInit<ControlButton>(&ControlButton::initWithBackgroundSprite, background);
}

bool ControlButton::init() {
    return initWithLabelAndBackgroundSprite(LabelTTF::create("", "Helvetica", 12),
                                            Scale9Sprite::create());
}

bool ControlButton::initWithLabelAndBackgroundSprite(Node* label, Scale9Sprite* background) {
    // Checked before anything is set up, so a failed call leaves layoutReady_ false and adds no
    // children.
    if (!label || !background) {
        log("ControlButton: a label and a background are required");
        return false;
    }
    Control::init();
    pushed_ = false;
    zoomOnTouchDown_ = true;
    adjustBackground_ = true;
    // The label's own text and colour become the normal state's values. needsLayout writes the
    // stored title and colour back to the label, so without this step the first layout would wipe
    // what the caller had set.
    currentTitle_ = labelText(label);
    currentTitleColor_ = label->getColor();
    titles_[kControlStateNormal] = currentTitle_;
    titleColors_[kControlStateNormal] = currentTitleColor_;
    setTitleLabelForState(label, kControlStateNormal);
    setBackgroundSpriteForState(background, kControlStateNormal);
    // The two setters above each call needsLayout, which returns at once while this is false.
    // Setting it here gives one layout with both parts in place.
    layoutReady_ = true;
    needsLayout();
    return true;
}

bool ControlButton::initWithTitleAndFontNameAndFontSize(const std::string& title,
                                                        const std::string& font, float size) {
    return initWithLabelAndBackgroundSprite(LabelTTF::create(title, font, size),
                                            Scale9Sprite::create());
}

bool ControlButton::initWithBackgroundSprite(Scale9Sprite* background) {
    return initWithLabelAndBackgroundSprite(LabelTTF::create("", "Helvetica", 30), background);
}

std::string ControlButton::getTitleForState(ControlState state) const {
    // Uses find because operator[] would add an empty entry, and that entry would then hide the
    // normal state's value. The three getters below look up their maps in the same way.
    auto it = titles_.find(state);
    if (it != titles_.end()) return it->second;
    it = titles_.find(kControlStateNormal);
    return it != titles_.end() ? it->second : std::string();
}

void ControlButton::setTitleForState(const std::string& title, ControlState state) {
    titles_[state] = title;
    if (getState() == state) needsLayout();
}

Color3B ControlButton::getTitleColorForState(ControlState state) const {
    auto it = titleColors_.find(state);
    if (it != titleColors_.end()) return it->second;
    it = titleColors_.find(kControlStateNormal);
    return it != titleColors_.end() ? it->second : Color3B{};
}

void ControlButton::setTitleColorForState(const Color3B& color, ControlState state) {
    titleColors_[state] = color;
    if (getState() == state) needsLayout();
}

Node* ControlButton::getTitleLabelForState(ControlState state) const {
    auto it = titleLabels_.find(state);
    if (it != titleLabels_.end()) return it->second;
    it = titleLabels_.find(kControlStateNormal);
    return it != titleLabels_.end() ? it->second : nullptr;
}

// Replaces the state's label and moves ownership with it: the map holds one reference per state,
// apart from the child list. A null label clears the entry, after which the state falls back to
// the normal one's label.
void ControlButton::setTitleLabelForState(Node* label, ControlState state) {
    auto it = titleLabels_.find(state);
    if (it != titleLabels_.end()) {
        // Setting the same label again must stop here: going on would remove and release the node
        // before it is retained.
        if (it->second == label) return;
        // Keep it as a child while another state still shows it.
        bool shared = false;
        for (auto& kv : titleLabels_)
            if (kv.first != state && kv.second == it->second) shared = true;
        // Removal comes before the release, so the map's reference still keeps the label alive
        // while it leaves the child list.
        if (!shared) removeChild(it->second, true);
        safeRelease(it->second);
        titleLabels_.erase(it);
    }
    if (label) {
        label->retain();
        titleLabels_[state] = label;
        // A label already in use for another state is a child already and must not be added twice.
        // A new one starts hidden because needsLayout alone decides which label shows. Its z order
        // of 1 puts it above the backgrounds.
        if (label->getParent() != this) {
            label->setVisible(false);
            label->setAnchorPoint(Point(0.5f, 0.5f));
            addChild(label, 1);
        }
    }
    needsLayout();
}

Scale9Sprite* ControlButton::getBackgroundSpriteForState(ControlState state) const {
    auto it = backgrounds_.find(state);
    if (it != backgrounds_.end()) return it->second;
    it = backgrounds_.find(kControlStateNormal);
    return it != backgrounds_.end() ? it->second : nullptr;
}

// Follows the same ownership and sharing rules as setTitleLabelForState.
void ControlButton::setBackgroundSpriteForState(Scale9Sprite* sprite, ControlState state) {
    auto it = backgrounds_.find(state);
    if (it != backgrounds_.end()) {
        if (it->second == sprite) return;
        bool shared = false;
        for (auto& kv : backgrounds_)
            if (kv.first != state && kv.second == it->second) shared = true;
        if (!shared) removeChild(it->second, true);
        safeRelease(it->second);
        backgrounds_.erase(it);
    }
    if (sprite) {
        sprite->retain();
        backgrounds_[state] = sprite;
        if (sprite->getParent() != this) {
            sprite->setVisible(false);
            sprite->setAnchorPoint(Point(0.5f, 0.5f));
            addChild(sprite);
        }
        // A sprite that arrives after setPreferredSize still has to take that size, as
        // setPreferredSize reaches only the backgrounds stored at the time.
        if (preferredSize_.width > 0 || preferredSize_.height > 0)
            sprite->setPreferredSize(preferredSize_);
    }
    needsLayout();
}

void ControlButton::setBackgroundSpriteFrameForState(SpriteFrame* frame, ControlState state) {
    // If no sprite can be made from the frame, the state keeps the background it has.
    if (Scale9Sprite* s = Scale9Sprite::createWithSpriteFrame(frame))
        setBackgroundSpriteForState(s, state);
}

void ControlButton::setAdjustBackgroundImage(bool adjust) {
    adjustBackground_ = adjust;
    needsLayout();
}

// One positive side is enough to fix the size. With 200 by 0 the background is no longer fitted to
// the title plus margins; needsLayout takes a side whose preferred size is not positive from the
// title. With both sides zero or less, the background follows the title and margins again.
void ControlButton::setPreferredSize(const Size& size) {
    if (size.width <= 0 && size.height <= 0) {
        adjustBackground_ = true;
    } else {
        adjustBackground_ = false;
        for (auto& kv : backgrounds_) kv.second->setPreferredSize(size);
    }
    preferredSize_ = size;
    needsLayout();
}

void ControlButton::setMargins(float marginH, float marginV) {
    marginH_ = marginH;
    marginV_ = marginV;
    needsLayout();
}

void ControlButton::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
}

void ControlButton::setSelected(bool selected) {
    Control::setSelected(selected);
}

void ControlButton::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    // The running zoom is stopped first, or two scale actions would pull the node towards
    // different sizes when a finger quickly leaves and re-enters.
    if (Action* zoom = getActionByTag(kZoomActionTag)) stopAction(zoom);
    needsLayout();
    if (zoomOnTouchDown_) {
        // Only a button that is enabled and not selected grows. Dropping the highlight runs a zoom
        // back to 1.0.
        float scale = (highlighted_ && enabled_ && !selected_) ? 1.1f : 1.0f;
        Action* zoom = ScaleTo::create(0.05f, scale);
        zoom->setTag(kZoomActionTag);
        runAction(zoom);
    }
}

void ControlButton::setColor(const Color3B& color) {
    Node::setColor(color);
    for (auto& kv : backgrounds_) kv.second->setColor(color);
    for (auto& kv : titleLabels_) kv.second->setColor(color);
}

void ControlButton::setOpacity(std::uint8_t opacity) {
    Node::setOpacity(opacity);
    // Covers the nodes of hidden states too, so a later change of state shows the same opacity.
    for (auto& kv : backgrounds_) kv.second->setOpacity(opacity);
    for (auto& kv : titleLabels_) kv.second->setOpacity(opacity);
}

// Rebuilds the look for the current state. The order matters: all nodes are hidden, the state's
// pair is chosen, the title is measured with its final text, the background is sized from it, and
// the union of both becomes the content size.
void ControlButton::needsLayout() {
    if (!layoutReady_) return;
    // Hiding everything first and showing the chosen pair at the end also works for a node shared
    // by several states.
    for (auto& kv : titleLabels_) kv.second->setVisible(false);
    for (auto& kv : backgrounds_) kv.second->setVisible(false);

    ControlState state = getState();
    titleLabel_ = getTitleLabelForState(state);
    backgroundSprite_ = getBackgroundSpriteForState(state);
    currentTitle_ = getTitleForState(state);
    currentTitleColor_ = getTitleColorForState(state);

    Size titleSize;
    if (titleLabel_) {
        setLabelText(titleLabel_, currentTitle_);
        titleLabel_->setColor(currentTitleColor_);
        // Measured after the text is set, since the background's size depends on it.
        titleSize = titleLabel_->boundingBox().size;
    }
    if (backgroundSprite_) {
        if (adjustBackground_) {
            // With a title of 100 by 20 and margins of 24 and 12, the background becomes 148 by
            // 44.
            backgroundSprite_->setContentSize(
                Size(titleSize.width + marginH_ * 2, titleSize.height + marginV_ * 2));
        } else {
            Size pref = backgroundSprite_->getPreferredSize();
            if (pref.width <= 0) pref.width = titleSize.width;
            if (pref.height <= 0) pref.height = titleSize.height;
            backgroundSprite_->setContentSize(pref);
        }
    }
    // The content wraps both, centred on each other.
    Rect box;
    bool any = false;
    for (Node* n : {static_cast<Node*>(titleLabel_), static_cast<Node*>(backgroundSprite_)}) {
        if (!n) continue;
        // Both nodes are put at the origin so their boxes can be compared. With centred anchors, a
        // 148 by 44 background spans -74 to 74 and -22 to 22; a 100 by 20 title lies within it, so
        // the union stays 148 by 44.
        n->setPosition(Point());
        Rect b = n->boundingBox();
        if (!any) {
            box = b;
            any = true;
        } else {
            float minX = std::min(box.getMinX(), b.getMinX()),
                  minY = std::min(box.getMinY(), b.getMinY());
            float maxX = std::max(box.getMaxX(), b.getMaxX()),
                  maxY = std::max(box.getMaxY(), b.getMaxY());
            box = Rect(minX, minY, maxX - minX, maxY - minY);
        }
    }
    // Calls Node's version directly to set the button's own size. In the example above the centre
    // is then (74, 22), where both nodes go.
    Node::setContentSize(box.size);
    Point centre(box.size.width / 2, box.size.height / 2);
    if (titleLabel_) {
        titleLabel_->setPosition(centre);
        titleLabel_->setVisible(true);
    }
    if (backgroundSprite_) {
        backgroundSprite_->setPosition(centre);
        backgroundSprite_->setVisible(true);
    }
}

bool ControlButton::onTouchBegan(Touch* touch) {
    // Returning false leaves the touch unclaimed. These conditions are tested when the touch
    // begins; onTouchMoved tests for disabled and selected again.
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    pushed_ = true;
    setHighlighted(true);
    sendActionsForControlEvents(kControlEventTouchDown);
    return true;
}

void ControlButton::onTouchMoved(Touch* touch) {
    // A button disabled or selected during a drag loses its highlight, and the move sends no
    // event.
    if (!isEnabled() || !pushed_ || isSelected()) {
        if (isHighlighted()) setHighlighted(false);
        return;
    }
    // The highlight flag remembers whether the finger was inside on the last move. Comparing it
    // with the present position tells the four cases apart: crossing inwards gives DragEnter, the
    // next move inside gives DragInside, crossing outwards gives DragExit, and further moves
    // outside give DragOutside.
    bool inside = isTouchInside(touch);
    if (inside && !isHighlighted()) {
        setHighlighted(true);
        sendActionsForControlEvents(kControlEventTouchDragEnter);
    } else if (inside && isHighlighted()) {
        sendActionsForControlEvents(kControlEventTouchDragInside);
    } else if (!inside && isHighlighted()) {
        setHighlighted(false);
        sendActionsForControlEvents(kControlEventTouchDragExit);
    } else {
        sendActionsForControlEvents(kControlEventTouchDragOutside);
    }
}

void ControlButton::onTouchEnded(Touch* touch) {
    // State is reset before the event goes out, so a handler that asks finds the button no longer
    // pushed or highlighted.
    pushed_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(isTouchInside(touch) ? kControlEventTouchUpInside
                                                     : kControlEventTouchUpOutside);
}

void ControlButton::onTouchCancelled(Touch* touch) {
    (void)touch;
    pushed_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(kControlEventTouchCancel);
}

// --- menu ---

Menu* Menu::create() {
    return createWithInit<Menu>(&Menu::init);
}

Menu* Menu::createWithArray(Array* items) {
    Menu* m = create();
    if (m && items) {
        // Elements that are not nodes are skipped; a null array gives an empty menu.
        for (Ref* r : *items)
            if (auto* n = dynamic_cast<Node*>(r)) m->addChild(n);
    }
    return m;
}

bool Menu::init() {
    Layer::init();
    ignoreAnchor_ = true;
    anchorPoint_ = Point(0.5f, 0.5f);
    Size win = Director::sharedDirector()->getWinSize();
    // Child coordinates count from this point, so a child at (0, 0) sits at the window's centre
    // when the menu is a direct child of an unshifted scene.
    setPosition(Point(win.width / 2, win.height / 2));
    return true;
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    // Starting at minus one padding cancels the extra one the loop adds, leaving gaps between
    // items only. Heights 40 and 20 with padding 10 give 70. The column then starts at y = 35, and
    // the items are centred at 15 and -25, the first child on top.
    float height = -padding;
    for (Node* c : children_) height += c->getContentSize().height * c->getScaleY() + padding;
    float y = height / 2;
    for (Node* c : children_) {
        float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(Point(0, y - h / 2));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    // Same sum along x, running left to right: widths 40 and 20 with padding 10 start at -35 and
    // are centred at -15 and 25. Positions are centres, so this expects children with a centred
    // anchor.
    float width = -padding;
    for (Node* c : children_) width += c->getContentSize().width * c->getScaleX() + padding;
    float x = -width / 2;
    for (Node* c : children_) {
        float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(Point(x + w / 2, 0));
        x += w + padding;
    }
}

void Menu::setColor(const Color3B& color) {
    Layer::setColor(color);
    for (Node* c : children_) c->setColor(color);
}

void Menu::setOpacity(std::uint8_t opacity) {
    Layer::setOpacity(opacity);
    for (Node* c : children_) c->setOpacity(opacity);
}

}  // namespace stage
