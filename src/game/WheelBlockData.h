#pragma once

#include <cstdint>
#include <string>

#include "base/Ref.h"
#include "game/ProtoSpinnerBlock.h"

// How a block's display text is drawn.
enum DataType : std::int32_t {
    DataTypeFrameName = 0,  // a sprite-frame name from the loaded sheets
    DataTypeText = 1,       // a text shown as a label
    DataTypeCacheFile = 2,  // a file name inside the writable cache directory
};

// One block as shown on the wheel strip.
class WheelBlockData : public stage::Ref {
public:
    static WheelBlockData* wheelBlockData();
    ~WheelBlockData() override;
    bool init() { return true; }

    virtual ProtoSpinnerBlock* getSpinnerBlock() const { return spinnerBlock_; }
    virtual void setSpinnerBlock(ProtoSpinnerBlock* block) {
        stage::assignRetained(spinnerBlock_, block);
    }
    virtual DataType getDataType() const { return dataType_; }
    virtual void setDataType(DataType type) { dataType_ = type; }
    virtual const std::string& getBlockDisplay() const { return blockDisplay_; }
    virtual void setBlockDisplay(const std::string& v) { blockDisplay_ = v; }
    virtual const std::string& getBgImgName() const { return bgImgName_; }
    virtual void setBgImgName(const std::string& v) { bgImgName_ = v; }

private:
    ProtoSpinnerBlock* spinnerBlock_ = nullptr;
    DataType dataType_ = DataTypeFrameName;
    std::string blockDisplay_;
    std::string bgImgName_;
};
