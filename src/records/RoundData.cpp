/*
 * Keeps one retained reference to a round's phrase, replaced through setPhrase and released on
 * destruction.
 */
#include "records/RoundData.h"

RoundData* RoundData::data() {
    return stage::createWithInit(&RoundData::init);
}

RoundData::~RoundData() {
    stage::safeRelease(phrase_);
}

void RoundData::setPhrase(Phrase* phrase) {
    stage::assignRetained(phrase_, phrase);
}
