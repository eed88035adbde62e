#pragma once

#include <string>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "content/ProtoGlobalManager.h"
#include "game/ProtoSpinner.h"
#include "game/ProtoSpinnerBlock.h"

// The wheels (host content type 2) and their blocks (type 3), linked.
class ProtoSpinnerManager : public ProtoBaseManager {
public:
    static ProtoSpinnerManager* sharedManager();
    ~ProtoSpinnerManager() override;

    bool init() override;
    // round number -> ProtoSpinner
    virtual stage::IntDictionary* getRoundToSpinnerMap() const { return roundToSpinnerMap_; }
    virtual void setRoundToSpinnerMap(stage::IntDictionary* map) {
        stage::assignRetained(roundToSpinnerMap_, map);
    }
    // Every ProtoSpinnerBlock, in document order.
    virtual stage::Array* getSpinnerBlocks() const { return spinnerBlocks_; }
    virtual void setSpinnerBlocks(stage::Array* blocks) {
        stage::assignRetained(spinnerBlocks_, blocks);
    }

    // The two documents have their own loaders below.
    void generateProtosWithJson(const std::string&) override {}
    void generateProtoSpinnersWithJson(const std::string& json);
    void generateProtoSpinnerBlocksWithJson(const std::string& json);
    // Refills every wheel's blocks from its ids; an id no block has is skipped
    // with a log line.
    void addBlocksToSpinners();
    ProtoSpinnerBlock* getSpinnerBlockById(std::uint32_t id) const;
    ProtoSpinner* getSpinnerByRound(int round) const;
    // 0 when the round has no wheel.
    int getHighestValueByRound(int round) const;

protected:
    ProtoSpinnerManager() = default;

private:
    stage::IntDictionary* roundToSpinnerMap_ = nullptr;
    stage::Array* spinnerBlocks_ = nullptr;
};
