#pragma once

#include <cstdint>

#include "base/Array.h"
#include "base/Ref.h"
#include "game/ProtoSpinnerBlock.h"
#include "json/cwjson.h"

// One wheel: the round it serves and its blocks in order.
class ProtoSpinner : public stage::Ref {
public:
    // Throws cwjson::JsonError on a missing or mistyped member.
    static ProtoSpinner* protoSpinner(const cwjson::Object& object);
    ~ProtoSpinner() override;
    bool initWithObject(const cwjson::Object& object);

    virtual std::uint32_t getProtoID() const { return protoID_; }
    virtual void setProtoID(std::uint32_t id) { protoID_ = id; }
    virtual int getRoundNum() const { return roundNum_; }
    virtual void setRoundNum(int round) { roundNum_ = round; }
    // ProtoSpinnerBlockID, in the document's order.
    virtual stage::Array* getBlockIDs() const { return blockIDs_; }
    virtual void setBlockIDs(stage::Array* ids) { stage::assignRetained(blockIDs_, ids); }
    // ProtoSpinnerBlock, filled by linking.
    virtual stage::Array* getBlocks() const { return blocks_; }
    virtual void setBlocks(stage::Array* blocks) { stage::assignRetained(blocks_, blocks); }

    // The largest block value; 0 without blocks or when every value is below 1.
    int getHighestValue() const;

private:
    std::uint32_t protoID_ = 0;
    int roundNum_ = 0;
    stage::Array* blockIDs_ = nullptr;
    stage::Array* blocks_ = nullptr;
};
