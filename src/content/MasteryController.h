#pragma once

#include <cstdint>
#include <string>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Ref.h"

class Category;

// XP earned in one category.
class Mastery : public stage::Ref {
public:
    // From a dictionary holding "mastery_xp" (0 when missing).
    static Mastery* mastery(stage::Dictionary* data, std::uint32_t categoryId);
    bool initWithDictionary(stage::Dictionary* data, std::uint32_t categoryId);

    virtual std::uint32_t getCategoryID() const { return categoryID_; }
    virtual void setCategoryID(std::uint32_t id) { categoryID_ = id; }
    virtual std::uint32_t getMasteryXP() const { return masteryXP_; }
    virtual void setMasteryXP(std::uint32_t xp) { masteryXP_ = xp; }

private:
    std::uint32_t categoryID_ = 0;
    std::uint32_t masteryXP_ = 0;
};

// The player's mastery per category, and which categories may be offered.
class MasteryController : public stage::Ref {
public:
    static MasteryController* sharedManager();
    ~MasteryController() override;

    virtual bool init();
    // category id -> Mastery
    virtual stage::IntDictionary* getMasteryDict() const { return masteryDict_; }
    virtual void setMasteryDict(stage::IntDictionary* d) { stage::assignRetained(masteryDict_, d); }

    // Reloads the host's mastery data; observes
    // "UPDATE_PLAYER_MASTERY_NOTIFICATION".
    void reset(stage::Ref* object);
    void loadMasteryDict(const std::string& json);

    // Categories the player may choose now in the current game (Category).
    stage::Array* allAvailableCategories();
    // Up to n categories at random; with exclude, a reshuffle without those.
    stage::Array* randomAvailableCategories(int n, stage::Array* exclude);
    // Whole percent of the XP a category needs that its mastery category has.
    int getXPPercentCompleteForCatID(int categoryId);
    bool canAwardBonusCoins(int categoryId);
    Category* getPromoCategoryIfAvailable();

protected:
    MasteryController() = default;

private:
    stage::IntDictionary* masteryDict_ = nullptr;
};
