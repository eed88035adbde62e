#pragma once

#include <string>
#include <vector>

// The game's letter rules: which texts are letters, vowels or allowed
// punctuation, and which accented letters fold into a plain letter.
// Letters are upper case; accented letters are two UTF-8 bytes.
class LetterRules {
public:
    // Accented forms that count as the plain letter (A, E, I, O, U, N, C, Y);
    // empty for any other text.
    static const std::vector<std::string>& alternatesOf(const std::string& letter);
    // The plain letter of an accented alternate; "" for any other text.
    static std::string realLetter(const std::string& letter);
    static bool isAlpha(const std::string& text, bool vowelsOnly);
    static bool isValidSymbol(const std::string& text);
    // Whether a played text matches a tile's letter: the text itself, or one
    // of its alternates.
    static bool matches(const std::string& played, const std::string& tileLetter);
    // The 21 consonants in the order the power-ups pick from.
    static const std::vector<std::string>& consonants();
};
