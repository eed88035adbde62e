/*
 * Builds three small text nodes: a message with an optional title, a coin amount that can play a
 * grow-and-fade animation, and a hint on a mirrored background. Each creates its labels in its
 * init, keeps a reference besides the child link, and releases it in its destructor. The
 * bitmap-font labels adapt to the display's content scale, and long titles and hints are shrunk to
 * a maximum width.
 */
#include "screen/MessageNode.h"

#include <cmath>

#include "bridge/TOVIBridgeCpp.h"
#include "core/Action.h"
#include "core/Director.h"
#include "screen/ScreenArt.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"

namespace {
const char* kSmallFont = "bitmapfont_pusab_40.fnt";
const char* kBigFont = "bitmapfont_pusab_112.fnt";

float contentScale() {
    return stage::Director::sharedDirector()->getContentScaleFactor();
}

std::string locText(const std::string& key) {
    // An empty key means no text, so the host is not asked for a translation.
    if (key.empty()) return std::string();
    return ScreenArt::validUtf8(TOVIBridgeCpp::getLocalizationOverrideFor(key));
}
}  // namespace

// --- MessageNode ---

MessageNode* MessageNode::nodeWithLocString(const std::string& textKey,
                                            const std::string& titleKey) {
    return stage::createWithInit<MessageNode>(&MessageNode::initWithLocString, textKey, titleKey);
}

MessageNode::~MessageNode() {
    stage::safeRelease(textLabel_);
    stage::safeRelease(titleLabel_);
}

bool MessageNode::initWithLocString(const std::string& textKey, const std::string& titleKey) {
    if (!stage::Node::init()) return false;
    // The fonts are drawn for content scale 2: halved on a scale-1 display.
    const float base = contentScale() == 1.0f ? 0.5f : 1.0f;
    // A label that cannot be made is left out and the init still succeeds, so textLabel_ may be
    // null.
    if (stage::LabelBMFont* text = stage::LabelBMFont::create(locText(textKey), kSmallFont)) {
        text->setPosition(0, 18);
        if (contentScale() == 1.0f) text->setScale(0.5f);
        addChild(text);
        setTextLabel(text);
    }
    if (!titleKey.empty()) {
        if (stage::LabelBMFont* title = stage::LabelBMFont::create(locText(titleKey), kBigFont)) {
            title->setPosition(0, -18);
            float scale = base;
            const float width = title->getContentSize().width;
            // The content size ignores the label's own scale, hence the product. A title that is
            // twice the limit at scale 1 gets 0.5 and fits exactly.
            if (width > 0 && scale * width > kMaxTitleWidth) scale = kMaxTitleWidth / width;
            title->setScale(scale);
            addChild(title);
            setTitleLabel(title);
        }
    }
    return true;
}

// --- RewardNode ---

const stage::Color3B RewardNode::kColour{119, 247, 0};

RewardNode* RewardNode::nodeWithAmount(int amount) {
    return stage::createWithInit<RewardNode>(&RewardNode::initWithAmount, amount);
}

RewardNode::~RewardNode() {
    stage::safeRelease(label_);
}

bool RewardNode::initWithAmount(int amount) {
    if (!stage::Node::init()) return false;
    stage::LabelBMFont* label = stage::LabelBMFont::create(std::to_string(amount), kSmallFont);
    if (!label) return false;
    label->setColor(kColour);
    if (contentScale() == 1.0f) label->setScale(0.5f);
    addChild(label);
    setLabel(label);
    return true;
}

// Needs label_, which a successful init guarantees. The label animates while the node itself times
// the call-back.
void RewardNode::animateWithCallback(std::function<void(RewardNode*)> done) {
    label_->setScale(0);
    label_->setOpacity(125);
    // Whole steps of the content scale: 0.7 at 1, 1.4 at 2. The later ScaleBy multiplies that by
    // 1.1, so 1.4 ends at 1.54.
    const float grown = 0.7f * std::floor(contentScale());
    label_->runAction(stage::Spawn::create(
        stage::Sequence::create(stage::FadeTo::create(0.5f, 255), stage::FadeTo::create(1.0f, 105)),
        stage::Sequence::create(stage::ScaleTo::create(0.5f, grown),
                                stage::ScaleBy::create(1.0f, 1.1f))));
    // The delay equals the label's 0.5 + 1.0 s, so the call-back comes as the animation ends.
    runAction(stage::Sequence::create(stage::DelayTime::create(1.5f),
                                      stage::CallFunc::create([this, done] {
                                          // The call-back may remove the node.
                                          stage::RefPtr<RewardNode> keep(this);
                                          if (done) done(this);
                                      })));
}

// --- HintNode ---

HintNode* HintNode::node() {
    return stage::createWithInit<HintNode>(&HintNode::init);
}

HintNode::~HintNode() {
    stage::safeRelease(hintBackground_);
    stage::safeRelease(hintLabel_);
}

bool HintNode::init() {
    if (!stage::Node::init()) return false;
    stage::assignRetained(hintBackground_, ScreenArt::mirrorImage("hint_bg.png"));
    addChild(hintBackground_, 1);
    stage::assignRetained(hintLabel_,
                          StyledLabelTTF::labelWithString("", Styles::fontStyle(StyleRole::Hint)));
    // The background is already retained by now; the destructor releases it when the init fails
    // here.
    if (!hintLabel_) return false;
    addChild(hintLabel_, 5);
    setContentSize(hintBackground_->getContentSize());
    return true;
}

void HintNode::setString(const std::string& text) {
    hintLabel_->setString(ScreenArt::validUtf8(text));
    const float width = hintLabel_->getContentSize().width;
    // Set on every call, so a short text after a long one returns to full size.
    hintLabel_->setScale(width > kMaxLabelWidth ? kMaxLabelWidth / width : 1.0f);
}
