/*
 * Fills the table rows of the store: prizes with their collected pictures, coin packs and gifts. A
 * row is made once for a reuse identifier and then filled through its setters, possibly many
 * times, so the setters clear or replace what an earlier item left behind. Text goes in by line
 * index and pictures, prices and arrows into the left, centre or right container; a setter that
 * changes what is drawn ends with postContentSizeUpdate() to lay the row out again. The StoreRows
 * helpers find the pictures and fall back to a placeholder or an empty node.
 */
#include "screens/StoreRows.h"

#include "base/FileUtils.h"
#include "base/Log.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/CategoryManager.h"
#include "content/CoinPackItemManager.h"
#include "content/ContentPath.h"
#include "content/GiftItemManager.h"
#include "content/PrizeManager.h"
#include "content/TextFormat.h"
#include "core/Director.h"
#include "core/Texture.h"
#include "screens/CategoryRows.h"
#include "ui/Create.h"
#include "ui/ReflectionImageNode.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"

using stage::Color3B;
using stage::Node;
using stage::Point;
using stage::Size;

using CategoryRows::containerStyle;
using CategoryRows::font;
using CategoryRows::shadowed;

namespace {

constexpr const char* kArrow = CategoryRows::kArrow;
// A prize row is created with this spacing; postContentSizeUpdate() then switches it to the
// tighter value below, which stays in force from the first fill on.
constexpr float kPrizeLineSpacing = -2;
constexpr float kPrizeLineSpacingLaidOut = -3;
constexpr float kNoLineSpacing = 0;
constexpr float kCoinSpacing = 8;
// The five prize pictures: a node at (-6, -10), pictures 42 apart.
const Point kPicturesAt(-6, -10);
// Picture i is at 15 + 42 * i, so the five are at 15, 57, 99, 141 and 183 within their node, and 6
// further left in the holder.
constexpr float kFirstPictureX = 15;
constexpr float kPictureStep = 42;
constexpr float kPictureY = -16;
constexpr const char* kWildcardText = "Use this prize to unlock any category";

// Knows two sizes only: below 15 gives the 14 point style, anything else the 16 point one. The
// styles are static so that the getTextFontStyle() overrides can return a reference to them.
const StyleType::FontStyle& boldBlack(float size) {
    static const StyleType::FontStyle bold14 = font(Styles::kBold, 14, Color3B{0, 0, 0});
    static const StyleType::FontStyle bold16 = font(Styles::kBold, 16, Color3B{0, 0, 0});
    return size < 15 ? bold14 : bold16;
}

// Fixes the style and the gap to the coin, so prize and gift rows show their prices alike.
Node* priceWithCoin(int cost) {
    return CategoryRows::priceWithCoin(
        cost, shadowed(boldBlack(16), Color3B{255, 255, 255}, Point(0, 1)), kCoinSpacing);
}

// Falls back to an empty node instead of null, so callers can put the result into a container
// without a test.
Node* arrow() {
    if (stage::Sprite* sprite = stage::Sprite::createWithSpriteFrameName(kArrow)) return sprite;
    return Node::create();
}

std::string localized(const std::string& key) {
    return TOVIBridgeCpp::getLocalizationOverrideFor(key);
}

// The category named by the prize's first category code, none without one.
Category* firstCategory(Prize* prize) {
    // Each gap on the way gives null: no prize, no code list, an empty list or an entry that isn't
    // a String. A code the manager can't resolve may do so too, so callers test the result.
    stage::Array* codes = prize ? prize->getCategoryCodes() : nullptr;
    if (!codes || codes->count() == 0) return nullptr;
    auto* code = dynamic_cast<stage::String*>(codes->objectAtIndex(0));
    return code ? CategoryManager::sharedManager()->getCategory(code->getString()) : nullptr;
}

// A missing prize or list counts as 0, so the test for exactly one category fails for it.
unsigned categoryCodeCount(Prize* prize) {
    stage::Array* codes = prize ? prize->getCategoryCodes() : nullptr;
    return codes ? static_cast<unsigned>(codes->count()) : 0;
}

}  // namespace

