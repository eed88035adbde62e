// Phrases live in blocks: what a library drop gives back, and what a phrase
// held past its library keeps.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/Log.h"
#include "base/Ref.h"
#include "base/Value.h"
#include "content/Phrase.h"
#include "content/PhraseManager.h"
#include "content/PhraseSlab.h"

namespace {

std::string library(int phrases, const std::string& word) {
    std::string out = "{\"protos\":[";
    for (int i = 0; i < phrases; ++i) {
        out += (i ? "," : "") + std::string("{\"p\":\"") + word + " " + std::to_string(i) +
               "\",\"id\":" + std::to_string(i + 1) + ",\"c\":" + std::to_string(i % 4 + 1) +
               ",\"e\":1}";
    }
    return out + "]}";
}

TEST(PhraseSlab, SlotsAreAlignedApartAndEveryBlockComesBackInAnyOrderOfRelease) {
    const std::size_t before = PhraseSlab::blockCount();
    struct Case {
        const char* order;
        std::size_t size;
    } cases[] = {{"in order", 56}, {"backwards", 64}, {"odd then even", 24}, {"largest", 256}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        const std::size_t count = 5000;  // several blocks
        std::vector<unsigned char*> slots;
        for (std::size_t i = 0; i < count; ++i) {
            auto* slot = static_cast<unsigned char*>(PhraseSlab::allocate(c.size));
            ASSERT_NE(slot, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(slot) % alignof(std::max_align_t), 0u);
            std::memset(slot, static_cast<int>(i & 0xFF), c.size);
            slots.push_back(slot);
        }
        EXPECT_GT(PhraseSlab::blockCount(), before + 1);
        // No slot overlaps another: each still holds what was written into it.
        for (std::size_t i = 0; i < count; ++i) {
            ASSERT_EQ(slots[i][0], i & 0xFF);
            ASSERT_EQ(slots[i][c.size - 1], i & 0xFF);
        }
        std::vector<std::size_t> order;
        if (std::string(c.order) == "backwards") {
            for (std::size_t i = count; i-- > 0;) order.push_back(i);
        } else if (std::string(c.order) == "odd then even") {
            for (std::size_t i = 1; i < count; i += 2) order.push_back(i);
            for (std::size_t i = 0; i < count; i += 2) order.push_back(i);
        } else {
            for (std::size_t i = 0; i < count; ++i) order.push_back(i);
        }
        for (std::size_t i : order) PhraseSlab::release(slots[i], c.size);
        // Only the block new slots come from may stay.
        EXPECT_LE(PhraseSlab::blockCount(), before + 1);
    }
    EXPECT_EQ(PhraseSlab::allocate(PhraseSlab::kMaxSlot + 1), nullptr);
    EXPECT_EQ(PhraseSlab::allocate(0), nullptr);
}

TEST(PhraseSlab, APhraseHeldPastItsLibraryStaysWholeAndTheRestIsGivenBack) {
    PhraseManager* manager = PhraseManager::sharedManager();
    stage::LogCapture quiet;
    stage::RefPtr<Phrase> kept;
    std::size_t loaded = 0;
    {
        stage::AutoreleasePool pool;
        manager->reset();
    }
    // Phrases other tests of the process still hold keep their blocks.
    const std::size_t base = PhraseSlab::blockCount();
    {
        stage::AutoreleasePool pool;
        manager->reset();
        ASSERT_TRUE(manager->loadPhraseDict(library(20000, "FIRST"), "en"));
        loaded = PhraseSlab::blockCount();
        auto* cat = manager->getPhraseDict()->get<stage::IntDictionary>(2);
        ASSERT_NE(cat, nullptr);
        kept = cat->get<Phrase>(10002);
        ASSERT_NE(kept.get(), nullptr);
    }
    {
        stage::AutoreleasePool pool;
        manager->reset();
        ASSERT_TRUE(manager->loadPhraseDict(library(20000, "SECOND"), "en"));
    }
    {
        stage::AutoreleasePool pool;
        manager->reset();
    }
    // The held phrase (read under the sanitizer) is as it was.
    EXPECT_EQ(kept->getAnswer()->getString(), "FIRST 10001");
    EXPECT_EQ(kept->getPhraseID(), 10002);
    EXPECT_EQ(kept->getCatID(), 2);
    // Two dropped libraries gave back their blocks but the held one's and
    // the one new phrases come from.
    EXPECT_GT(loaded, base + 10);
    EXPECT_LE(PhraseSlab::blockCount(), base + 2);
    kept = nullptr;
    EXPECT_LE(PhraseSlab::blockCount(), base + 1);
}

}  // namespace
