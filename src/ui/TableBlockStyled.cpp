/*
 * Lays a table row out as three containers, each a horizontal run of objects, with a column of
 * text lines inside one of them. postInit builds the containers, and must have run before text or
 * objects are set. Every change of text or objects lays out the part it touches, while a change of
 * size goes through postContentSizeUpdate and lays out everything. Subclasses steer this through
 * virtual getters for the text's container, the line fonts and the container placement. The plain
 * row at the end only swaps in its own style and centres its text.
 */
#include "ui/TableBlockStyled.h"

#include "base/Log.h"
#include "core/Director.h"
#include "core/Scale9Sprite.h"
#include "core/Sprite.h"
#include "ui/Create.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"

using namespace stage;

namespace {

bool hasFrame(const std::string& name) {
    return !name.empty() && SpriteFrameCache::sharedSpriteFrameCache()->hasSpriteFrame(name);
}

}  // namespace

TableBlockStyled* TableBlockStyled::createWithReuseIdentifierAndStyle(
    const std::string& id, const StyleType::CellStyle& style) {
    return createInitialised<TableBlockStyled>(
        [&](TableBlockStyled& b) { return b.initWithReuseIdentifierAndStyle(id, style); });
}

TableBlockStyled::~TableBlockStyled() {
    // Objects and containers carry a reference of the row's own besides the one their parent
    // holds. The text lines have none: they belong to the text column and go with it.
    for (auto& objects : objects_)
        for (Node* n : objects) n->release();
    for (RelativeMenuContainer*& c : containers_) safeRelease(c);
    safeRelease(textContainer_);
}

bool TableBlockStyled::initWithReuseIdentifierAndStyle(const std::string& id,
                                                       const StyleType::CellStyle& style) {
    cellStyle_ = style;
    if (!initWithReuseIdentifierColorAndBG(id, style.bgColor, style.bgImageName)) return false;
    postInit(style);
    verticalTextPadding_ = kDefaultTextPadding;
    return true;
}

// Can run again on a finished row: it drops the old lines, containers and objects and starts with
// empty ones. The size comes last, because the layout that may follow it needs the new containers.
void TableBlockStyled::postInit(const StyleType::CellStyle& style) {
    bgColorHighlighted_ = style.highlightedColor;
    // The line pointers are not retained, so the list is emptied before the column that owns the
    // lines is replaced.
    textArray_.clear();
    assignRetained(textContainer_, RelativeMenuContainer::create());
    for (std::size_t i = 0; i < containers_.size(); ++i) {
        if (containers_[i]) containers_[i]->removeFromParent();
        assignRetained(containers_[i], RelativeMenuContainer::create());
        addChild(containers_[i], kContainerZ);
        for (Node* n : objects_[i]) n->release();
        objects_[i].clear();
    }
    int textAt = getTextContainerPosition();
    // With a position of -1 the column gets no parent; it is still kept alive by the row's
    // reference.
    if (validPosition(textAt)) containers_[slot(textAt)]->addChild(textContainer_);
    fontStyle_ = Styles::fontStyle(StyleRole::DefaultText);
    updateLayout();
    setContentSize(style.defaultSize());
}

std::string TableBlockStyled::getBGImageStringByCapType(int capType) const {
    switch (capType) {
        case StyleType::CapMiddle:
            return kMidPicture;
        case StyleType::CapBottom:
            return kBottomPicture;
        default:
            return "";
    }
}

// The old shadow goes first, whatever the new type is, so repeated calls never stack shadows and a
// row that stops being the bottom one loses its own.
void TableBlockStyled::setCapType(int capType) {
    capType_ = capType;
    if (Node* shadow = getChildByTag(kCapShadowTag)) shadow->removeFromParent();
    const std::string picture = getBGImageStringByCapType(capType);
    if (picture.empty()) {
        removeBGImage();
    } else if (hasFrame(picture)) {
        addBGImage(Scale9Sprite::createWithSpriteFrameName(picture));
    } else {
        log("TableBlockStyled: no frame \"%s\" for cap %d", picture.c_str(), capType);
        removeBGImage();
    }
    if (capType == StyleType::CapBottom && hasFrame(kBottomShadow)) {
        Sprite* shadow = Sprite::createWithSpriteFrameName(kBottomShadow);
        shadow->setAnchorPoint(Point(0, 0));
        // Four units below the row's lower edge and behind its content, so the shadow shows under
        // the row.
        shadow->setPosition(Point(0, -4));
        addChild(shadow, -1, kCapShadowTag);
    }
}

