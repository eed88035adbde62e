/*
 * Builds a table row whose background is a plain colour or a picture, and switches its tint with
 * the pressed state. Both factories end in one init, which stores the colour for both states and
 * hands a picture, if its frame exists, to addBGImage. The picture is a child that bgImg_ also
 * retains, so removeBGImage has to drop both holds.
 */
#include "ui/TableBlock.h"

#include "base/Log.h"
#include "core/Scale9Sprite.h"
#include "core/Sprite.h"
#include "ui/Create.h"

using namespace stage;

namespace {

// Other nodes can serve as a background too, but they keep their own colours when the row is
// pressed.
bool isTintable(Node* node) {
    return dynamic_cast<Sprite*>(node) || dynamic_cast<Scale9Sprite*>(node);
}

Color3B rgb(const Color4B& c) {
    return Color3B{c.r, c.g, c.b};
}

}  // namespace

TableBlock* TableBlock::blockWithReuseIdentifier(const std::string& id) {
    return createWithReuseIdentifierColorAndBG(id, Color4B{255, 255, 255, 0}, "");
}

TableBlock* TableBlock::createWithReuseIdentifierColorAndBG(const std::string& id,
                                                            const Color4B& color,
                                                            const std::string& bgFrame) {
    return createInitialised<TableBlock>(
        [&](TableBlock& b) { return b.initWithReuseIdentifierColorAndBG(id, color, bgFrame); });
}

TableBlock::~TableBlock() {
    safeRelease(bgImg_);
}

bool TableBlock::initWithReuseIdentifier(const std::string& id) {
    return initWithReuseIdentifierColorAndBG(id, Color4B{255, 255, 255, 255}, "");
}

bool TableBlock::initWithReuseIdentifierColorAndBG(const std::string& id, const Color4B& color,
                                                   const std::string& bgFrame) {
    if (!initWithColorAndId(color, id)) return false;
    // Both states start alike, so a press changes no colour until a different highlight colour is
    // set.
    bgColor_ = bgColorHighlighted_ = color;
    if (bgFrame.empty()) return true;
    Scale9Sprite* bg = nullptr;
    if (SpriteFrameCache::sharedSpriteFrameCache()->hasSpriteFrame(bgFrame))
        bg = Scale9Sprite::createWithSpriteFrameName(bgFrame);
    if (bg) {
        addBGImage(bg);
    } else {
        log("TableBlock: no frame \"%s\" for row \"%s\", shown without picture", bgFrame.c_str(),
            id.c_str());
    }
    return true;
}

// The alpha of the stored colours is dropped here: a press changes the tint and leaves the opacity
// alone.
void TableBlock::setIsHighlighted(bool on) {
    isHighlighted_ = on;
    Color3B c = rgb(on ? bgColorHighlighted_ : bgColor_);
    setColor(c);
    if (bgImg_ && isTintable(bgImg_)) bgImg_->setColor(c);
}

void TableBlock::addBGImage(Node* node) {
    removeBGImage();
    if (!node) return;
    addChild(node);
    setBgImg(node);
    // The layer's own fill turns invisible, so the picture alone carries the row's colour.
    setOpacity(0);
    if (isTintable(node)) node->setColor(rgb(bgColor_));
    if (auto* nine = dynamic_cast<Scale9Sprite*>(node)) nine->setPreferredSize(contentSize_);
    node->setContentSize(contentSize_);
    node->setAnchorPoint(Point(0, 0));
    node->setPosition(Point(0, 0));
}

void TableBlock::removeBGImage() {
    if (!bgImg_) return;
    bgImg_->removeFromParent();
    setBgImg(nullptr);
}
