/*
 * Resolves file names against the search paths, reads whole files into memory and turns XML
 * property lists into trees of Dictionary, Array and String. Both readers resolve the name first
 * and accept only regular files. The plist loaders parse the text, pick the root element and then
 * recurse: readPlistValue chooses by element name, and the dict and array readers call it back one
 * level deeper. Containers come autoreleased from create(), so a caller that keeps one must retain
 * it.
 */
#include "base/FileUtils.h"

#include <sys/stat.h>

#include <fstream>
#include <pugixml.hpp>
#include <sstream>

#include "base/Log.h"
#include "base/Value.h"

namespace stage {

FileUtils* FileUtils::sharedFileUtils() {
    // Built on the first call, once even if threads race for it, and not deleted, so it stays
    // usable while other statics are destroyed at exit.
    static FileUtils* utils = new FileUtils();
    return utils;
}

FileUtils::FileUtils() : writablePath_("/tmp/") {}

void FileUtils::setWritablePath(const std::string& path) {
    writablePath_ = path;
}

bool FileUtils::isFileExist(const std::string& path) const {
    if (path.empty()) return false;
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts as a file, while a directory
    // does not.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return filename;
    if (filename[0] == '/') return filename;
    for (const auto& dir : searchPaths_) {
        std::string candidate = dir;
        if (!candidate.empty() && candidate.back() != '/') candidate += '/';
        candidate += filename;
        if (isFileExist(candidate)) return candidate;
    }
    // The caller then tries the relative name as it stands, which the system resolves against the
    // working directory.
    return filename;
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& path) const {
    // A directory opens as a stream but throws on reading: only files are read.
    const std::string full = fullPathForFilename(path);
    if (!isFileExist(full)) return {};
    std::ifstream in(full, std::ios::binary);
    if (!in) return {};
    // Whole blocks, not a character at a time: every sheet and font the game
    // starts with comes through here.
    std::vector<unsigned char> data;
    constexpr std::size_t kBlock = 64 * 1024;
    std::size_t used = 0;
    do {
        // Room for a full block is added before each read, and a short read sets the fail state
        // that ends the loop. A file of 100000 bytes reads 65536, then 34464, and the buffer of
        // 131072 is trimmed to 100000 below. A file of exactly one block takes a second read of 0
        // bytes.
        data.resize(used + kBlock);
        in.read(reinterpret_cast<char*>(data.data() + used), std::streamsize(kBlock));
        used += static_cast<std::size_t>(in.gcount());
    } while (in);
    data.resize(used);
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& path) const {
    const std::string full = fullPathForFilename(path);
    if (!isFileExist(full)) return {};
    std::ifstream in(full, std::ios::binary);
    if (!in) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

namespace {

// Property lists nest far less than this; the bound keeps a hostile file from
// exhausting the stack.
constexpr int kMaxPlistDepth = 256;

Ref* readPlistValue(const pugi::xml_node& node, int depth);

Dictionary* readPlistDict(const pugi::xml_node& node, int depth) {
    Dictionary* dict = Dictionary::create();
    std::string key;
    bool haveKey = false;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (std::string(child.name()) == "key") {
            key = child.text().get();
            haveKey = true;
            continue;
        }
        // Keys and values are siblings, so they are paired by order: a value without a key before
        // it is skipped, and of two keys in a row the later one counts.
        if (!haveKey) continue;
        // An unknown element gives null and is left out, yet its key is still used up below, so it
        // cannot attach to the next value.
        if (Ref* value = readPlistValue(child, depth + 1)) dict->setObject(value, key);
        haveKey = false;
    }
    return dict;
}

Array* readPlistArray(const pugi::xml_node& node, int depth) {
    Array* array = Array::create();
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        // Unknown elements leave no gap: later items move down one index.
        if (Ref* value = readPlistValue(child, depth + 1)) array->addObject(value);
    }
    return array;
}

Ref* readPlistValue(const pugi::xml_node& node, int depth) {
    // The root container is read at depth 0 and its children at 1, so values at depth 257 and
    // beyond are dropped by the container reading them.
    if (depth > kMaxPlistDepth) return nullptr;
    std::string name = node.name();
    if (name == "dict") return readPlistDict(node, depth);
    if (name == "array") return readPlistArray(node, depth);
    if (name == "true") return String::create("1");
    if (name == "false") return String::create("0");
    if (name == "string" || name == "integer" || name == "real" || name == "date" ||
        name == "data") {
        // An element without text gives an empty String rather than null, so its key stays in the
        // dictionary.
        return String::create(node.text().get());
    }
    return nullptr;
}

pugi::xml_node plistRoot(pugi::xml_document& doc) {
    pugi::xml_node plist = doc.child("plist");
    // The plist wrapper is optional: without it, the first element of the document is the root.
    // Comments and declarations are passed over.
    pugi::xml_node top = plist ? plist : doc.root();
    for (pugi::xml_node child = top.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) return child;
    }
    return {};
}

bool loadPlist(pugi::xml_document& doc, const std::string& xml, const std::string& what) {
    if (xml.empty()) {
        log("plist: cannot read %s", what.c_str());
        return false;
    }
    // load_buffer parses its own copy of the text, so the document does not depend on xml after
    // this call.
    pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
    if (!result) {
        log("plist: malformed %s (%s)", what.c_str(), result.description());
        return false;
    }
    return true;
}

}  // namespace

Dictionary* FileUtils::createDictionaryWithContentsOfString(const std::string& xml) const {
    pugi::xml_document doc;
    if (!loadPlist(doc, xml, "text")) return Dictionary::create();
    pugi::xml_node root = plistRoot(doc);
    // A document with no element gives a null node whose name is empty, so it ends here too.
    if (std::string(root.name()) != "dict") return Dictionary::create();
    return readPlistDict(root, 0);
}

Dictionary* FileUtils::createDictionaryWithContentsOfFile(const std::string& path) const {
    pugi::xml_document doc;
    if (!loadPlist(doc, getStringFromFile(path), path)) return Dictionary::create();
    pugi::xml_node root = plistRoot(doc);
    if (std::string(root.name()) != "dict") return Dictionary::create();
    return readPlistDict(root, 0);
}

Array* FileUtils::createArrayWithContentsOfFile(const std::string& path) const {
    pugi::xml_document doc;
    if (!loadPlist(doc, getStringFromFile(path), path)) return Array::create();
    pugi::xml_node root = plistRoot(doc);
    if (std::string(root.name()) != "array") return Array::create();
    return readPlistArray(root, 0);
}

}  // namespace stage
