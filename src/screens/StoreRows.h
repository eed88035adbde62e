#pragma once

#include <string>

#include "core/Sprite.h"
#include "ui/TableBlockStyled.h"

class CoinPackItem;
class GiftItem;
class Prize;

// Pictures and rows of the store's lists: prizes, coin packs, gifts.
namespace StoreRows {

constexpr const char* kPrizePlaceholder = "prize_item_temp_sm.png";
constexpr const char* kShadow = "gifting_item_single_bg_shadow.png";
// Small prize pictures are drawn at half size.
constexpr float kPrizePictureScale = 0.5f;

// A picture named by content: a sprite frame of that name, else the file of
// that name in the writable directory when the host reports it there (loaded
// into the texture cache). None for a name that is not a plain file name or
// names nothing; the reason is logged.
stage::Sprite* contentPicture(const std::string& name);
// A coin pack's icon: a sprite frame, a file of the app's, else as above.
stage::Sprite* packIcon(const std::string& name);
// The prize's small picture at half size, else the placeholder.
stage::Node* prizePicture(Prize* prize);
// The shadow tile with `node` centred on it.
stage::Node* onShadow(stage::Node* node);

}  // namespace StoreRows

// A prize in the store: its name, five pictures of which the held ones are
// bright, what collecting more does, its price or "Complete".
class TableBlockPrize : public TableBlockStyled {
public:
    static constexpr int kSlots = 5;
    static constexpr std::uint8_t kMissingOpacity = 155;
    // The five pictures' node in the centre container.
    static constexpr int kPicturesTag = 4101;

    static TableBlockPrize* blockWithReuseIdentifier(const std::string& id);
    bool initWithReuseIdentifier(const std::string& id) override;

    void setText(const std::string& text) { updateTextAtIndex(text, 0); }
    // The subtitle and the pictures for `held` of the prize.
    void setNumberAchieved(Prize* prize, int held, bool canUnlock);
    // Complete: "Complete"; else a price when cost >= 0 (then it can be bought).
    void setBuyabilityAndCost(bool complete, int cost);
    stage::Node* getSpriteForPrize(Prize* prize) { return StoreRows::prizePicture(prize); }
    void setNode(stage::Node* node) { updateObjectInContainer(node, StyleType::ContainerCentre); }

    virtual const std::string& getPrizeCode() const { return prizeCode_; }
    virtual void setPrizeCode(const std::string& code) { prizeCode_ = code; }
    virtual bool getCanBuy() const { return canBuy_; }
    virtual void setCanBuy(bool on) { canBuy_ = on; }
    const std::string& getSubtitle() const { return subtitle_; }
    // The price shown; -1 for none.
    int getPrice() const { return price_; }
    bool getIsComplete() const { return complete_; }

    std::string getBGImageStringByCapType(int capType) const override;
    StyleType::RelativeContainerStyle getRelativeContainerStyle(int position) const override;
    const StyleType::FontStyle& getTextFontStyle(unsigned index) const override;
    void postContentSizeUpdate() override;

    TableBlockPrize() = default;

private:
    std::string prizeCode_;
    std::string subtitle_;
    bool canBuy_ = false;
    bool complete_ = false;
    int price_ = -1;
};

// A coin pack: its icon, its coins, the bonus it gives, its price.
class TableBlockCoinPack : public TableBlockStyled {
public:
    static TableBlockCoinPack* blockWithReuseIdentifier(const std::string& id);
    bool initWithReuseIdentifier(const std::string& id) override;

    void setCoinInfo(CoinPackItem* pack);
    void setTitle(const std::string& text) { updateTextAtIndex(text, 0); }
    void setSubtitle(const std::string& text) { updateTextAtIndex(text, 1); }

    virtual CoinPackItem* getCoinPackItem() const { return pack_.get(); }
    virtual void setCoinPackItem(CoinPackItem* pack);

    StyleType::RelativeContainerStyle getRelativeContainerStyle(int position) const override;
    const StyleType::FontStyle& getTextFontStyle(unsigned index) const override;

    TableBlockCoinPack() = default;

private:
    stage::RefPtr<CoinPackItem> pack_;
};

// A gift to send: the prize's picture and name, what it unlocks, its price.
class TableBlockGifting : public TableBlockStyled {
public:
    static TableBlockGifting* blockWithReuseIdentifier(const std::string& id);
    bool initWithReuseIdentifier(const std::string& id) override;

    virtual GiftItem* getGiftItem() const { return gift_.get(); }
    virtual void setGiftItem(GiftItem* gift);
    // Without a prize nothing changes.
    void setInfo(const std::string& name, const std::string& categoryName, Prize* prize);
    void setCompleteAndCost(bool complete, int cost);
    stage::Node* getSpriteForPrize(Prize* prize) { return StoreRows::prizePicture(prize); }
    const std::string& getSubtitle() const { return subtitle_; }

    std::string getBGImageStringByCapType(int capType) const override;
    StyleType::RelativeContainerStyle getRelativeContainerStyle(int position) const override;
    const StyleType::FontStyle& getTextFontStyle(unsigned index) const override;

    TableBlockGifting() = default;

private:
    stage::RefPtr<GiftItem> gift_;
    std::string subtitle_;
};
