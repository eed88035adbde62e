/*
 * Drives the shared spinner manager from JSON text and checks the wheels and blocks that come out.
 * Wheels and blocks arrive in separate documents: a wheel first carries just block ids, and
 * addBlocksToSpinners later turns these into block pointers, so checks on a wheel's values come
 * after that call. Since the manager is one shared object, its lists are emptied between cases by
 * init. The remaining tests work on single blocks: the cache paths built from their file names,
 * and the reference that WheelBlockData holds on a block.
 */
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "base/FileUtils.h"
#include "game/ProtoSpinnerManager.h"
#include "game/WheelBlockData.h"

namespace {

class WheelDefinitionsTest : public ScriptedHostTest {
protected:
    WheelDefinitionsTest() {
        manager = ProtoSpinnerManager::sharedManager();
        manager->init();  // empty lists, as at start
    }

    // Wraps one element in a document of its own and returns the first block. The init beforehand
    // is what makes index 0 the new block and not one left from an earlier call. It also empties
    // the list the previous block was in, so finish with one result before parsing the next.
    ProtoSpinnerBlock* parseBlock(const std::string& element) {
        manager->init();
        manager->generateProtoSpinnerBlocksWithJson("{\"protos\":[" + element + "]}");
        return manager->getSpinnerBlocks()->at<ProtoSpinnerBlock>(0);
    }

    // An empty result can mean either no wheel for the round or a wheel without linked blocks;
    // check getSpinnerByRound where the difference matters.
    std::vector<int> blockValues(int round) {
        std::vector<int> out;
        ProtoSpinner* wheel = manager->getSpinnerByRound(round);
        if (!wheel) return out;
        // The cast is unchecked and relies on a wheel's array holding nothing but
        // ProtoSpinnerBlock objects.
        for (stage::Ref* r : *wheel->getBlocks())
            out.push_back(static_cast<ProtoSpinnerBlock*>(r)->getValue());
        return out;
    }

