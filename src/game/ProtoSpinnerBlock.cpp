/*
 * Turns one JSON object into a wheel block and builds the paths of the files its art is read from.
 * The parsing factory allocates, reads the members and only then autoreleases, so a caller gets a
 * fully parsed block or none. The words for type and colour go through two lookups that fall back
 * to a default instead of failing. Paths are joined anew at each call from the writable directory
 * and the stored name.
 */
#include "game/ProtoSpinnerBlock.h"

#include <new>

#include "base/FileUtils.h"
#include "base/Value.h"
#include "content/ContentPath.h"

ProtoSpinnerBlock* ProtoSpinnerBlock::protoSpinnerBlock() {
    return stage::createWithInit<ProtoSpinnerBlock>(&ProtoSpinnerBlock::init);
}

ProtoSpinnerBlock* ProtoSpinnerBlock::protoSpinnerBlock(const cwjson::Object& object) {
    auto* block = new (std::nothrow) ProtoSpinnerBlock();
    if (!block) return nullptr;
    try {
        block->initWithObject(object);
    } catch (...) {
        // The block is not in the autorelease pool yet, so this is its only owner; deleting it
        // after autorelease() would free it twice.
        delete block;
        throw;
    }
    block->autorelease();
    return block;
}

bool ProtoSpinnerBlock::initWithObject(const cwjson::Object& object) {
    // Id and value arrive as JSON strings, not numbers, hence the conversion from text.
    protoID_ = stage::textToUInt(object.getString("proto_spinner_block_id").getValue().c_str());
    value_ = stage::textToInt(object.getString("value").getValue().c_str());
    // Optional member: without it the colour stays SpinnerBlockColorNone, which the wheel draws
    // with the blue background.
    if (object.findValue("bg_color"))
        blockColor_ = blockColorByString(object.getString("bg_color").getValue());
    blockType_ = blockTypeByString(object.getString("type").getValue());
    // Relies on the type set just above; for other types the custom members are ignored even when
    // present.
    if (blockType_ == SpinnerBlockCustom) {
        const std::pair<const char*, std::string*> customs[] = {
            {"custom_text", &customText_},
            {"custom_spin_asset_fg", &customSpinAssetFG_},
            {"custom_spin_asset_bg", &customSpinAssetBG_},
            {"custom_atlas_image", &customAtlasImageName_},
            {"custom_atlas_map", &customAtlasMapName_},
        };
        for (const auto& c : customs) {
            // An absent member leaves its string empty. An empty art name later keeps the block
            // off the wheel.
            if (object.findValue(c.first)) *c.second = object.getString(c.first).getValue();
        }
    }
    return true;
}

SpinnerBlockType ProtoSpinnerBlock::blockTypeByString(const std::string& word) {
    if (word == "number") return SpinnerBlockNumber;
    if (word == "busted") return SpinnerBlockBusted;
    if (word == "losespin") return SpinnerBlockLoseSpin;
    if (word == "bonus") return SpinnerBlockBonus;
    // An unlisted word, for example "jackpot", makes a custom block rather than an error.
    return SpinnerBlockCustom;
}

SpinnerBlockColor ProtoSpinnerBlock::blockColorByString(const std::string& word) {
    if (word == "red") return SpinnerBlockColorRed;
    if (word == "orange") return SpinnerBlockColorOrange;
    if (word == "green") return SpinnerBlockColorGreen;
    if (word == "purple") return SpinnerBlockColorPurple;
    if (word == "violet") return SpinnerBlockColorViolet;
    if (word == "blue") return SpinnerBlockColorBlue;
    if (word == "black") return SpinnerBlockColorBlack;
    if (word == "white") return SpinnerBlockColorWhite;
    if (word == "lightblue") return SpinnerBlockColorLightBlue;
    return SpinnerBlockColorNone;
}

std::string ProtoSpinnerBlock::getFullPathForAtlasMap() const {
    return ContentPath::join(stage::FileUtils::sharedFileUtils()->getWritablePath(),
                             customAtlasMapName_);
}

std::string ProtoSpinnerBlock::getFullPathForAtlasImage() const {
    return ContentPath::join(stage::FileUtils::sharedFileUtils()->getWritablePath(),
                             customAtlasImageName_);
}

std::string ProtoSpinnerBlock::getFullPathForSpinAssetFG() const {
    return ContentPath::join(stage::FileUtils::sharedFileUtils()->getWritablePath(),
                             customSpinAssetFG_);
}

std::string ProtoSpinnerBlock::getFullPathForSpinAssetBG() const {
    return ContentPath::join(stage::FileUtils::sharedFileUtils()->getWritablePath(),
                             customSpinAssetBG_);
}

ProtoSpinnerBlockID* ProtoSpinnerBlockID::protoSpinnerBlockID(int id) {
    return stage::createWithInit<ProtoSpinnerBlockID>(&ProtoSpinnerBlockID::initWithID, id);
}
