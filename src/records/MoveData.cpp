/*
 * Holds one player's turn and converts it to JSON and back. Both factories start from
 * resetToDefaults, which creates the containers that the other methods use without null checks.
 * initWithJson then fills the move from text, and writeMembers produces the members for both
 * toJsonString and toSavedJsonString. The movetext helpers work on UTF-8 bytes and keep letters
 * and phrases within the limits that reader and writer share. The saved form carries one extra
 * count, and restoreSavedCounts brings back two counts that initWithJson leaves at zero.
 */
#include "records/MoveData.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "base/Log.h"
#include "base/Value.h"
#include "content/ProtoGlobalManager.h"
#include "json/cwjson.h"

namespace {
constexpr int kNoSpinValue = -99;
constexpr int kDefaultPointCap = 10000;
// A spin value goes out through single precision: the largest float that is
// still an int. Anything above would print as 2147483648, which no reader takes.
constexpr int kLargestSpinValueWritten = 2147483520;
constexpr const char* kTurnMoveCountKey = "turn_move_count";

std::string textOf(const stage::String* text) {
    return text ? text->getString() : std::string();
}
}  // namespace

namespace movetext {

// Returns at most maxBytes bytes. With the bytes 61 C3 A9 and a limit of 2, the byte at index 2 is
// a continuation, so the cut moves back to 1 and only 61 is kept.
std::string cutAtCharacterBoundary(const std::string& text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    auto isContinuation = [&](std::size_t i) {
        return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
    };
    std::size_t cut = maxBytes;
    // The byte at `cut` is the first one dropped; when it continues a sequence,
    // drop that whole sequence. A sequence is at most four bytes, so more
    // continuation bytes than that mean the text is not UTF-8: cut by bytes.
    for (int step = 0; step < 3 && cut > 0 && isContinuation(cut); ++step) --cut;
    // Still on a continuation byte means that no lead byte was found, so the plain byte limit
    // applies.
    if (isContinuation(cut)) cut = maxBytes;
    return text.substr(0, cut);
}

// Accepts empty text or exactly one well-formed UTF-8 character. The lead byte fixes the length
// and gives the top bits of the code, and each later byte adds six bits. C3 A9 starts with length
// 2 and code 3, then 3 << 6 | 0x29 gives 0xE9.
bool isAtMostOneCharacter(const std::string& text) {
    if (text.empty()) return true;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t length;
    std::uint32_t code;
    if (s[0] < 0x80) {
        length = 1;
        code = s[0];
    } else if (s[0] >= 0xC2 && s[0] <= 0xDF) {
        // C0 and C1 are not accepted as lead bytes because they could only start overlong forms of
        // ASCII.
        length = 2;
        code = s[0] & 0x1Fu;
    } else if (s[0] >= 0xE0 && s[0] <= 0xEF) {
        length = 3;
        code = s[0] & 0x0Fu;
    } else if (s[0] >= 0xF0 && s[0] <= 0xF4) {
        length = 4;
        code = s[0] & 0x07u;
    } else {
        return false;
    }
    // Refuses both a truncated sequence and anything that follows the first character.
    if (text.size() != length) return false;
    for (std::size_t i = 1; i < length; ++i) {
        if ((s[i] & 0xC0) != 0x80) return false;
        code = code << 6 | (s[i] & 0x3Fu);
    }
    // Overlong forms, surrogates and code points past U+10FFFF.
    if (length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) return false;
    if (length == 4 && (code < 0x10000 || code > 0x10FFFF)) return false;
    return true;
}

// Tries the longest prefix first, though the lead byte lets only one length pass. For C3 A9 61 the
// three-byte prefix fails and the two-byte one is returned. Empty text or a malformed start gives
// an empty string.
std::string firstCharacter(const std::string& text) {
    for (std::size_t length = std::min<std::size_t>(text.size(), 4); length > 0; --length) {
        std::string head = text.substr(0, length);
        if (isAtMostOneCharacter(head)) return head;
    }
    return std::string();
}

std::vector<std::string> characters(const std::string& text, std::size_t maxCount) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size() && out.size() < maxCount) {
        std::string one = firstCharacter(text.substr(at, 4));
        // A byte that starts no valid character becomes an element of its own, so the loop always
        // advances and no byte is lost before maxCount is reached.
        if (one.empty()) one = text.substr(at, 1);
        at += one.size();
        out.push_back(std::move(one));
    }
    return out;
}

// The limit counts characters, not bytes: C3 A9 61 62 with maxCount 2 keeps three bytes.
std::string cutAtCharacters(const std::string& text, std::size_t maxCount) {
    std::string out;
    for (const std::string& one : characters(text, maxCount)) out += one;
    return out;
}

}  // namespace movetext

