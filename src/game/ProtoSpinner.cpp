/*
 * Builds a wheel from a JSON object: its id, its round and the ids of its blocks. The block list
 * itself starts empty, so getHighestValue has nothing to work on until blocks have been added.
 */
#include "game/ProtoSpinner.h"

#include <new>

#include "base/Log.h"
#include "base/Value.h"

ProtoSpinner* ProtoSpinner::protoSpinner(const cwjson::Object& object) {
    auto* spinner = new (std::nothrow) ProtoSpinner();
    if (!spinner) return nullptr;
    // Reading the JSON can throw. The spinner is not yet in the autorelease pool at this point, so
    // it is deleted here exactly once before the error is passed on.
    try {
        spinner->initWithObject(object);
    } catch (...) {
        delete spinner;
        throw;
    }
    spinner->autorelease();
    return spinner;
}

ProtoSpinner::~ProtoSpinner() {
    stage::safeRelease(blockIDs_);
    stage::safeRelease(blocks_);
}

bool ProtoSpinner::initWithObject(const cwjson::Object& object) {
    protoID_ = stage::textToUInt(object.getString("proto_spinner_id").getValue().c_str());
    roundNum_ = stage::textToInt(object.getString("round").getValue().c_str());
    setBlocks(stage::Array::create());
    setBlockIDs(stage::Array::create());
    const cwjson::Array& ids = object.getValue("proto_spinner_block_ids").toArray();
    for (const cwjson::Value* v = ids.getFirstChild(); v; v = v->getNext()) {
        // Fractions name the block of their integer part. An id that is not a
        // number is a JSON error; one that fits no block id is skipped.
        std::uint32_t id = 0;
        if (!cwjson::tryToInteger(v->toNumber().getValue(), id)) {
            stage::log("ProtoSpinner: block id out of range in wheel %u, skipped", protoID_);
            continue;
        }
        blockIDs_->addObject(ProtoSpinnerBlockID::protoSpinnerBlockID(static_cast<int>(id)));
    }
    return true;
}

// The search starts at 0, so values of 300, 500 and -1 give 500, and a wheel with no positive
// value gives 0.
int ProtoSpinner::getHighestValue() const {
    int highest = 0;
    if (!blocks_) return 0;
    for (stage::Ref* r : *blocks_) {
        auto* block = dynamic_cast<ProtoSpinnerBlock*>(r);
        if (block && block->getValue() > highest) highest = block->getValue();
    }
    return highest;
}
