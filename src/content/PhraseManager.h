#pragma once

#include <string>
#include <vector>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Ref.h"
#include "content/Phrase.h"

// The phrase library of one language: category id -> (phrase id -> Phrase),
// enabled phrases only. Files come from the host: the seed "phrases_<lang>.json"
// and then add-on files "phrases_<lang>_<n>.json" that add, replace or switch
// off phrases.
class PhraseManager : public stage::Ref {
public:
    // Add-on files asked for per language at most; a host that never answers
    // with an empty text must not hang start-up.
    static constexpr int kMaxAddonFiles = 100;

    static PhraseManager* sharedManager();
    ~PhraseManager() override;

    virtual bool init();
    virtual const std::string& getCurrGameLanguageDict() const { return currGameLanguage_; }
    virtual void setCurrGameLanguageDict(const std::string& lang) { currGameLanguage_ = lang; }
    virtual stage::IntDictionary* getPhraseDict() const { return phraseDict_; }
    virtual void setPhraseDict(stage::IntDictionary* dict) {
        stage::assignRetained(phraseDict_, dict);
    }
    virtual stage::Array* getIgnorePhraseArray() const { return ignorePhraseArray_; }
    virtual void setIgnorePhraseArray(stage::Array* a) {
        stage::assignRetained(ignorePhraseArray_, a);
    }
    virtual bool getIsIgnoreArrayDirty() const { return isIgnoreArrayDirty_; }
    virtual void setIsIgnoreArrayDirty(bool dirty) { isIgnoreArrayDirty_ = dirty; }
    virtual int getAddonNum() const { return addonNum_; }
    virtual void setAddonNum(int n) { addonNum_ = n; }
    virtual bool getIsSeedLoaded() const { return isSeedLoaded_; }
    virtual void setIsSeedLoaded(bool loaded) { isSeedLoaded_ = loaded; }

    void loadPhrasesFor(const std::string& language);
    bool checkPhraseIfAvailableForCategory(int catID, const std::string& language);
    // A random enabled, not ignored phrase of the category (the stored object),
    // or an empty new Phrase when there is none.
    Phrase* getPhraseForCategory(int catID, const std::string& language);
    // Reads one phrase file into the library; false only for an empty text.
    bool loadPhraseDict(const std::string& json, const std::string& language);
    // The host's ignore list, as stage::Integer ids.
    stage::Array* getLocalIgnorePhraseArray();
    // Reads an ignore-list text ({"ignoreArray":[ids]}); ids before a fault
    // are kept. Also appends them to `collect` as stage::Integer when given.
    static std::vector<int> ignoreIdsFromText(const std::string& text, stage::Array* collect);

    // Drops every phrase and forgets the loaded language.
    void reset();

    // Number of stored (enabled) phrases of a category.
    std::size_t countForCategory(int catID) const;

protected:
    PhraseManager() = default;

private:
    std::string currGameLanguage_;
    stage::IntDictionary* phraseDict_ = nullptr;
    stage::Array* ignorePhraseArray_ = nullptr;
    bool isIgnoreArrayDirty_ = false;
    int addonNum_ = 0;
    bool isSeedLoaded_ = false;
};
