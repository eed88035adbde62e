/*
 * Builds the record of one action in a turn; the factories all end in initWithData, which sets
 * every field.
 */
#include "records/GuessData.h"

GuessData* GuessData::GuessDataWithType(GuessType type) {
    return stage::createWithInit(&GuessData::initWithData, std::string(), -1, type);
}

GuessData* GuessData::GuessDataWithData(const std::string& letter, int spinValue) {
    return stage::createWithInit(&GuessData::initWithData, letter, spinValue, GuessLetter);
}

GuessData* GuessData::GuessDataWithData(const std::string& letter, int spinValue, GuessType type) {
    return stage::createWithInit(&GuessData::initWithData, letter, spinValue, type);
}

bool GuessData::initWithData(std::string letter, int spinValue, GuessType type) {
    // The parameter is already a copy, so moving from it leaves the caller's string alone.
    letter_ = std::move(letter);
    spinValue_ = spinValue;
    guessType_ = type;
    return true;
}
