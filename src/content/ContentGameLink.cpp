#include "content/ContentGameLink.h"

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

}  // namespace ContentGameLink