namespace StoreRows {

stage::Sprite* contentPicture(const std::string& name) {
    // The name is joined to the writable folder's path further down, so only a plain file name may
    // go on. An empty name just means no picture and isn't logged.
    if (!ContentPath::isPlainFileName(name)) {
        if (!name.empty()) stage::log("StoreRows: picture name \"%s\" refused", name.c_str());
        return nullptr;
    }
    // A loaded sprite frame wins over a file of the same name, which also saves the disk check.
    if (stage::SpriteFrameCache::sharedSpriteFrameCache()->hasSpriteFrame(name))
        return stage::Sprite::createWithSpriteFrameName(name);
    const std::string path =
        ContentPath::join(stage::FileUtils::sharedFileUtils()->getWritablePath(), name);
    if (!TOVIBridgeCpp::checkFileAvailable(path)) return nullptr;
    stage::Texture2D* texture = stage::TextureCache::sharedTextureCache()->addImage(path);
    if (!texture) {
        stage::log("StoreRows: cannot load the picture %s", path.c_str());
        return nullptr;
    }
    return stage::Sprite::createWithTexture(texture);
}

// Adds one place to the search in contentPicture(): a file on the normal resource search path. It
// comes after the sprite frames and before the writable folder. A name that isn't plain, or a file
// that doesn't load, falls through to contentPicture(), which does its own check and logging.
stage::Sprite* packIcon(const std::string& name) {
    if (ContentPath::isPlainFileName(name) &&
        !stage::SpriteFrameCache::sharedSpriteFrameCache()->hasSpriteFrame(name) &&
        stage::FileUtils::sharedFileUtils()->isFileExist(
            stage::FileUtils::sharedFileUtils()->fullPathForFilename(name))) {
        if (stage::Sprite* sprite = stage::Sprite::create(name)) return sprite;
    }
    return contentPicture(name);
}

// Gives a node in every case: the prize's own picture, else the placeholder, else an empty node.
// Only the prize's own picture is scaled; the placeholder is shown at its natural size.
Node* prizePicture(Prize* prize) {
    stage::String* name = prize ? prize->getAssetNameSmall() : nullptr;
    if (stage::Sprite* picture = name ? contentPicture(name->getString()) : nullptr) {
        picture->setScale(kPrizePictureScale);
        return picture;
    }
    if (stage::Sprite* placeholder = stage::Sprite::createWithSpriteFrameName(kPrizePlaceholder))
        return placeholder;
    stage::log("StoreRows: no frame %s", kPrizePlaceholder);
    return Node::create();
}

Node* onShadow(Node* node) {
    // The row's container places its objects by their box: this mirror image
    // fills its box, where a centred one would hang half out of the row.
    Node* shadow = HackedReflectionImageNode::createWithSpriteFrameName(kShadow);
    // Without the shadow frame the node itself is returned, so the picture still shows. A null
    // node is accepted as well and gives the bare shadow, or an empty node if both are missing.
    if (!shadow) return node ? node : Node::create();
    if (node) {
        const stage::Size box = shadow->getContentSize();
        // Child positions count from the lower left corner of the shadow's box, so half its size
        // is the middle: a box of 60 by 40 puts the node at (30, 20).
        node->setPosition(box.width / 2, box.height / 2);
        shadow->addChild(node, 1);
    }
    return shadow;
}

}  // namespace StoreRows

// --- prize rows ---

TableBlockPrize* TableBlockPrize::blockWithReuseIdentifier(const std::string& id) {
    return createInitialised<TableBlockPrize>(
        [&](TableBlockPrize& b) { return b.initWithReuseIdentifier(id); });
}

