#pragma once
#include <cstddef>
#include <new>

#include "base/Ref.h"
#include "base/Value.h"

// One puzzle: the phrase to guess and the category it belongs to.
class Phrase : public stage::Ref {
public:
    // All numbers 0, no texts, not enabled.
    static Phrase* phrase();
    // A phrase whose answer text is kept beside it, becoming a stage::String
    // only when first asked for (most of a library's phrases never are).
    // The caller owns the one reference, as with new.
    static Phrase* withAnswerText(const char* text, std::size_t length);
    ~Phrase() override;
    bool init() { return true; }

    // A library holds phrases by the hundred thousand: they live in blocks
    // (content/PhraseSlab.h), so that building and dropping one is cheap.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* p, std::size_t size) noexcept;

    virtual int getPhraseID() const { return phraseID_; }
    virtual void setPhraseID(int id) { phraseID_ = id; }
    virtual stage::String* getAnswer() const;
    virtual void setAnswer(stage::String* answer);
    virtual int getCatID() const { return catID_; }
    virtual void setCatID(int id) { catID_ = id; }
    // The hint or category title shown with a custom or tutorial phrase.
    virtual stage::String* getUGCHint() const { return ugcHint_; }
    virtual void setUGCHint(stage::String* hint);
    virtual int getHintID() const { return hintID_; }
    virtual void setHintID(int id) { hintID_ = id; }
    virtual bool getIsEnabled() const { return isEnabled_; }
    virtual void setIsEnabled(bool enabled) { isEnabled_ = enabled; }

private:
    int phraseID_ = 0;
    mutable stage::String* answer_ = nullptr;  // retained
    // The answer kept beside the phrase, until answer_ is made from it.
    const char* answerText_ = nullptr;
    std::size_t answerLength_ = 0;
    int catID_ = 0;
    stage::String* ugcHint_ = nullptr;
    int hintID_ = 0;
    bool isEnabled_ = false;
};
