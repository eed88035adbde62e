#pragma once

#include <string>

#include "base/Dictionary.h"

// Lookup in a translated-text dictionary (language code -> text): the language,
// then "en", then the record's own plain name, so that no caller is left
// without a text.
std::string locFromTranslations(const stage::Dictionary* translations, const std::string& language,
                                const std::string& fallback);
