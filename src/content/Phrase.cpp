/*
 * Manages the memory of phrases and their answer text. Small phrases live in slab slots, and an
 * answer that fits is stored as raw bytes right behind its phrase. getAnswer turns those bytes
 * into a String on first use and keeps it.
 */
#include "content/Phrase.h"

#include <cstring>
#include <string>

#include "content/PhraseSlab.h"

void* Phrase::operator new(std::size_t size) {
    if (size > PhraseSlab::kMaxSlot) return ::operator new(size);
    if (void* slot = PhraseSlab::allocate(size)) return slot;
    throw std::bad_alloc();
}

void* Phrase::operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (size > PhraseSlab::kMaxSlot) return ::operator new(size, std::nothrow);
    return PhraseSlab::allocate(size);
}

// The size test must mirror the one in operator new, so that memory returns to the allocator it
// came from.
void Phrase::operator delete(void* p, std::size_t size) noexcept {
    if (size > PhraseSlab::kMaxSlot) {
        ::operator delete(p);
        return;
    }
    PhraseSlab::release(p, size);
}

Phrase* Phrase::phrase() {
    return stage::createWithInit(&Phrase::init);
}

Phrase::~Phrase() {
    stage::safeRelease(answer_);
    stage::safeRelease(ugcHint_);
}

Phrase* Phrase::withAnswerText(const char* text, std::size_t length) {
    static_assert(sizeof(Phrase) < PhraseSlab::kMaxSlot, "a phrase fits a slot");
    if (length <= PhraseSlab::kMaxSlot - sizeof(Phrase)) {
        // One slot for both.
        if (void* slot = PhraseSlab::allocate(sizeof(Phrase) + length)) {
            // The global placement form is spelled out because the class's own operator new
            // overloads hide it.
            auto* phrase = ::new (slot) Phrase();
            char* kept = static_cast<char*>(slot) + sizeof(Phrase);
            if (length) std::memcpy(kept, text, length);
            phrase->answerText_ = kept;
            phrase->answerLength_ = length;
            return phrase;
        }
    }
    auto* phrase = new Phrase();
    phrase->setAnswer(stage::String::create(std::string(text, length)));
    return phrase;
}

stage::String* Phrase::getAnswer() const {
    if (!answer_ && answerText_) {
        // The length is passed because the stored bytes have no terminating NUL.
        answer_ = stage::String::create(std::string(answerText_, answerLength_));
        answer_->retain();
    }
    return answer_;
}

void Phrase::setAnswer(stage::String* answer) {
    stage::assignRetained(answer_, answer);
    // Clearing the raw text matters when answer is null: otherwise getAnswer would rebuild the old
    // answer from it.
    answerText_ = nullptr;
    answerLength_ = 0;
}

void Phrase::setUGCHint(stage::String* hint) {
    stage::assignRetained(ugcHint_, hint);
}
