#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "JsonTestUtil.h"
#include "json/cwjson.h"
#include "json/cwjsonMemory.h"

using jsontest::parseExact;

namespace {

// A compact document of about `bytes` bytes, so it prints back as itself;
// `salt` varies the content between documents of the same size.
std::string document(std::size_t bytes, int salt) {
    std::string text = "{\"protos\":[";
    for (int id = 0; text.size() < bytes; ++id) {
        if (id) text += ',';
        text += "{\"p\":\"PHRASE NUMBER " + std::to_string(id * 7 + salt) +
                " WITH SOME WORDS\",\"id\":" + std::to_string(id) +
                ",\"c\":" + std::to_string(salt % 40) + ",\"e\":true,\"x\":[null,-1.5]}";
    }
    text += "]}";
    return text;
}

class JsonMemory : public ::testing::Test {
protected:
    void SetUp() override { cwjson::releaseCachedChunks(); }
    void TearDown() override { cwjson::releaseCachedChunks(); }
};

TEST_F(JsonMemory, DocumentsReadIntoReusedMemoryAreIntact) {
    // Shapes and sizes differ so that reused chunks hold stale nodes of
    // another layout; every document must still print back exactly.
    const std::size_t sizes[] = {200000, 300, 50000, 200000, 20, 120000};
    cwjson::Root kept;
    for (int round = 0; round < 2; ++round) {
        int salt = 0;
        for (std::size_t size : sizes) {
            std::string text = document(size, ++salt + round);
            // One document outlives the next reads and is trimmed meanwhile.
            bool keep = size == 50000 && round == 0;
            cwjson::Root scratch;
            cwjson::Root& root = keep ? kept : scratch;
            parseExact(root, text);
            EXPECT_EQ(root.printToString(false), text) << size;
        }
    }
    cwjson::Array& protos = kept.getObject().getValue("protos").toArray();
    while (protos.getChildCount() > 1) protos.removeValue(1);
    EXPECT_EQ(kept.printToString(false),
              "{\"protos\":[{\"p\":\"PHRASE NUMBER 3 WITH SOME WORDS\",\"id\":0,\"c\":3,"
              "\"e\":true,\"x\":[null,-1.5]}]}");
}

TEST_F(JsonMemory, FreedNodeMemoryIsKeptUpToTheLimitAndReused) {
    std::string text = document(100000, 1);
    {
        cwjson::Root root;
        parseExact(root, text);
        EXPECT_EQ(cwjson::cachedChunkBytes(), 0u);
    }
    std::size_t kept = cwjson::cachedChunkBytes();
    EXPECT_GT(kept, 0u);
    EXPECT_LE(kept, cwjson::kChunkCacheLimit);
    {
        // The same document fits exactly the memory the first one gave back.
        cwjson::Root root;
        parseExact(root, text);
        EXPECT_EQ(cwjson::cachedChunkBytes(), 0u);
        EXPECT_EQ(root.printToString(false), text);
    }
    EXPECT_EQ(cwjson::cachedChunkBytes(), kept);

    // A document whose nodes take far more than the limit fills the cache to
    // the limit and no further.
    {
        cwjson::Root big;
        parseExact(big, document(1500000, 2));
    }
    EXPECT_LE(cwjson::cachedChunkBytes(), cwjson::kChunkCacheLimit);
    EXPECT_GT(cwjson::cachedChunkBytes(), cwjson::kChunkCacheLimit / 2);
}

TEST_F(JsonMemory, ReleasingTheCacheLeavesLiveDocumentsAlone) {
    std::string first = document(60000, 3);
    std::string second = document(60000, 4);
    {
        cwjson::Root gone;
        parseExact(gone, first);
    }
    cwjson::Root alive;
    parseExact(alive, second);
    {
        cwjson::Root gone;
        parseExact(gone, first);
    }
    ASSERT_GT(cwjson::cachedChunkBytes(), 0u);
    cwjson::releaseCachedChunks();
    EXPECT_EQ(cwjson::cachedChunkBytes(), 0u);
    EXPECT_EQ(alive.printToString(false), second);
    alive.getObject().removeValue("protos");
    EXPECT_EQ(alive.printToString(false), "{}");
}

TEST_F(JsonMemory, ADocumentMayDieOnAnotherThread) {
    std::string text = document(80000, 5);
    auto root = std::make_unique<cwjson::Root>();
    parseExact(*root, text);
    std::string printedThere;
    std::thread other([&root, &printedThere] {
        printedThere = root->printToString(false);
        root.reset();
        // This thread reads its own document into what the first one left.
        cwjson::Root mine;
        parseExact(mine, "[1,2,3]");
        EXPECT_EQ(mine.printToString(false), "[1,2,3]");
    });
    other.join();
    EXPECT_EQ(printedThere, text);
    EXPECT_GT(cwjson::cachedChunkBytes(), 0u);
    cwjson::Root here;
    parseExact(here, text);
    EXPECT_EQ(here.printToString(false), text);
}

}  // namespace