MoveData* MoveData::moveDataWithUserID(const std::string& userID) {
    return stage::createWithInit(&MoveData::initWithUserID, userID);
}

MoveData* MoveData::moveDataWithJson(const std::string& json) {
    return stage::createWithInit(&MoveData::initWithJson, json);
}

MoveData::~MoveData() {
    stage::safeRelease(guesses_);
    stage::safeRelease(powerUpData_);
    stage::safeRelease(roundPhrase_);
    stage::safeRelease(categoryBought_);
}

// The containers must exist before clearData, which empties them without null checks.
// lastSpinValue_ is set here because clearData leaves it alone.
void MoveData::resetToDefaults() {
    userID_.clear();
    gameType_ = VantorTypeRegular;
    lastSpinValue_ = 0;
    setGuesses(stage::Array::create());
    setPowerUpData(PowerUpData::create());
    setCategoryBought(stage::Array::create());
    clearData();
}

bool MoveData::initWithUserID(std::string userID) {
    resetToDefaults();
    userID_ = std::move(userID);
    return true;
}

// Returns false at the first value that is refused; members read before it keep their new values.
// The shuffle counts, used_ugc, category_bought and user_points are not read here and stay at
// their defaults.
bool MoveData::initWithJson(const std::string& json) {
    resetToDefaults();
    try {
        cwjson::Root root;
        root.parse(json.c_str());
        const cwjson::Object& move = root.getObject();

        userID_ = move.getString("userID").getValue();
        unsigned int gameType = cwjson::toInteger<unsigned int>(move.getValue("gameType"));
        // Checked before the cast, so no other number reaches gameType_ from the text.
        if (gameType != VantorTypeRegular && gameType != VantorTypeCustomPhrase) {
            throw cwjson::JsonError("unknown game type");
        }
        gameType_ = static_cast<VantorType>(gameType);
        solveAttempt_ = move.getString("solveAttempt").getValue();
        endsRound_ = move.getValue("endsRound").toBoolean().getValue();

        const cwjson::Array& guesses = move.getValue("guesses").toArray();
        for (const cwjson::Value* v = guesses.getFirstChild(); v; v = v->getNext()) {
            const cwjson::Object& guess = v->toObject();
            const std::string& letter = guess.getString("letter").getValue();
            if (!movetext::isAtMostOneCharacter(letter)) throw cwjson::JsonError("bad letter");
            int spinValue = cwjson::toInteger<int>(guess.getValue("spinValue"));
            unsigned int type = cwjson::toInteger<unsigned int>(guess.getValue("guessType"));
            addGuess(GuessData::GuessDataWithData(letter, spinValue, static_cast<GuessType>(type)));
        }

        const cwjson::Array& bought = move.getValue("powerup_bought").toArray();
        for (const cwjson::Value* v = bought.getFirstChild(); v; v = v->getNext()) {
            powerUpData_->addPowerUp(cwjson::toInteger<unsigned int>(*v));
        }

        const cwjson::Value& phraseValue = move.getValue("round_phrase");
        if (!phraseValue.isNull()) {
            const cwjson::Object& phraseObject = phraseValue.toObject();
            Phrase* phrase = Phrase::phrase();
            phrase->setAnswer(stage::String::create(movetext::cutAtCharacterBoundary(
                phraseObject.getString("answer").getValue(), kMaxPhraseBytes)));
            phrase->setCatID(cwjson::toInteger<int>(phraseObject.getValue("category_id")));
            phrase->setPhraseID(cwjson::toInteger<int>(phraseObject.getValue("phrase_id")));
            phrase->setUGCHint(stage::String::create(movetext::cutAtCharacterBoundary(
                phraseObject.getString("ugc_hint").getValue(), kMaxPhraseBytes)));
            setRoundPhrase(phrase);
        }

        const cwjson::Value& lastSpin = move.getValue("last_spin_value");
        // A null spin becomes -99, not the default 0; takenAnyActions treats both as no spin.
        lastSpinValue_ = lastSpin.isNull() ? kNoSpinValue : cwjson::toInteger<int>(lastSpin);
    } catch (const cwjson::JsonError&) {
        stage::log("parsing error!!!!!");
        return false;
    }
    return true;
}

