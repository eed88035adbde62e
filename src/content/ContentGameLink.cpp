/*
 * Passes the catalogues' questions about the match to the installed Source, with false, zero,
 * empty text or no action as the answer when there is none.
 */
#include "content/ContentGameLink.h"

// Returns the pointer by reference so that install() can assign the one static slot.
ContentGameLink::Source*& ContentGameLink::installed() {
    static Source* source = nullptr;
    return source;
}

ContentGameLink::Source* ContentGameLink::install(Source* source) {
    Source* previous = installed();
    installed() = source;
    return previous;
}

bool ContentGameLink::availableGameCategoryIds(std::vector<int>& out) {
    // Cleared up front, so no old ids remain when no source is installed.
    out.clear();
    return installed() ? installed()->availableGameCategoryIds(out) : false;
}

std::string ContentGameLink::currentGameLanguage() {
    return installed() ? installed()->currentGameLanguage() : std::string();
}

int ContentGameLink::currentRound() {
    return installed() ? installed()->currentRound() : 0;
}

int ContentGameLink::powerUpsUsedInMove(int type) {
    return installed() ? installed()->powerUpsUsedInMove(type) : 0;
}

void ContentGameLink::tryShowPromoBonus(stage::Array* categories) {
    if (installed()) installed()->tryShowPromoBonus(categories);
}