bool TableBlockPrize::initWithReuseIdentifier(const std::string& id) {
    if (!initWithReuseIdentifierAndStyle(id, CategoryRows::itemStyle())) return false;
    setVerticalTextPadding(kPrizeLineSpacing);
    return true;
}

std::string TableBlockPrize::getBGImageStringByCapType(int capType) const {
    switch (capType) {
        case StyleType::CapMiddle:
            return "lobby_item_lrg_mid.png";
        case StyleType::CapBottom:
            return "lobby_item_lrg_bottom.png";
        default:
            return "";
    }
}

StyleType::RelativeContainerStyle TableBlockPrize::getRelativeContainerStyle(int position) const {
    return containerStyle(Point(0.038f, 0.75f), 0, Point(0, 0.5f), Point(0.041f, 0.51f), 5,
                          position);
}

const StyleType::FontStyle& TableBlockPrize::getTextFontStyle(unsigned index) const {
    // Static because the method returns a reference; a plain local would be gone by the time the
    // caller reads it.
    static const StyleType::FontStyle subtitle = CategoryRows::subtitleStyle();
    if (index == 0) return boldBlack(14);
    if (index == 1) return subtitle;
    return fontStyle_;
}

void TableBlockPrize::postContentSizeUpdate() {
    TableBlockStyled::postContentSizeUpdate();
    // Laid out once more, a little tighter, at the row's real size.
    setVerticalTextPadding(kPrizeLineSpacingLaidOut);
    updateLayout();
}

// Writes the subtitle and rebuilds the row of pictures from the number of prizes held. The text at
// index 0 isn't touched here and has to be set separately.
void TableBlockPrize::setNumberAchieved(Prize* prize, int held, bool canUnlock) {
    prizeCode_ = prize ? prize->getCode() : std::string();
    Category* category = firstCategory(prize);
    const std::string name =
        category ? category->locFor(TOVIBridgeCpp::getCurrUILanguageID()) : std::string();
    // With five slots and 3 held, 2 are missing: the text asks for 2 more, pictures 0 to 2 are
    // shown in full and 3 and 4 darkened. The value is used only while held is below kSlots, so it
    // is at least 1 wherever it is shown.
    const int missing = kSlots - held;
    if (held < kSlots) {
        if (prize && prize->isWildCard()) {
            subtitle_ = kWildcardText;
        } else if (categoryCodeCount(prize) == 1 && category) {
            // The category is named only when the prize opens exactly one and that one was found.
            // The arguments go in as number, then name, and the localized text has to match that
            // order.
            subtitle_ =
                TextFormat::format(localized("CollectXMoreToUnlockCategoryName"), {missing, name});
        } else {
            // Several categories, or one that can't be found: the text gives the number alone.
            subtitle_ = TextFormat::format(localized("CollectXMoreToUnlockMore"), {missing});
        }
    } else {
        // The set is full. canUnlock decides between sending the player to the categories and
        // reporting the unlock as done.
        subtitle_ = TextFormat::format(
            localized(canUnlock ? "GoToCategoriesToUnlock" : "XUnlocked"), {name});
    }
    updateTextAtIndex(subtitle_, 1);

    Node* pictures = Node::create();
    pictures->setPosition(kPicturesAt);
    for (int i = 0; i < kSlots; ++i) {
        const Point at(kFirstPictureX + kPictureStep * static_cast<float>(i), kPictureY);
        if (Node* shadow = ReflectionImageNode::createWithSpriteFrameName(StoreRows::kShadow)) {
            shadow->setPosition(at);
            pictures->addChild(shadow, 0);
        }
        Node* picture = getSpriteForPrize(prize);
        picture->setPosition(at);
        if (i >= held) {
            // Tinting with black removes the picture's colours and leaves its outline, which the
            // lower opacity then fades.
            picture->setColor(Color3B{0, 0, 0});
            picture->setOpacity(kMissingOpacity);
        }
        // The slot number doubles as the tag, so a single picture can be looked up under the node
        // tagged kPicturesTag.
        pictures->addChild(picture, 1, i);
    }
    // The node's own box stays empty: the container places it by its position.
    Node* holder = Node::create();
    holder->addChild(pictures, 0, kPicturesTag);
    updateObjectInContainer(holder, StyleType::ContainerCentre);
    postContentSizeUpdate();
}

