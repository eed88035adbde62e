#pragma once

#include <string>

#include "base/Ref.h"

// One puzzle: the answer to guess, its category and, for custom and tutorial
// phrases, the hint shown with it.
class Phrase : public stage::Ref {
public:
    static Phrase* phrase();
    ~Phrase() override = default;
    bool init() { return true; }

    virtual int getPhraseID() const { return phraseID_; }
    virtual void setPhraseID(int id) { phraseID_ = id; }
    virtual const std::string& getAnswer() const { return answer_; }
    virtual void setAnswer(const std::string& answer) { answer_ = answer; }
    virtual int getCatID() const { return catID_; }
    virtual void setCatID(int id) { catID_ = id; }
    virtual const std::string& getUgcHint() const { return ugcHint_; }
    virtual void setUgcHint(const std::string& hint) { ugcHint_ = hint; }
    virtual int getHintID() const { return hintID_; }
    virtual void setHintID(int id) { hintID_ = id; }
    virtual bool getIsEnabled() const { return isEnabled_; }
    virtual void setIsEnabled(bool enabled) { isEnabled_ = enabled; }

private:
    int phraseID_ = 0;
    std::string answer_;
    int catID_ = 0;
    std::string ugcHint_;
    int hintID_ = 0;
    bool isEnabled_ = false;
};