// The result is a reference, so an invalid position needs an empty list that outlives the call.
const std::vector<Node*>& TableBlockStyled::getRelativeContainersObjectsArray(int position) const {
    static const std::vector<Node*> none;
    return validPosition(position) ? objects_[slot(position)] : none;
}

// Positions are fractions of the row's size. In a row 200 wide and 50 high the left container has
// its left edge at x = 8, the right one its right edge at x = 194, and both are centred on y = 25.
// Any value other than left or centre gets the right-hand placement.
StyleType::RelativeContainerStyle TableBlockStyled::getRelativeContainerStyle(int position) const {
    StyleType::RelativeContainerStyle style;
    style.spacing = 5;
    switch (position) {
        case StyleType::ContainerLeft:
            style.anchor = Point(0, 0.5f);
            style.position = Point(0.04f, 0.5f);
            break;
        case StyleType::ContainerCentre:
            style.anchor = Point(0.5f, 0.5f);
            style.position = Point(0.5f, 0.5f);
            break;
        default:
            style.anchor = Point(1, 0.5f);
            style.position = Point(0.97f, 0.5f);
            break;
    }
    return style;
}

const StyleType::FontStyle& TableBlockStyled::getTextFontStyle(unsigned index) const {
    (void)index;
    return fontStyle_;
}

void TableBlockStyled::layOutTextColumn(float spacing) {
    std::vector<Node*> lines(textArray_.begin(), textArray_.end());
    textContainer_->layOutInColumn(lines, spacing);
}

void TableBlockStyled::layOutContainer(int position) {
    RelativeMenuContainer* container = containers_[slot(position)];
    // Works on a copy: the text column joins the run after the objects but must not enter
    // objects_, where clearing the container would release it as if it were an object.
    std::vector<Node*> items = objects_[slot(position)];
    if (getTextContainerPosition() == position) items.push_back(textContainer_);
    const StyleType::RelativeContainerStyle style = getRelativeContainerStyle(position);
    container->layOutInRow(items, style.spacing);
    container->setAnchorPoint(style.anchor);
    container->setPosition(
        Point(style.position.x * contentSize_.width, style.position.y * contentSize_.height));
}

void TableBlockStyled::updateLayout() {
    if (!textContainer_) return;  // before postInit
    // The column comes first, since its container needs the column's final size to place it in the
    // row.
    layOutTextColumn(verticalTextPadding_);
    for (int i = 0; i < StyleType::kContainerCount; ++i) layOutContainer(i);
}

std::vector<Node*> TableBlockStyled::getAllContainers() const {
    std::vector<Node*> all(containers_.begin(), containers_.end());
    all.push_back(textContainer_);
    return all;
}

// The picture does not follow the row by itself, so it is stretched to the new size before the
// contents are placed again.
void TableBlockStyled::postContentSizeUpdate() {
    if (bgImg_) {
        if (auto* nine = dynamic_cast<Scale9Sprite*>(bgImg_)) nine->setPreferredSize(contentSize_);
        bgImg_->setContentSize(contentSize_);
        bgImg_->setAnchorPoint(Point(0, 0));
        bgImg_->setPosition(Point(0, 0));
    }
    updateLayout();
}