void TableBlockPrize::setBuyabilityAndCost(bool complete, int cost) {
    // Reset first, because a reused row may carry the state of another prize. After this method
    // price_ is 0 or more exactly when canBuy_ is true, and -1 otherwise.
    canBuy_ = false;
    complete_ = complete;
    price_ = -1;
    clearObjectsInContainer(StyleType::ContainerRight);
    // A complete prize shows its label and no price, whatever the cost. An incomplete one with a
    // negative cost matches neither branch and leaves the right side empty.
    if (complete) {
        StyleType::FontStyle style = shadowed(font(Styles::kNarrow, 14, Color3B{100, 100, 100}),
                                              Color3B{255, 255, 255}, Point(0, 1));
        if (StyledLabelTTF* label = StyledLabelTTF::labelWithString(localized("Complete"), style))
            updateObjectInContainerAtIndex(label, StyleType::ContainerRight, 0);
    } else if (cost >= 0) {
        // A cost of 0 still counts as a price, so such a row can be bought.
        canBuy_ = true;
        price_ = cost;
        updateObjectInContainerAtIndex(priceWithCoin(cost), StyleType::ContainerRight, 0);
        updateObjectInContainerAtIndex(arrow(), StyleType::ContainerRight, 1);
    }
    postContentSizeUpdate();
}

// --- coin pack rows ---

TableBlockCoinPack* TableBlockCoinPack::blockWithReuseIdentifier(const std::string& id) {
    return createInitialised<TableBlockCoinPack>(
        [&](TableBlockCoinPack& b) { return b.initWithReuseIdentifier(id); });
}

bool TableBlockCoinPack::initWithReuseIdentifier(const std::string& id) {
    StyleType::CellStyle style = CategoryRows::itemStyle();
    // Changed on a local copy, so prize and gift rows keep the highlight colour of the common item
    // style.
    style.highlightedColor = stage::Color4B{255, 255, 255, 255};
    if (!initWithReuseIdentifierAndStyle(id, style)) return false;
    setVerticalTextPadding(kNoLineSpacing);
    return true;
}

StyleType::RelativeContainerStyle TableBlockCoinPack::getRelativeContainerStyle(
    int position) const {
    return containerStyle(Point(0.03f, 0.5f), 6, Point(0, 0.5f), Point(0.18f, 0.5f), 5, position);
}

const StyleType::FontStyle& TableBlockCoinPack::getTextFontStyle(unsigned index) const {
    static const StyleType::FontStyle subtitle = CategoryRows::subtitleStyle();
    return index == 1 ? subtitle : boldBlack(16);
}

void TableBlockCoinPack::setCoinPackItem(CoinPackItem* pack) {
    pack_ = pack;
}

