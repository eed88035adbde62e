#pragma once

#include <string>

#include "base/Value.h"
#include "content/Phrase.h"

// A phrase's texts as plain strings (a phrase without an answer reads "").
inline std::string phraseAnswer(const Phrase* phrase) {
    return phrase && phrase->getAnswer() ? phrase->getAnswer()->getString() : std::string();
}

inline void setPhraseAnswer(Phrase* phrase, const std::string& answer) {
    if (phrase) phrase->setAnswer(stage::String::create(answer));
}

inline void setPhraseHint(Phrase* phrase, const std::string& hint) {
    if (phrase) phrase->setUGCHint(stage::String::create(hint));
}
