/*
 * Checks that JSON documents stay intact while their node memory is cached, reused, edited and
 * copied. Most cases parse a text, change or destroy some documents, and compare the compact print
 * with the expected text, so stale or shared memory shows up as a difference. The JsonMemory cases
 * also measure the chunk cache, which outlives the documents, and therefore start with it empty.
 * The JsonDocumentMemory cases make no claim about its size; they cover names and strings of many
 * lengths, the sibling links of containers, and values moved between documents.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "JsonTestUtil.h"
#include "json/cwjson.h"
#include "json/cwjsonMemory.h"

using jsontest::parseExact;

namespace {

// A compact document of about `bytes` bytes, so it prints back as itself;
// `salt` varies the content between documents of the same size.
std::string document(std::size_t bytes, int salt) {
    // The size is tested before each record is added, so the text ends up past the requested size
    // by at most one record and the closing brackets. Even document(20, 5) holds one record, since
    // the opening is only 11 characters long.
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

// The byte counts are compared with zero and with each other, so chunks left over from an earlier
// test would upset them.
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
            // The salts run 1 to 6 in the first round and 2 to 7 in the second, so the same place
            // in the list never gets the same text twice. The kept document, third in round 0, has
            // salt 3, which is where the 3s in the final expectation come from.
            std::string text = document(size, ++salt + round);
            // One document outlives the next reads and is trimmed meanwhile.
            bool keep = size == 50000 && round == 0;
            // Destroyed at the end of each pass, which hands its chunks back for the next read. It
            // stays empty in the pass that fills the kept document.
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
        // A live document's chunks do not count as cached; they enter the count only when the
        // document is destroyed.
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
    // The lower bound proves that the cache really filled up; an empty cache would pass the check
    // above.
    EXPECT_GT(cwjson::cachedChunkBytes(), cwjson::kChunkCacheLimit / 2);
}

TEST_F(JsonMemory, ReleasingTheCacheLeavesLiveDocumentsAlone) {
    std::string first = document(60000, 3);
    std::string second = document(60000, 4);
    {
        cwjson::Root gone;
        parseExact(gone, first);
    }
    // Read while the cache holds chunks from the destroyed document, so it can be built on reused
    // memory. The next block then fills the cache again beside it, and the release has something
    // to free while this document lives.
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
    // Taking nodes out after the release shows that the document can still free its own memory
    // once the cache has been emptied.
    alive.getObject().removeValue("protos");
    EXPECT_EQ(alive.printToString(false), "{}");
}

TEST_F(JsonMemory, ADocumentMayDieOnAnotherThread) {
    std::string text = document(80000, 5);
    auto root = std::make_unique<cwjson::Root>();
    parseExact(*root, text);
    std::string printedThere;
    // The lambda holds references to root and printedThere, so both must stay in place, and
    // neither may be touched here, until join returns.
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
    // Memory given back on the finished thread must still be counted on this one.
    EXPECT_GT(cwjson::cachedChunkBytes(), 0u);
    cwjson::Root here;
    parseExact(here, text);
    EXPECT_EQ(here.printToString(false), text);
}

}  // namespace

namespace {

// Checks the links of every child against the container's view of them.
void expectConsistentLinks(const cwjson::Value& container) {
    // Trails one step behind v, so each back link is checked against the node just visited. After
    // the loop it is the last child, or null for an empty container, where the count must be 0.
    const cwjson::Value* prev = nullptr;
    std::size_t count = 0;
    for (const cwjson::Value* v = container.getFirstChild(); v; v = v->getNext()) {
        EXPECT_EQ(v->getParent(), &container);
        EXPECT_EQ(v->getPrev(), prev);
        EXPECT_TRUE(v->isLinked());
        prev = v;
        ++count;
    }
    EXPECT_EQ(container.getLastChild(), prev);
    EXPECT_EQ(container.getChildCount(), count);
}

TEST(JsonDocumentMemory, NamesAndStringsOfEveryLengthReadBackAndChangeSafely) {
    // Lengths around what a node holds in place, escaped texts (decoded into
    // a scratch buffer reused from one text to the next) and a string far
    // larger than a chunk.
    const std::string huge(400000, 'h');
    const std::vector<std::pair<std::string, std::string>> members = {
        {"", ""},
        {"a", "b"},
        {"eightchr", "twelve chars"},
        {"ninechars", "thirteen char"},
        {"tab\\tkey and more", "\\u00e9t\\u00e9 \\ud83d\\ude00 and a longer tail"},
        {"\\\"q\\\"", "\\n"},
        {std::string(200, 'k'), huge},
        {"after", std::string(100, 's')},
    };
    const std::vector<std::pair<std::string, std::string>> read = {
        {"", ""},
        {"a", "b"},
        {"eightchr", "twelve chars"},
        {"ninechars", "thirteen char"},
        {"tab\tkey and more", "\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80 and a longer tail"},
        {"\"q\"", "\n"},
        {std::string(200, 'k'), huge},
        {"after", std::string(100, 's')},
    };
    std::string text = "{";
    for (const auto& m : members) {
        text += (text.size() > 1 ? ",\"" : "\"") + m.first + "\":\"" + m.second + "\"";
    }
    text += "}";

    cwjson::Root root;
    parseExact(root, text);
    cwjson::Object& object = root.getObject();
    const cwjson::Value* v = object.getFirstChild();
    for (const auto& m : read) {
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->getName(), m.first);
        EXPECT_EQ(v->toString().getValue(), m.second) << m.first;
        // Lookup by name must give this very node, so the names in the list have to be distinct.
        EXPECT_EQ(&object.getValue(m.first), v);
        v = v->getNext();
    }
    expectConsistentLinks(object);

    // Changing read texts to every kind of length, back and forth; the
    // sanitizers see a text freed twice or never.
    const std::vector<std::string> values = {"x", std::string(50, 'y'), "", std::string(13, 'z'),
                                             std::string(12, 'w')};
    for (const std::string& value : values) {
        for (cwjson::Value* m = object.getFirstChild(); m; m = m->getNext()) {
            m->toString().setValue(value);
            // Each of the five values adds one underscore, so the empty first name ends as
            // "_____".
            m->setName(m->getName() + "_");
        }
        for (cwjson::Value* m = object.getFirstChild(); m; m = m->getNext()) {
            EXPECT_EQ(m->toString().getValue(), value);
        }
    }
    EXPECT_EQ(object.getFirstChild()->getName(), "_____");
    EXPECT_EQ(object.getLastChild()->getName(), "after_____");
    cwjson::Root again;
    parseExact(again, root.printToString(false));
    EXPECT_EQ(again.printToString(true), root.printToString(true));
}

TEST(JsonDocumentMemory, ContainersStayConsistentThroughEveryEdit) {
    using Edit = std::function<void(cwjson::Array&)>;
    struct Case {
        const char* what;
        Edit edit;
        const char* printed;
    };
    // As the last argument of linkValueSafe, 1 inserts before the given index and 2 replaces the
    // element there. Each case starts from [0,1,2]; appending after an edit shows whether the
    // container still knows its last child.
    const std::vector<Case> cases = {
        {"insert at the front", [](cwjson::Array& a) { a.linkValueSafe(new cwjson::Null(), 0, 1); },
         "[null,0,1,2]"},
        {"insert before the last",
         [](cwjson::Array& a) { a.linkValueSafe(new cwjson::Null(), 2, 1); }, "[0,1,null,2]"},
        {"replace the first", [](cwjson::Array& a) { a.linkValueSafe(new cwjson::Null(), 0, 2); },
         "[null,1,2]"},
        {"replace the last, then append",
         [](cwjson::Array& a) {
             a.linkValueSafe(new cwjson::Null(), 2, 2);
             a.pushNumber(3);
         },
         "[0,1,null,3]"},
        {"remove the last, then append",
         [](cwjson::Array& a) {
             a.removeValue(2);
             a.pushNumber(3);
         },
         "[0,1,3]"},
        {"remove the first, then insert at the front",
         [](cwjson::Array& a) {
             a.removeValue(0);
             a.linkValueSafe(new cwjson::Boolean(true), 0, 1);
         },
         "[true,1,2]"},
        {"remove all, then append",
         [](cwjson::Array& a) {
             while (a.getChildCount()) a.removeValue(0);
             a.pushNumber(9);
         },
         "[9]"},
        {"delete a read element directly, then a made one",
         [](cwjson::Array& a) {
             // A linked value deleted directly has to unlink itself. The steps give [0,2], then
             // [0,2,7], then [0,2], then [2].
             delete &a.getValue(1);
             a.pushNumber(7);
             delete &a.getValue(2);
             delete &a.getValue(0);
         },
         "[2]"},
    };
    for (const Case& c : cases) {
        cwjson::Root root;
        parseExact(root, "[0,1,2]");
        c.edit(root.getArray());
        EXPECT_EQ(root.printToString(false), c.printed) << c.what;
        expectConsistentLinks(root.getArray());
        expectConsistentLinks(root);
    }

    // Objects: replacing the last member by name keeps appends after it.
    cwjson::Root root;
    parseExact(root, "{\"a\":1,\"b\":2}");
    cwjson::Object& object = root.getObject();
    object.setString("b", "two");
    object.setNumber("c", 3);
    object.removeValue("c");
    object.setNull("d");
    object.removeValue("a");
    // The old "a" was removed, so this one is appended at the end, after "d".
    object.setBoolean("a", false);
    EXPECT_EQ(root.printToString(false), "{\"b\":\"two\",\"d\":null,\"a\":false}");
    expectConsistentLinks(object);
}

TEST(JsonDocumentMemory, DocumentsMadeFromReadOnesOutliveThem) {
    // A document built from parts of read documents, and read documents
    // holding values made elsewhere, each outliving the others.
    const std::string first = document(120000, 6);
    const std::string second =
        "{\"keep\":{\"long member name\":[\"a string longer than twelve\","
        "{\"x\":true}]},\"drop\":[1,2,3]}";
    cwjson::Root built;
    // Handed to built on the next line and not deleted here; the pointer is usable only while
    // built keeps its content.
    auto* top = new cwjson::Object();
    built.linkValue(top);
    std::string expected;
    {
        auto a = std::make_unique<cwjson::Root>();
        auto b = std::make_unique<cwjson::Root>();
        parseExact(*a, first);
        parseExact(*b, second);
        // The values must be copied: b is read over and a destroyed below, yet both texts are
        // still expected in built. A whole Root, as on the next line, prints as its document
        // without an extra level.
        top->setValue("fromB", b->getObject().getValue("keep"));
        top->setValue("wholeA", *a);
        // Values made here and read there, mixed in a read document.
        b->getObject().linkValue("drop", new cwjson::String("made here, longer than twelve"));
        // Record 3 of a document with salt 6: its phrase number is 3 * 7 + 6 = 27 and its "c" is
        // 6.
        b->getObject().setValue("copyOfA", a->getObject().getValue("protos").toArray().getValue(3));
        a.reset();
        // Taken after a is gone, so copyOfA must stand without its source. Reading over b on the
        // next line must not change this copy either.
        top->setValue("fromB again", *b);
        parseExact(*b, "[\"read over\"]");
        EXPECT_EQ(b->printToString(false), "[\"read over\"]");
        expected =
            "{\"fromB\":{\"long member name\":[\"a string longer than twelve\",{\"x\":true}]},"
            "\"wholeA\":" +
            first +
            ",\"fromB again\":{\"keep\":{\"long member name\":[\"a string longer than "
            "twelve\",{\"x\":true}]},\"drop\":\"made here, longer than twelve\","
            "\"copyOfA\":{\"p\":\"PHRASE NUMBER 27 WITH SOME WORDS\",\"id\":3,\"c\":6,"
            "\"e\":true,\"x\":[null,-1.5]}}}";
    }
    // Both sources are destroyed by now. Freeing the chunks they left behind exposes anything in
    // built that still points into them.
    cwjson::releaseCachedChunks();
    EXPECT_EQ(built.printToString(false), expected);
    std::unique_ptr<cwjson::Value> copy(built.clone());
    // Discards the content the clone was made from, so the last check passes only if the clone
    // shares nothing with it.
    built.parse("{}");
    EXPECT_EQ(static_cast<cwjson::Root&>(*copy).printToString(false), expected);
}

}  // namespace
