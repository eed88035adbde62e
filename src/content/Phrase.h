#pragma once
#include "base/Ref.h"
#include "base/Value.h"

// One puzzle: the phrase to guess and the category it belongs to.
class Phrase : public stage::Ref {
public:
    // All numbers 0, no texts, not enabled.
    static Phrase* phrase();
    ~Phrase() override;
    bool init() { return true; }

    virtual int getPhraseID() const { return phraseID_; }
    virtual void setPhraseID(int id) { phraseID_ = id; }
    virtual stage::String* getAnswer() const { return answer_; }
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
    stage::String* answer_ = nullptr;
    int catID_ = 0;
    stage::String* ugcHint_ = nullptr;
    int hintID_ = 0;
    bool isEnabled_ = false;
};