    ProtoSpinnerManager* manager = nullptr;
};

TEST_F(WheelDefinitionsTest, BlockKindsAndColoursFromTheirWords) {
    struct Case {
        const char* type;
        SpinnerBlockType kind;
    };
    // Matching is exact and case-sensitive. A word outside the four known ones, even "Number" or
    // the empty text, makes a custom block and not an error.
    const Case kinds[] = {{"number", SpinnerBlockNumber},     {"busted", SpinnerBlockBusted},
                          {"losespin", SpinnerBlockLoseSpin}, {"bonus", SpinnerBlockBonus},
                          {"promo", SpinnerBlockCustom},      {"", SpinnerBlockCustom},
                          {"Number", SpinnerBlockCustom}};
    for (const auto& c : kinds)
        EXPECT_EQ(ProtoSpinnerBlock::blockTypeByString(c.type), c.kind) << c.type;

    // An unknown colour such as "teal" falls back to None, unlike an unknown type, which has a
    // meaning of its own.
    const std::pair<const char*, SpinnerBlockColor> colours[] = {
        {"red", SpinnerBlockColorRed},
        {"orange", SpinnerBlockColorOrange},
        {"green", SpinnerBlockColorGreen},
        {"blue", SpinnerBlockColorBlue},
        {"purple", SpinnerBlockColorPurple},
        {"violet", SpinnerBlockColorViolet},
        {"black", SpinnerBlockColorBlack},
        {"white", SpinnerBlockColorWhite},
        {"lightblue", SpinnerBlockColorLightBlue},
        {"teal", SpinnerBlockColorNone},
    };
    for (const auto& c : colours)
        EXPECT_EQ(ProtoSpinnerBlock::blockColorByString(c.first), c.second) << c.first;
    // Pins the number behind the enumerator, so reordering the colours fails here.
    EXPECT_EQ(SpinnerBlockColorBlue, 4);
}

TEST_F(WheelDefinitionsTest, BlockFieldsAndCustomKeysOnlyOnCustomBlocks) {
    // "bonus" is a known type, so the custom_text key is ignored and stays empty. The absent
    // bg_color gives None and does not stop the parse, whereas an absent type does.
    ProtoSpinnerBlock* bonus = parseBlock(
        R"({"proto_spinner_block_id":"4","value":"0","type":"bonus","custom_text":"x"})");
    ASSERT_NE(bonus, nullptr);
    EXPECT_TRUE(bonus->isBonus());
    EXPECT_EQ(bonus->getCustomText(), "");
    EXPECT_EQ(bonus->getBlockColor(), SpinnerBlockColorNone);

    // The adjacent raw literals join into one JSON object. "promo" is not a known type word, which
    // makes the block custom and lets the custom keys through; the id and value are numbers
    // written as text.
    ProtoSpinnerBlock* promo = parseBlock(
        R"({"proto_spinner_block_id":"5","value":"750","bg_color":"green","type":"promo",)"
        R"("custom_text":"sponsor","custom_spin_asset_fg":"fg.png","custom_spin_asset_bg":"bg.png",)"
        R"("custom_atlas_image":"atlas.png","custom_atlas_map":"atlas.plist"})");
    ASSERT_NE(promo, nullptr);
    EXPECT_TRUE(promo->isCustom());
    EXPECT_EQ(promo->getProtoID(), 5u);
    EXPECT_EQ(promo->getValue(), 750);
    EXPECT_EQ(promo->getBlockColor(), SpinnerBlockColorGreen);
    EXPECT_EQ(promo->getCustomText(), "sponsor");
    EXPECT_EQ(promo->getCustomSpinAssetFG(), "fg.png");
    EXPECT_EQ(promo->getCustomSpinAssetBG(), "bg.png");
    EXPECT_EQ(promo->getCustomAtlasImageName(), "atlas.png");
    EXPECT_EQ(promo->getCustomAtlasMapName(), "atlas.plist");
}

TEST_F(WheelDefinitionsTest, NumericTextsReadLikeAtoiWithoutOverflow) {
    // Leading spaces are skipped and reading stops at the first character that is no digit, so
    // "12abc" gives 12. Out-of-range texts clamp to the int limits, where atoi itself has
    // undefined behaviour. The minimum is written as a subtraction because 2147483648 alone does
    // not fit an int.
    const std::pair<const char*, int> cases[] = {
        {"250", 250},
        {"-1", -1},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {" 42", 42},
        {"99999999999999", 2147483647},
        {"-99999999999999", -2147483647 - 1},
    };
    for (const auto& c : cases) {
        // The text is spliced into the JSON unescaped, so a new case must not contain quotes or
        // backslashes.
        ProtoSpinnerBlock* b =
            parseBlock(std::string(R"({"proto_spinner_block_id":"1","value":")") + c.first +
                       R"(","type":"number"})");
        ASSERT_NE(b, nullptr) << c.first;
        EXPECT_EQ(b->getValue(), c.second) << c.first;
    }
}

