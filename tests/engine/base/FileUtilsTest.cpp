/*
 * Checks the shared file helper against files on disk and plist text given in memory. Plists
 * become nested dictionaries and arrays whose leaves are all texts, and input that cannot be read
 * gives an empty container rather than null. The other tests cover the search for a file name, the
 * reading of raw bytes and the writable path. Search paths and writable path belong to the shared
 * object, so a test that changes them puts the old ones back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <vector>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/Value.h"

using namespace stage;

namespace {

// Ends in a slash, so file names can be appended directly and the value alone can stand for a
// directory.
const std::string kData = std::string(TOVI_TEST_DATA) + "/engine/base/";

// The pool is a member, so the containers a test receives stay valid until its fixture is
// destroyed.
class FileUtilsTest : public ::testing::Test {
protected:
    FileUtils* fu = FileUtils::sharedFileUtils();
    AutoreleasePool pool;
};

TEST_F(FileUtilsTest, PlistReadsNestedContainersAndEveryLeafAsText) {
    Dictionary* d = fu->createDictionaryWithContentsOfFile(kData + "sample.plist");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->get<String>("name")->getString(), "FTUE_TapSpin");
    EXPECT_EQ(d->get<String>("count")->intValue(), 42);
    EXPECT_DOUBLE_EQ(d->get<String>("ratio")->doubleValue(), 0.5);
    // Booleans become the texts "1" and "0", so they read the same way as numbers do.
    EXPECT_EQ(d->get<String>("on")->getString(), "1");
    EXPECT_EQ(d->get<String>("off")->getString(), "0");
    EXPECT_EQ(d->get<String>("empty")->getString(), "");
    Array* list = d->get<Array>("list");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3u);
    EXPECT_EQ(list->at<String>(0)->getString(), "a");
    Dictionary* inner = list->at<Dictionary>(2);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->get<String>("pos")->getString(), "{160, 240}");
    // Keys keep the order of the file.
    EXPECT_EQ(d->keys(),
              (std::vector<std::string>{"name", "count", "ratio", "on", "off", "empty", "list"}));
}

TEST_F(FileUtilsTest, MissingOrMalformedPlistGivesEmptyContainerAndALogLine) {
    LogCapture capture;
    const std::string cases[] = {kData + "does-not-exist.plist", kData + "malformed.plist"};
    // Both kinds of failure must give a usable empty container, so callers need no null check but
    // cannot tell a failed read from an empty plist.
    for (const auto& path : cases) {
        Dictionary* d = fu->createDictionaryWithContentsOfFile(path);
        ASSERT_NE(d, nullptr) << path;
        EXPECT_EQ(d->count(), 0u) << path;
        Array* a = fu->createArrayWithContentsOfFile(path);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->count(), 0u);
    }
    EXPECT_TRUE(capture.containsSubstring("plist: malformed"));
    // An array at the root is not a dictionary.
    EXPECT_EQ(
        fu->createDictionaryWithContentsOfString("<plist><array><string>x</string></array></plist>")
            ->count(),
        0u);
}

// A parser that calls itself for each level would need 20000 nested calls here. Only a non-null
// answer is required; how much of the nesting is kept is left open.
TEST_F(FileUtilsTest, DeeplyNestedPlistDoesNotExhaustTheStack) {
    std::string xml = "<plist>";
    for (int i = 0; i < 20000; ++i) xml += "<array>";
    for (int i = 0; i < 20000; ++i) xml += "</array>";
    xml += "</plist>";
    // The substr drops "<plist>" (7 characters) and "</plist>" (8), 15 in all, so the bare arrays
    // become the value of "k".
    Dictionary* d = fu->createDictionaryWithContentsOfString(
        "<plist><dict><key>k</key>" + xml.substr(7, xml.size() - 15) + "</dict></plist>");
    EXPECT_NE(d, nullptr);
}

TEST_F(FileUtilsTest, FullPathSearchesPathsInOrderAndReadsFiles) {
    auto saved = fu->getSearchPaths();
    // The first directory does not exist, so finding the file shows that the search goes on to the
    // next entry. A name found nowhere, or an absolute one, comes back unchanged.
    fu->setSearchPaths({"/nonexistent", kData});
    EXPECT_EQ(fu->fullPathForFilename("sample.plist"), kData + "sample.plist");
    EXPECT_EQ(fu->fullPathForFilename("absent.png"), "absent.png");
    EXPECT_EQ(fu->fullPathForFilename("/abs/x"), "/abs/x");
    EXPECT_TRUE(fu->isFileExist(kData + "sample.plist"));
    EXPECT_FALSE(fu->isFileExist(kData));  // a directory is not a file
    EXPECT_NE(fu->getStringFromFile("sample.plist").find("<plist"), std::string::npos);
    EXPECT_TRUE(fu->getDataFromFile("absent.png").empty());
    // A name that resolves to a directory (a font page named "") reads as nothing.
    EXPECT_TRUE(fu->getDataFromFile(kData).empty());
    EXPECT_TRUE(fu->getStringFromFile(kData).empty());
    fu->setSearchPaths(saved);
}

TEST_F(FileUtilsTest, DataReadsEveryByteOfAFileOfAnySize) {
    // Sizes around the reader's 64 KiB blocks; every byte value occurs.
    for (std::size_t size : {0u, 1u, 65535u, 65536u, 65537u, 200000u}) {
        SCOPED_TRACE(size);
        std::vector<unsigned char> bytes(size);
        // As 131 is odd, any 256 bytes in a row hold every value once: 7, 138, 13 and so on. This
        // includes zero and line ends, which a text-mode read could spoil.
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i * 131 + 7);
        // The process id keeps test processes running side by side from writing the same file.
        const std::string path =
            ::testing::TempDir() + "file-utils-data-" + std::to_string(::getpid()) + ".bin";
        {
            // Each size reuses the path, so the old content is truncated. The stream closes at the
            // end of this scope, which flushes the bytes before they are read back.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        }
        EXPECT_EQ(fu->getDataFromFile(path), bytes);
    }
}

TEST_F(FileUtilsTest, TheWritablePathReadsBackAsItWasSet) {
    std::string saveWritable = fu->getWritablePath();
    // The path is kept byte for byte: no slash is added or removed, and empty and non-ASCII paths
    // are accepted.
    for (const char* path : {"/tmp/x", "/tmp/x/", "", "/data/\xC3\xA9t\xC3\xA9"}) {
        fu->setWritablePath(path);
        EXPECT_EQ(fu->getWritablePath(), path);
    }
    fu->setWritablePath(saveWritable);
}

}  // namespace