// Copies the members that initWithJson reads and leaves the rest at their defaults, so shuffle
// counts, points and bought categories do not carry over. Guesses, power-ups and the phrase are
// built anew, so changing them in the copy leaves this move as it was.
MoveData* MoveData::copyAsRead() const {
    MoveData* to = moveDataWithUserID(userID_);
    to->gameType_ = gameType_;
    to->solveAttempt_ = solveAttempt_;
    to->endsRound_ = endsRound_;
    for (stage::Ref* item : *guesses_) {
        if (auto* guess = dynamic_cast<GuessData*>(item))
            to->addGuess(GuessData::GuessDataWithData(guess->getLetter(), guess->getSpinValue(),
                                                      guess->getGuessType()));
    }
    for (stage::Ref* item : *powerUpData_->getPowerUps()) {
        if (auto* code = dynamic_cast<stage::Integer*>(item))
            to->powerUpData_->addPowerUp(static_cast<unsigned int>(code->getValue()));
    }
    if (roundPhrase_) {
        Phrase* phrase = Phrase::phrase();
        if (stage::String* answer = roundPhrase_->getAnswer())
            phrase->setAnswer(stage::String::create(answer->getString()));
        phrase->setCatID(roundPhrase_->getCatID());
        phrase->setPhraseID(roundPhrase_->getPhraseID());
        if (stage::String* hint = roundPhrase_->getUGCHint())
            phrase->setUGCHint(stage::String::create(hint->getString()));
        to->setRoundPhrase(phrase);
    }
    to->lastSpinValue_ = lastSpinValue_;
    return to;
}

std::string MoveData::toJsonString() const {
    cwjson::Root root;
    auto* move = new cwjson::Object();
    root.linkValue(move);
    writeMembers(*move);
    return root.printToString(true);
}

std::string MoveData::toSavedJsonString(int turnMoveCount) const {
    cwjson::Root root;
    auto* move = new cwjson::Object();
    root.linkValue(move);
    writeMembers(*move);
    move->setNumber(kTurnMoveCountKey, turnMoveCount);
    return root.printToString(true);
}

// The result -1 stands both for unreadable text and for a move without the key, such as one
// written by toJsonString.
int MoveData::savedTurnMoveCount(const std::string& json) {
    try {
        cwjson::Root root;
        root.parse(json.c_str());
        const cwjson::Object& move = root.getObject();
        const cwjson::Value* count = move.findValue(kTurnMoveCountKey);
        return count ? cwjson::toInteger<int>(*count) : -1;
    } catch (const cwjson::JsonError&) {
        return -1;
    }
}

// Call this after initWithJson, which resets both counts. They are zeroed first so that text that
// fails to parse leaves 0 and not the earlier values.
void MoveData::restoreSavedCounts(const std::string& json) {
    shuffleCount_ = 0;
    UGCShuffleCount_ = 0;
    try {
        cwjson::Root root;
        root.parse(json.c_str());
        const cwjson::Object& move = root.getObject();
        // Each key is judged alone: a shuffle_count of -3 is logged and taken as 0, while
        // ugc_shuffle_count is still read. A missing key gives 0 without a log line.
        auto count = [&](const char* key) {
            const cwjson::Value* value = move.findValue(key);
            int n = 0;
            if (!value) return 0;
            if (value->getType() != cwjson::TypeNumber ||
                !cwjson::tryToInteger(value->toNumber().getValue(), n) || n < 0) {
                stage::log("MoveData: the saved %s is not a count; 0 taken", key);
                return 0;
            }
            return n;
        };
        shuffleCount_ = count("shuffle_count");
        UGCShuffleCount_ = count("ugc_shuffle_count");
    } catch (const cwjson::JsonError&) {
        stage::log("MoveData: the saved turn's counts could not be read");
    }
}

