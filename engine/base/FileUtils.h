#pragma once

#include <string>
#include <vector>

#include "base/Array.h"
#include "base/Dictionary.h"

namespace stage {

class FileUtils {
public:
    static FileUtils* sharedFileUtils();

    // Where the game may write (cache files, downloaded art). Kept as given,
    // with or without a trailing '/': join names to it with a path join.
    std::string getWritablePath() const { return writablePath_; }
    void setWritablePath(const std::string& path);

    // Resource directories searched in order by fullPathForFilename.
    void setSearchPaths(const std::vector<std::string>& paths) { searchPaths_ = paths; }
    void addSearchPath(const std::string& path) { searchPaths_.push_back(path); }
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // An absolute name is returned as is; a relative one is resolved against the
    // search paths, and returned unchanged when no search path holds it.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& path) const;

    // Empty on failure.
    std::string getStringFromFile(const std::string& path) const;
    std::vector<unsigned char> getDataFromFile(const std::string& path) const;

    // XML property lists: dict -> Dictionary, array -> Array, every leaf
    // (string, integer, real, true, false, date, data) -> String. A missing or
    // malformed file gives an empty (never null) container.
    Dictionary* createDictionaryWithContentsOfFile(const std::string& path) const;
    Array* createArrayWithContentsOfFile(const std::string& path) const;
    Dictionary* createDictionaryWithContentsOfString(const std::string& xml) const;

private:
    FileUtils();
    std::string writablePath_;
    std::vector<std::string> searchPaths_;
};

}  // namespace stage
