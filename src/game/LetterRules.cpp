/*
 * Decides which texts count as letters, vowels or punctuation, and ties accented letters to their
 * plain form. A single table of plain letters and their alternates drives the lookups in both
 * directions, the accented part of the letter test and the matching of a played key to a tile.
 * Nothing changes after the static lists are built, so results depend only on the arguments, and
 * returned list references stay valid.
 */
#include "game/LetterRules.h"

#include <array>
#include <cctype>
#include <utility>

namespace {

struct AlternateRow {
    const char* plain;
    std::vector<std::string> alternates;
};

// Built on first use and kept for the rest of the run, which is why alternatesOf can hand out
// references into it.
const std::array<AlternateRow, 8>& table() {
    static const std::array<AlternateRow, 8> rows = {{
        {"A", {"\xC3\x81", "\xC3\x80", "\xC3\x82", "\xC3\x83"}},  // Á À Â Ã
        {"E", {"\xC3\x89", "\xC3\x88", "\xC3\x8A", "\xC3\x8B"}},  // É È Ê Ë
        {"I", {"\xC3\x8D", "\xC3\x8E", "\xC3\x8F"}},              // Í Î Ï
        {"O", {"\xC3\x93", "\xC3\x94", "\xC3\x95"}},              // Ó Ô Õ
        {"U", {"\xC3\x9A", "\xC3\x99", "\xC3\x9B", "\xC3\x9C"}},  // Ú Ù Û Ü
        {"N", {"\xC3\x91"}},                                      // Ñ
        {"C", {"\xC3\x87"}},                                      // Ç
        {"Y", {"\xC5\xB8"}},                                      // Ÿ
    }};
    return rows;
}

// The size of every alternate in the table.
constexpr std::size_t kAlternateBytes = 2;

// The bound keeps out bytes of multi-byte characters, which some locales would class as letters.
bool isAsciiLetter(unsigned char c) {
    return std::isalpha(c) != 0 && c < 0x80;
}

}  // namespace

const std::vector<std::string>& LetterRules::alternatesOf(const std::string& letter) {
    static const std::vector<std::string> none;
    for (const auto& row : table()) {
        if (letter == row.plain) return row.alternates;
    }
    return none;
}

std::string LetterRules::realLetter(const std::string& letter) {
    for (const auto& row : table()) {
        for (const auto& alt : row.alternates) {
            if (alt == letter) return row.plain;
        }
    }
    return std::string();
}

// Plain text is judged by its first byte when any letter will do, but must be exactly one
// upper-case vowel when vowelsOnly is set. Accented text must equal a table entry, so "É" is a
// vowel while "Ñ" is only a letter.
bool LetterRules::isAlpha(const std::string& text, bool vowelsOnly) {
    if (!text.empty() && isAsciiLetter(static_cast<unsigned char>(text[0]))) {
        if (!vowelsOnly) return true;
        return text == "A" || text == "E" || text == "I" || text == "O" || text == "U";
    }
    for (const auto& row : table()) {
        std::string plain = row.plain;
        bool vowel = plain == "A" || plain == "E" || plain == "I" || plain == "O" || plain == "U";
        if (vowelsOnly && !vowel) continue;
        for (const auto& alt : row.alternates) {
            if (alt == text) return true;
        }
    }
    return false;
}

bool LetterRules::isValidSymbol(const std::string& text) {
    static const char* const symbols[] = {"-", ".", ",", "&", "!", "?", ":", "'"};
    for (const char* s : symbols) {
        if (text == s) return true;
    }
    return false;
}

// The match runs one way: a played "A" fits a tile "Á", but a played "Á" does not fit a tile "A".
bool LetterRules::matches(const std::string& played, const std::string& tileLetter) {
    if (played == tileLetter) return true;
    // Boards are mostly plain letters: only a plain letter has alternates, and
    // each is one two-byte character.
    if (played.size() != 1 || tileLetter.size() != kAlternateBytes) return false;
    for (const auto& alt : alternatesOf(played)) {
        if (alt == tileLetter) return true;
    }
    return false;
}

const std::vector<std::string>& LetterRules::consonants() {
    static const std::vector<std::string> list = {"B", "C", "D", "F", "G", "H", "J",
                                                  "K", "L", "M", "N", "P", "Q", "R",
                                                  "S", "T", "V", "W", "X", "Y", "Z"};
    return list;
}