// Lines are made in order: an index below the count changes a line, an index equal to it adds one,
// and a higher one is refused so that the list has no gaps. A new line takes its font from
// getTextFontStyle; an existing one keeps the font it was made with.
void TableBlockStyled::updateTextAtIndex(const std::string& text, unsigned index, float maxWidth) {
    if (!textContainer_) return;
    StyledLabelTTF* label = nullptr;
    if (index < textArray_.size()) {
        label = textArray_[index];
        if (label->getString() != text) label->setString(text);
    } else if (index == textArray_.size()) {
        label = StyledLabelTTF::labelWithString(text, getTextFontStyle(index));
        if (!label) {
            log("TableBlockStyled: line %u could not be made", index);
            return;
        }
        Node* holder = textContainer_->getParent();
        // Takes the anchor of the container, so lines in the left container hang from their left
        // edge and centred ones from their middle.
        label->setAnchorPoint(holder ? holder->getAnchorPoint() : Point(0.5f, 0.5f));
        textContainer_->addChild(label);
        textArray_.push_back(label);
    } else {
        log("TableBlockStyled: line %u set before line %u", index,
            static_cast<unsigned>(textArray_.size()));
        return;
    }
    float scale = 1;
    const float width = label->getContentSize().width;
    if (maxWidth > 0 && width > maxWidth) scale = maxWidth / width;
    label->setScale(scale);

    // The row's own line spacing, as every later layout uses it: with none the
    // lines would sit closer until the next resize and a grown row would still
    // be too short for its spaced lines.
    layOutTextColumn(verticalTextPadding_);
    const float linesHeight = textContainer_->getContentSize().height;
    if (linesHeight > contentSize_.height) {
        setContentSize(Size(contentSize_.width, linesHeight + cellStyle_.defaultSize().height / 2));
    } else if (validPosition(getTextContainerPosition())) {
        // The column changed size: its container places it again.
        layOutContainer(getTextContainerPosition());
    }
}

StyledLabelTTF* TableBlockStyled::getTextLabelAtIndex(unsigned index) const {
    return index < textArray_.size() ? textArray_[index] : nullptr;
}

// An index past the end appends: index 7 in a container of two objects lands at index 2. A null
// node or an invalid position changes nothing.
void TableBlockStyled::updateObjectInContainerAtIndex(Node* node, int position, unsigned index) {
    if (!node || !validPosition(position)) return;
    std::vector<Node*>& objects = objects_[slot(position)];
    // Retained before it leaves its old parent, which may hold the last reference. The same retain
    // is the one objects_ keeps until the node is replaced or cleared.
    node->retain();
    if (node->getParent()) node->removeFromParent();
    if (index < objects.size()) {
        objects[index]->removeFromParent();
        objects[index]->release();
        objects[index] = node;
    } else {
        objects.push_back(node);
    }
    containers_[slot(position)]->addChild(node);
    layOutContainer(position);
}

// A null node leaves the container empty, since the clearing has already happened when the update
// ignores it.
void TableBlockStyled::updateObjectInContainer(Node* node, int position) {
    if (!validPosition(position)) return;
    clearObjectsInContainer(position);
    updateObjectInContainerAtIndex(node, position, 0);
}

void TableBlockStyled::clearObjectsInContainer(int position) {
    if (!validPosition(position)) return;
    for (Node* n : objects_[slot(position)]) {
        n->removeFromParent();
        n->release();
    }
    objects_[slot(position)].clear();
    // Still needed with no objects left, because the text column may remain in this container and
    // has to move up.
    layOutContainer(position);
}

Node* TableBlockStyled::getObjectInContainerAtIndex(int position, unsigned index) const {
    if (!validPosition(position) || index >= objects_[slot(position)].size()) return nullptr;
    return objects_[slot(position)][index];
}

// --- the plain row ---

StyleType::CellStyle TableBlockSimple::plainStyle() {
    StyleType::CellStyle style;
    // Invisible at rest because of the zero alpha.
    style.bgColor = Color4B{255, 255, 255, 0};
    style.highlightedColor = Color4B{141, 141, 141, 255};
    style.styleType = StyleType::StyleTypeStandard;
    return style;
}

TableBlockSimple* TableBlockSimple::blockWithReuseIdentifier(const std::string& id) {
    return createInitialised<TableBlockSimple>(
        [&](TableBlockSimple& b) { return b.initWithReuseIdentifier(id); });
}

// Replaces the opaque white start of the base row with the plain style. The styled init calls the
// colour and picture init directly, so this override is not entered again.
bool TableBlockSimple::initWithReuseIdentifier(const std::string& id) {
    return initWithReuseIdentifierAndStyle(id, plainStyle());
}
