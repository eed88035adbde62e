/*
 * Picks one text out of a language dictionary; an entry that is present but empty still wins,
 * since only its presence is tested.
 */
#include "content/Translations.h"

#include "base/Value.h"

std::string locFromTranslations(const stage::Dictionary* translations, const std::string& language,
                                const std::string& fallback) {
    if (translations) {
        if (auto* s = translations->get<stage::String>(language)) return s->getString();
        if (auto* s = translations->get<stage::String>("en")) return s->getString();
    }
    return fallback;
}
