/*
 * Keeps a prompt and a row of tiles in step with the letters picked. init lays down blank tiles
 * with consecutive tags, and updateMessageWithLetter may rewrite the prompt and then swaps the
 * blank at nodePosition_ for a lettered tile under the same tag. filledLetters walks those tags
 * and reads the labels back, so the tiles themselves are the record of the picks.
 */
#include "screen/CustomSelectLayer.h"

#include "base/Log.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/TextFormat.h"
#include "core/Sprite.h"
#include "screen/ScreenArt.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"

namespace {

constexpr int kLetterTag = 1;
constexpr std::uint8_t kShadowOpacity = 102;

std::string localized(const std::string& key) {
    return TOVIBridgeCpp::getLocalizationOverrideFor(key);
}

// The kind word for `count` letters of the type; empty for another type.
std::string kindWord(int letterType, int count) {
    // Only a count of exactly 1 takes the singular key.
    switch (letterType) {
        case LetterTypeConsonant:
            return localized(count == 1 ? "Consonant" : "Consonants");
        case LetterTypeVowel:
            return localized(count == 1 ? "Vowel" : "Vowels");
        default:
            return std::string();
    }
}

}  // namespace

CustomSelectLayer* CustomSelectLayer::node() {
    return stage::createWithInit<CustomSelectLayer>(&CustomSelectLayer::init);
}

CustomSelectLayer::~CustomSelectLayer() {
    // message_ holds a reference of its own besides the one the layer has on its child, so it is
    // given up separately.
    stage::safeRelease(message_);
}

void CustomSelectLayer::setMessage(StyledLabelTTF* label) {
    stage::assignRetained(message_, label);
}

bool CustomSelectLayer::init() {
    if (!stage::Layer::init()) return false;
    setAnchorPoint(stage::Point(0.5f, 0.5f));
    addChild(ScreenArt::mirrorImage("ugc_subheader_bg_02.png"), 0);
    StyledLabelTTF* label =
        StyledLabelTTF::labelWithString("", Styles::fontStyle(StyleRole::PickBanner));
    if (!label) return false;
    // Anchored at its left edge, so prompts of different lengths all start at x -148.
    label->setAnchorPoint(stage::Point(0, 0.5f));
    label->setPosition(-148, -16);
    addChild(label, 1);
    setMessage(label);
    for (int i = 0; i < kTiles; ++i) {
        stage::Sprite* tile = ScreenArt::sprite("tile_blank.png");
        // The centres run from -48 to -48 + 31 * 6 = 138, under tags 10 to 16.
        tile->setPosition(kFirstTileX + kTilePitch * static_cast<float>(i), 0);
        addChild(tile, 1, kFirstTileTag + i);
    }
    nodePosition_ = 0;
    lockMessage_ = false;
    return true;
}

void CustomSelectLayer::setMessageText(const std::string& text) {
    if (message_) message_->setString(ScreenArt::validUtf8(text));
}

void CustomSelectLayer::updateMessageWithLetter(const std::string& letter, int letterType,
                                                int count) {
    // The lock guards only the text: a positive count shows a hidden prompt again even while
    // locked. An empty letter stops after this part, leaving the tiles as they are.
    if (count > 0) {
        if (message_) message_->setVisible(true);
        // A host text used as a format: filled, never run as one.
        if (!lockMessage_)
            setMessageText(TextFormat::format(localized("PickXLetters"),
                                              {count, kindWord(letterType, count)}));
    } else if (!lockMessage_) {
        setMessageText(localized("SolvePuzzle"));
    }
    if (letter.empty()) return;
    // setNodePosition accepts any number, so both ends are checked before it becomes a tag.
    if (nodePosition_ < 0 || nodePosition_ >= kTiles) {
        // A peer's move may hold any number of picks; the banner shows seven.
        stage::log("CustomSelectLayer: no tile left for pick %d", nodePosition_ + 1);
        return;
    }
    // For the third pick nodePosition_ is 2, giving tag 12 and x 31 * 2 - 48 = 14.
    const int tag = kFirstTileTag + nodePosition_;
    if (stage::Node* blank = getChildByTag(tag)) removeChild(blank, true);
    stage::Node* tile = ScreenArt::mirrorImage("tile_yellow.png");
    if (StyledLabelTTF* shown = StyledLabelTTF::labelWithString(
            ScreenArt::firstCharacter(letter), Styles::fontStyle(StyleRole::PickTile))) {
        if (TextShadow* shadow = shown->getTextShadow()) shadow->setOpacity(kShadowOpacity);
        shown->setPosition(0, -2);
        tile->addChild(shown, 1, kLetterTag);
    }
    tile->setPosition(kTilePitch * static_cast<float>(nodePosition_) + kFirstTileX, 0);
    addChild(tile, 1, tag);
    // Advances even if no label could be made; that tile stays without a letter and filledLetters
    // skips it.
    ++nodePosition_;
}

std::string CustomSelectLayer::filledLetters() const {
    std::string letters;
    // The second bound matters because nodePosition_ can be set from outside to more than the
    // number of tiles.
    for (int i = 0; i < nodePosition_ && i < kTiles; ++i) {
        stage::Node* tile = getChildByTag(kFirstTileTag + i);
        auto* label =
            tile ? dynamic_cast<StyledLabelTTF*>(tile->getChildByTag(kLetterTag)) : nullptr;
        if (label) letters += label->getString();
    }
    return letters;
}