void TableBlockCoinPack::setCoinInfo(CoinPackItem* pack) {
    setCoinPackItem(pack);
    if (!pack) return;
    updateTextAtIndex(pack->getCoins(), 0);
    stage::Sprite* icon = StoreRows::packIcon(pack->getIcon());
    if (!icon) {
        // The host's icon is missing: the prize placeholder keeps the row's shape.
        icon = stage::Sprite::createWithSpriteFrameName(StoreRows::kPrizePlaceholder);
    } else if (stage::Director::sharedDirector()->getContentScaleFactor() <= 1) {
        // Evens out the icon's size between displays. At a scale factor of 2 an icon of 100 pixels
        // already measures 50 points; at 1 it measures 100 and is halved to the same 50. The
        // placeholder from the branch above isn't halved.
        icon->setScale(0.5f);
    }
    // The icon can still be null here if the placeholder frame is missing too; onShadow() then
    // gives the bare shadow.
    updateObjectInContainer(StoreRows::onShadow(icon), StyleType::ContainerLeft);
    // The price goes in at index 0 and the arrow at index 1, the same order as in the prize and
    // gift rows.
    clearObjectsInContainer(StyleType::ContainerRight);
    StyleType::FontStyle priceStyle = font(Styles::kBold, 18, Color3B{48, 170, 48});
    if (StyledLabelTTF* price = StyledLabelTTF::labelWithString(pack->getPrice(), priceStyle))
        updateObjectInContainerAtIndex(price, StyleType::ContainerRight, 0);
    updateObjectInContainerAtIndex(arrow(), StyleType::ContainerRight, 1);
    postContentSizeUpdate();
}

// --- gift rows ---

TableBlockGifting* TableBlockGifting::blockWithReuseIdentifier(const std::string& id) {
    return createInitialised<TableBlockGifting>(
        [&](TableBlockGifting& b) { return b.initWithReuseIdentifier(id); });
}

bool TableBlockGifting::initWithReuseIdentifier(const std::string& id) {
    if (!initWithReuseIdentifierAndStyle(id, CategoryRows::itemStyle())) return false;
    setVerticalTextPadding(kNoLineSpacing);
    return true;
}

std::string TableBlockGifting::getBGImageStringByCapType(int capType) const {
    switch (capType) {
        case StyleType::CapMiddle:
            return "lobby_item_gift_mid.png";
        case StyleType::CapBottom:
            return "lobby_item_gift_bottom.png";
        default:
            return "";
    }
}

StyleType::RelativeContainerStyle TableBlockGifting::getRelativeContainerStyle(int position) const {
    return containerStyle(Point(0.03f, 0.5f), 6, Point(0, 0.5f), Point(0.037f, 0.8f), 5, position);
}

const StyleType::FontStyle& TableBlockGifting::getTextFontStyle(unsigned index) const {
    static const StyleType::FontStyle subtitle = CategoryRows::subtitleStyle();
    if (index == 0) return boldBlack(14);
    if (index == 1) return subtitle;
    return fontStyle_;
}

void TableBlockGifting::setGiftItem(GiftItem* gift) {
    gift_ = gift;
}

void TableBlockGifting::setInfo(const std::string& name, const std::string& categoryName,
                                Prize* prize) {
    if (!prize) {
        // A reused row would keep the last gift's name and picture.
        subtitle_.clear();
        updateTextAtIndex("", 0);
        updateTextAtIndex("", 1);
        // Only the picture side is cleared. The price and arrow on the right belong to
        // setCompleteAndCost() and stay as they are.
        clearObjectsInContainer(StyleType::ContainerLeft);
        postContentSizeUpdate();
        return;
    }
    // The localized phrase is built around a category name, so without one the line gets a single
    // blank instead of a phrase with a gap in it.
    subtitle_ = categoryName.empty()
                    ? std::string(" ")
                    : TextFormat::format(localized("GiftingUnlocks"), {categoryName});
    updateTextAtIndex(name, 0);
    updateTextAtIndex(subtitle_, 1);
    updateObjectInContainer(StoreRows::onShadow(getSpriteForPrize(prize)),
                            StyleType::ContainerLeft);
    postContentSizeUpdate();
}

// The first argument isn't read: a gift row shows its price and arrow whether or not the set is
// complete, where a prize row would switch to the Complete label.
void TableBlockGifting::setCompleteAndCost(bool, int cost) {
    clearObjectsInContainer(StyleType::ContainerRight);
    updateObjectInContainerAtIndex(priceWithCoin(cost), StyleType::ContainerRight, 0);
    updateObjectInContainerAtIndex(arrow(), StyleType::ContainerRight, 1);
    postContentSizeUpdate();
}
