#pragma once
#include "base/Ref.h"
#include "content/Phrase.h"

// One round of a match: the phrase it is played on.
class RoundData : public stage::Ref {
public:
    static RoundData* data();
    ~RoundData() override;
    bool init() { return true; }

    virtual Phrase* getPhrase() const { return phrase_; }
    virtual void setPhrase(Phrase* phrase);

private:
    Phrase* phrase_ = nullptr;
};