TEST_F(WheelDefinitionsTest, WheelsLinkTheirBlocksInOrder) {
    // The wheels are read before any block exists, which works because they keep ids until
    // linking. Wheels 1 and 2 both claim round 1, and wheel 1 mixes a fractional, a repeated and
    // an unknown id.
    manager->generateProtoSpinnersWithJson(
        R"({"protos":[{"proto_spinner_id":"1","round":"1","proto_spinner_block_ids":[10,12.7,10,99,11]},)"
        R"({"proto_spinner_id":"2","round":"1","proto_spinner_block_ids":[11]},)"
        R"({"proto_spinner_id":"3","round":"2","proto_spinner_block_ids":[13,14]}]})");
    manager->generateProtoSpinnerBlocksWithJson(
        R"({"protos":[{"proto_spinner_block_id":"10","value":"100","type":"number"},)"
        R"({"proto_spinner_block_id":"11","value":"-1","type":"busted"},)"
        R"({"proto_spinner_block_id":"12","value":"500","type":"number"},)"
        R"({"proto_spinner_block_id":"13","value":"-2","type":"losespin"},)"
        R"({"proto_spinner_block_id":"14","value":"0","type":"bonus"}]})");
    stage::LogCapture log;
    manager->addBlocksToSpinners();

    // The later wheel of round 1 is the one served; both stay in the list.
    EXPECT_EQ(manager->getProtos()->count(), 3u);
    EXPECT_EQ(manager->getSpinnerByRound(1)->getProtoID(), 2u);
    // Wheel 2 lists only block 11, whose value is -1; wheel 1 would have given four values.
    EXPECT_EQ(blockValues(1), (std::vector<int>{-1}));
    // The id map is keyed by the id as text, and it still reaches wheel 1 although round 1 now
    // serves wheel 2.
    auto* first = manager->getProtoIDMap()->get<ProtoSpinner>("1");
    ASSERT_NE(first, nullptr);
    std::vector<int> values;
    for (stage::Ref* r : *first->getBlocks())
        values.push_back(static_cast<ProtoSpinnerBlock*>(r)->getValue());
    // 12.7 names block 12, the repeated id shows twice, the unknown 99 is skipped.
    EXPECT_EQ(values, (std::vector<int>{100, 500, 100, -1}));
    EXPECT_TRUE(log.containsSubstring("unknown block 99"));
    EXPECT_EQ(first->getHighestValue(), 500);
    // Zero is the answer both for a wheel without a positive value and for a round without a
    // wheel, so callers cannot tell the two apart by it.
    EXPECT_EQ(manager->getHighestValueByRound(2), 0);  // all values below 1
    EXPECT_EQ(manager->getHighestValueByRound(7), 0);  // no wheel
    EXPECT_EQ(manager->getSpinnerByRound(7), nullptr);

    // Linking again after more blocks arrive refills each wheel's own array.
    stage::RefPtr<stage::Array> held(first->getBlocks());
    // A second blocks document adds to the first: blocks 10, 11 and 12 must still resolve for the
    // count of five below.
    manager->generateProtoSpinnerBlocksWithJson(
        R"({"protos":[{"proto_spinner_block_id":"99","value":"900","type":"number"}]})");
    manager->addBlocksToSpinners();
    // The held reference keeps the array alive, so its address cannot be reused by a new one and
    // equal pointers do mean the same object.
    EXPECT_EQ(first->getBlocks(), held.get());
    // The ids 10, 12, 10, 99 and 11 now all resolve, giving 5. Appending without emptying first
    // would give 4 + 5 = 9.
    EXPECT_EQ(held->count(), 5u);
    // The highest value follows the new links: it was 500 before block 99 brought 900.
    EXPECT_EQ(first->getHighestValue(), 900);
}

TEST_F(WheelDefinitionsTest, ABadElementStopsItsDocumentKeepingEarlierOnes) {
    struct Case {
        const char* what;
        std::string blocks;
        std::size_t kept;
    };
    const std::string ok = R"({"proto_spinner_block_id":"1","value":"100","type":"number"})";
    // The malformed text holds one complete block yet keeps none, because the whole document must
    // parse before any block is made. In a well-formed document the elements are taken in turn, so
    // the good first one survives a bad second: one without a type, with a bare number as value,
    // or not an object.
    const Case cases[] = {
        {"malformed", "{\"protos\":[" + ok + ",", 0},
        {"no protos", "{}", 0},
        {"missing type", "{\"protos\":[" + ok + R"(,{"proto_spinner_block_id":"2","value":"5"}]})",
         1},
        {"value a number",
         "{\"protos\":[" + ok + R"(,{"proto_spinner_block_id":"2","value":5,"type":"number"}]})",
         1},
        {"element an array", "{\"protos\":[" + ok + ",[1]]}", 1},
        {"empty", "", 0},
    };
    for (const auto& c : cases) {
        manager->init();
        stage::LogCapture log;
        manager->generateProtoSpinnerBlocksWithJson(c.blocks);
        // contains compares whole lines, so the message must match to the last character.
        EXPECT_TRUE(log.contains("protoSpinnerManager parsing error!!!!!")) << c.what;
        EXPECT_EQ(manager->getSpinnerBlocks()->count(), c.kept) << c.what;
        // The document is echoed first, except an empty one.
        EXPECT_EQ(
            log.contains("TESTING(in ProtoSpinnerManager::generateProtoSpinnerBlocksWithJson): " +
                         c.blocks),
            !c.blocks.empty())
            << c.what;
    }
    manager->init();
    stage::LogCapture log;
    // The second wheel gives its ids as text instead of an array. That stops the document there,
    // while wheel 1 stays listed and can be found by its round.
    manager->generateProtoSpinnersWithJson(
        R"({"protos":[{"proto_spinner_id":"1","round":"1","proto_spinner_block_ids":[1]},)"
        R"({"proto_spinner_id":"2","round":"2","proto_spinner_block_ids":"1"}]})");
    EXPECT_TRUE(log.contains("protoSpinnerManager parsing error!!!!!"));
    EXPECT_TRUE(
        log.containsSubstring("TESTING(in ProtoSpinnerManager::generateProtoSpinnersWithJson): {"));
    EXPECT_EQ(manager->getProtos()->count(), 1u);
    EXPECT_NE(manager->getSpinnerByRound(1), nullptr);
}