// Everything written here reads back as the same move: values the reader
// would refuse or cut are brought within its limits first.
void MoveData::writeMembers(cwjson::Object& out) const {
    cwjson::Object* move = &out;
    move->setString("userID", userID_);
    move->setNumber("gameType", gameType_ == VantorTypeCustomPhrase ? 1.0 : 0.0);
    move->setString("solveAttempt", solveAttempt_);
    move->setBoolean("endsRound", endsRound_);

    cwjson::Array& guesses = move->createArray("guesses");
    for (stage::Ref* ref : *guesses_) {
        auto* guess = dynamic_cast<GuessData*>(ref);
        if (!guess) continue;
        auto* entry = new cwjson::Object();
        guesses.linkValueSafe(entry);
        // initWithJson refuses a letter of more than one character, so "ab" goes out as "a".
        entry->setString("letter", movetext::firstCharacter(guess->getLetter()));
        // The limit is applied before the cast: 2147483647 becomes 2147483520, which a float holds
        // exactly, while a direct cast would round it up to 2147483648.
        entry->setNumber("spinValue", static_cast<float>(std::min(guess->getSpinValue(),
                                                                  kLargestSpinValueWritten)));
        entry->setNumber("guessType", static_cast<double>(guess->getGuessType()));
    }

    cwjson::Array& bought = move->createArray("powerup_bought");
    for (stage::Ref* ref : *powerUpData_->getPowerUps()) {
        if (auto* code = dynamic_cast<stage::Integer*>(ref)) {
            bought.pushNumber(static_cast<unsigned int>(code->getValue()));
        }
    }

    if (roundPhrase_) {
        std::string answer =
            movetext::cutAtCharacterBoundary(textOf(roundPhrase_->getAnswer()), kMaxPhraseBytes);
        stage::log("the phrase is %s", answer.c_str());
        cwjson::Object& phrase = move->createObject("round_phrase");
        phrase.setString("answer", answer);
        phrase.setNumber("category_id", roundPhrase_->getCatID());
        phrase.setNumber("phrase_id", roundPhrase_->getPhraseID());
        phrase.setString("ugc_hint", movetext::cutAtCharacterBoundary(
                                         textOf(roundPhrase_->getUGCHint()), kMaxPhraseBytes));
    } else {
        // An explicit null, since initWithJson asks for this key and tests it for null.
        move->setNull("round_phrase");
    }

    // Values below 1 count as no spin, so 0 and -99 both go out as null.
    if (lastSpinValue_ >= 1) {
        move->setNumber("last_spin_value", lastSpinValue_);
    } else {
        move->setNull("last_spin_value");
    }
    move->setNumber("shuffle_count", shuffleCount_);
    move->setNumber("ugc_shuffle_count", UGCShuffleCount_);
    move->setBoolean("used_ugc", usedUGC_);
    cwjson::Array& categories = move->createArray("category_bought");
    for (stage::Ref* ref : *categoryBought_) {
        if (auto* id = dynamic_cast<stage::Integer*>(ref)) categories.pushNumber(id->getValue());
    }
    move->setNumber("user_points", movePoints_);
}

void MoveData::addGuess(GuessData* guess) {
    if (guess) guesses_->addObject(guess);
}

// A custom phrase move reports false even when it holds guesses. For a regular move a spin alone
// is enough.
bool MoveData::takenAnyActions() const {
    if (gameType_ == VantorTypeCustomPhrase) return false;
    return guesses_->count() > 0 || roundPhrase_ != nullptr || lastSpinValue_ > 0;
}

int MoveData::getSpinsTaken() const {
    int spins = 0;
    for (stage::Ref* ref : *guesses_) {
        auto* guess = dynamic_cast<GuessData*>(ref);
        if (guess && guess->getGuessType() == GuessLetter) ++spins;
    }
    return spins;
}

// With a cap of 10000, 9900 plus 300 gives 10000 and the excess is dropped. Negative points can
// take the total below zero; the lower bound only keeps the cast to int in range.
void MoveData::addToMovePoints(int points) {
    int cap = ProtoGlobalManager::sharedManager()->getValueWithKey("point_meter_length");
    if (cap == 0) cap = kDefaultPointCap;
    // Widened so that a large peer value cannot overflow the sum.
    std::int64_t sum = static_cast<std::int64_t>(movePoints_) + points;
    sum = std::min<std::int64_t>(sum, cap);
    sum = std::max<std::int64_t>(sum, std::numeric_limits<int>::min());
    movePoints_ = static_cast<int>(sum);
}

// Keeps userID_, gameType_ and lastSpinValue_, so takenAnyActions can still be true afterwards.
// The arrays are emptied in place, so one passed to setGuesses is emptied for its other holders
// too.
void MoveData::clearData() {
    guesses_->removeAllObjects();
    powerUpData_->removeAllPowerUps();
    solveAttempt_.clear();
    shuffleCount_ = 0;
    UGCShuffleCount_ = 0;
    usedUGC_ = false;
    endsRound_ = false;
    categoryBought_->removeAllObjects();
    movePoints_ = 0;
    setRoundPhrase(nullptr);
}

// Null is replaced by an empty array so that guesses_ can be used without checks; setPowerUpData
// and setCategoryBought do the same for their members.
void MoveData::setGuesses(stage::Array* guesses) {
    stage::assignRetained(guesses_, guesses ? guesses : stage::Array::create());
}

void MoveData::setPowerUpData(PowerUpData* data) {
    stage::assignRetained(powerUpData_, data ? data : PowerUpData::create());
}

// Null is allowed here and means no phrase, which is why roundPhrase_ is tested before use.
void MoveData::setRoundPhrase(Phrase* phrase) {
    stage::assignRetained(roundPhrase_, phrase);
}

void MoveData::setCategoryBought(stage::Array* ids) {
    stage::assignRetained(categoryBought_, ids ? ids : stage::Array::create());
}
