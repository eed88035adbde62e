#include "content/ContentGameLink.h"

#include <cmath>
#include <limits>

#include "base/Dictionary.h"
#include "base/Value.h"
#include "json/cwjson.h"

namespace ContentGameLink {

namespace {
Source*& installed() {
    static Source* source = nullptr;
    return source;
}
}  // namespace

Source* install(Source* source) {
    Source* previous = installed();
    installed() = source;
    return previous;
}

bool availableGameCategoryIds(std::vector<int>& out) {
    out.clear();
    return installed() ? installed()->availableGameCategoryIds(out) : false;
}

std::string currentGameLanguage() {
    return installed() ? installed()->currentGameLanguage() : std::string();
}

int currentRound() {
    return installed() ? installed()->currentRound() : 0;
}

int powerUpsUsedInMove(int type) {
    return installed() ? installed()->powerUpsUsedInMove(type) : 0;
}

void tryShowPromoBonus(stage::Array* categories) {
    if (installed()) installed()->tryShowPromoBonus(categories);
}

namespace {
int clampedInt(double d) {
    if (!std::isfinite(d)) return 0;
    d = std::trunc(d);
    if (d <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (d >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(d);
}
}  // namespace

void loadMultiLevelDictionary(const cwjson::Value& value, stage::Dictionary* into) {
    if (!into || value.getType() != cwjson::TypeObject) return;
    // Depth-first without recursion: a deeply nested document cannot exhaust
    // the stack.
    struct Frame {
        const cwjson::Value* node;
        stage::Dictionary* dict;
    };
    std::vector<Frame> stack{{value.getFirstChild(), into}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        const cwjson::Value* v = top.node;
        if (!v) {
            stack.pop_back();
            continue;
        }
        top.node = v->getNext();
        stage::Dictionary* dict = top.dict;
        switch (v->getType()) {
            case cwjson::TypeObject: {
                stage::Dictionary* child = stage::Dictionary::create();
                dict->setObject(child, v->getName());
                stack.push_back({v->getFirstChild(), child});
                break;
            }
            case cwjson::TypeNumber:
                dict->setObject(stage::Integer::create(clampedInt(v->toNumber().getValue())),
                                v->getName());
                break;
            case cwjson::TypeString:
                dict->setObject(stage::String::create(v->toString().getValue()), v->getName());
                break;
            case cwjson::TypeBoolean:
                dict->setObject(stage::Integer::create(v->toBoolean().getValue() ? 1 : 0),
                                v->getName());
                break;
            default:
                break;
        }
    }
}

}  // namespace ContentGameLink