// Cast to an unsigned id, -1 would become 4294967295 and be looked up as a block. It is dropped
// while the wheel is read, so only 5 remains in the id list.
TEST_F(WheelDefinitionsTest, NegativeBlockIdsAreSkippedNotWrapped) {
    manager->generateProtoSpinnersWithJson(
        R"({"protos":[{"proto_spinner_id":"1","round":"1","proto_spinner_block_ids":[-1,5]}]})");
    ProtoSpinner* wheel = manager->getSpinnerByRound(1);
    ASSERT_NE(wheel, nullptr);
    ASSERT_EQ(wheel->getBlockIDs()->count(), 1u);
    auto* id = wheel->getBlockIDs()->at<ProtoSpinnerBlockID>(0);
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->getBlockID(), 5u);
}

TEST_F(WheelDefinitionsTest, AtlasPathsStayInsideTheCacheDirectory) {
    stage::FileUtils::sharedFileUtils()->setWritablePath("/data/cache/");
    struct Case {
        const char* name;
        std::string path;
    };
    // A name that is not a plain file name gives an empty path. That includes the empty name,
    // which must not yield the cache directory itself.
    const Case cases[] = {
        {"sponsor.plist", "/data/cache/sponsor.plist"},
        {"../../shared_prefs/x", ""},
        {"sub/dir.png", ""},
        {"", ""},
    };
    // All four names get the same text, so each getter is held to the same rule.
    for (const auto& c : cases) {
        ProtoSpinnerBlock* block = ProtoSpinnerBlock::protoSpinnerBlock();
        block->setCustomAtlasMapName(c.name);
        block->setCustomAtlasImageName(c.name);
        block->setCustomSpinAssetFG(c.name);
        block->setCustomSpinAssetBG(c.name);
        EXPECT_EQ(block->getFullPathForAtlasMap(), c.path) << c.name;
        EXPECT_EQ(block->getFullPathForAtlasImage(), c.path) << c.name;
        EXPECT_EQ(block->getFullPathForSpinAssetFG(), c.path) << c.name;
        EXPECT_EQ(block->getFullPathForSpinAssetBG(), c.path) << c.name;
    }
}

TEST_F(WheelDefinitionsTest, WheelBlockDataHoldsItsBlock) {
    ProtoSpinnerBlock* block = ProtoSpinnerBlock::protoSpinnerBlock();
    // The test's own reference keeps the block alive once the drain drops the pool's; the count
    // taken after it is the baseline for the checks below.
    block->retain();
    pool.drain();
    const unsigned before = block->retainCount();
    {
        WheelBlockData* data = WheelBlockData::wheelBlockData();
        EXPECT_EQ(data->getDataType(), DataTypeFrameName);
        data->setSpinnerBlock(block);
        EXPECT_EQ(block->retainCount(), before + 1);
        // The balanced pair leaves the data object with the reference it started with. It
        // therefore lives until the next drain, and its end must give back the block's extra
        // reference.
        data->retain();
        data->release();
    }
    pool.drain();
    EXPECT_EQ(block->retainCount(), before);
    block->release();
}

}  // namespace
