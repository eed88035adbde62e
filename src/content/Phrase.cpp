#include "content/Phrase.h"

Phrase* Phrase::phrase() {
    return stage::createWithInit(&Phrase::init);
}

Phrase::~Phrase() {
    stage::safeRelease(answer_);
    stage::safeRelease(ugcHint_);
}

void Phrase::setAnswer(stage::String* answer) {
    stage::assignRetained(answer_, answer);
}

void Phrase::setUGCHint(stage::String* hint) {
    stage::assignRetained(ugcHint_, hint);
}
