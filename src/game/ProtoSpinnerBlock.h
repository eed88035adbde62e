#pragma once

#include <cstdint>
#include <string>

#include "base/Ref.h"
#include "json/cwjson.h"

enum SpinnerBlockType : std::int32_t {
    SpinnerBlockNumber = 0,
    SpinnerBlockBusted = 1,
    SpinnerBlockLoseSpin = 2,
    SpinnerBlockCustom = 3,
    SpinnerBlockBonus = 4,
};

// Note the order: blue comes after green, and purple and violet follow it.
enum SpinnerBlockColor : std::int32_t {
    SpinnerBlockColorNone = 0,
    SpinnerBlockColorRed = 1,
    SpinnerBlockColorOrange = 2,
    SpinnerBlockColorGreen = 3,
    SpinnerBlockColorBlue = 4,
    SpinnerBlockColorPurple = 5,
    SpinnerBlockColorViolet = 6,
    SpinnerBlockColorBlack = 7,
    SpinnerBlockColorWhite = 8,
    SpinnerBlockColorLightBlue = 9,
};

// One wheel block as the host's block document describes it.
class ProtoSpinnerBlock : public stage::Ref {
public:
    // An empty block: id 0, all texts empty.
    static ProtoSpinnerBlock* protoSpinnerBlock();
    // Parsed from one element of the block document; throws cwjson::JsonError
    // on a missing or mistyped member (the loader catches it).
    static ProtoSpinnerBlock* protoSpinnerBlock(const cwjson::Object& object);
    bool init() { return true; }
    bool initWithObject(const cwjson::Object& object);

    virtual std::uint32_t getProtoID() const { return protoID_; }
    virtual void setProtoID(std::uint32_t id) { protoID_ = id; }
    virtual SpinnerBlockType getBlockType() const { return blockType_; }
    virtual void setBlockType(SpinnerBlockType type) { blockType_ = type; }
    virtual SpinnerBlockColor getBlockColor() const { return blockColor_; }
    virtual void setBlockColor(SpinnerBlockColor color) { blockColor_ = color; }
    virtual int getValue() const { return value_; }
    virtual void setValue(int value) { value_ = value; }
    virtual const std::string& getCustomText() const { return customText_; }
    virtual void setCustomText(const std::string& v) { customText_ = v; }
    virtual const std::string& getCustomSpinAssetFG() const { return customSpinAssetFG_; }
    virtual void setCustomSpinAssetFG(const std::string& v) { customSpinAssetFG_ = v; }
    virtual const std::string& getCustomSpinAssetBG() const { return customSpinAssetBG_; }
    virtual void setCustomSpinAssetBG(const std::string& v) { customSpinAssetBG_ = v; }
    virtual const std::string& getCustomAtlasImageName() const { return customAtlasImageName_; }
    virtual void setCustomAtlasImageName(const std::string& v) { customAtlasImageName_ = v; }
    virtual const std::string& getCustomAtlasMapName() const { return customAtlasMapName_; }
    virtual void setCustomAtlasMapName(const std::string& v) { customAtlasMapName_ = v; }

    bool isCustom() const { return blockType_ == SpinnerBlockCustom; }
    bool isBonus() const { return blockType_ == SpinnerBlockBonus; }
    // The writable cache directory joined with the atlas file name; empty when
    // the name is not a plain file name (the art then counts as unavailable).
    std::string getFullPathForAtlasMap() const;
    std::string getFullPathForAtlasImage() const;
    // The same for the custom block's foreground and background pictures.
    std::string getFullPathForSpinAssetFG() const;
    std::string getFullPathForSpinAssetBG() const;

    static SpinnerBlockType blockTypeByString(const std::string& word);
    static SpinnerBlockColor blockColorByString(const std::string& word);

private:
    std::uint32_t protoID_ = 0;
    SpinnerBlockType blockType_ = SpinnerBlockNumber;
    SpinnerBlockColor blockColor_ = SpinnerBlockColorNone;
    int value_ = 0;
    std::string customText_;
    std::string customSpinAssetFG_;
    std::string customSpinAssetBG_;
    std::string customAtlasImageName_;
    std::string customAtlasMapName_;
};

// A boxed block id, so that ids can live in an engine array.
class ProtoSpinnerBlockID : public stage::Ref {
public:
    static ProtoSpinnerBlockID* protoSpinnerBlockID(int id);
    bool initWithID(int id) {
        blockID_ = static_cast<std::uint32_t>(id);
        return true;
    }
    virtual std::uint32_t getBlockID() const { return blockID_; }
    virtual void setBlockID(std::uint32_t id) { blockID_ = id; }

private:
    std::uint32_t blockID_ = 0;
};
