// The wheel controller: the rows it builds, what a landed spin reports, the
// bonus busters, on the in-process host with a recording scene.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "ControllerFixture.h"
#include "base/FileUtils.h"
#include "base/NotificationCenter.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/ContentPath.h"
#include "core/Director.h"
#include "core/Sprite.h"
#include "game/ProtoSpinnerManager.h"
#include "game/SpinnerController.h"
#include "records/MoveData.h"
#include "ui/StyledLabelTTF.h"
#include "ui/TableBlockStyled.h"

namespace {

// A strip that lands where the test says.
class FakeStrip : public SpinnerStrip {
public:
    // The node carries no picture. It is the identity of the strip: land() posts the finished
    // notification with this node as its sender, so each strip needs a node of its own.
    FakeStrip() : node_(stage::Node::create()) {}
    stage::Node* getStripNode() override { return node_.get(); }
    void resetValues() override { ++resets; }
    void reloadTable() override { ++reloads; }
    // Hands out queued rows from the back and gives null for another identifier or an empty queue.
    // The row is retained and autoreleased before pop_back(), because the queue may hold the last
    // reference and the caller would otherwise get a dead pointer.
    TableContent* dequeueReusableContentWithIdentifier(const std::string& id) override {
        if (id != SpinnerController::kRowIdentifier || queue.empty()) return nullptr;
        TableContent* c = queue.back().get();
        c->retain();
        c->autorelease();
        queue.pop_back();
        return c;
    }
    int landedRow() override { return landed; }
    // Finds only the rows a test has put into built; the section is ignored. With built left
    // empty, a landing has no row to blink, which is the case in most of these tests.
    TableContent* blockForRow(unsigned, unsigned row) override {
        auto it = built.find(row);
        return it == built.end() ? nullptr : it->second.get();
    }

    int landed = 0;
    int resets = 0;
    int reloads = 0;
    std::vector<stage::RefPtr<TableContent>> queue;
    std::map<unsigned, stage::RefPtr<TableContent>> built;

private:
    stage::RefPtr<stage::Node> node_;
};

// A wheel layer that records what its controller asks of it.
class FakeView : public stage::Node, public SpinnerView {
public:
    // The new view is autoreleased, so the caller must take a reference before the pool drains.
    // wheel() does that through the scene and through views.
    static FakeView* create() {
        auto* v = new FakeView();
        v->init();
        v->autorelease();
        return v;
    }
    stage::Node* getViewNode() override { return this; }
    // The strip is a member of the view, so the returned pointer is good only as long as the view
    // lives. The size is kept for the last test, which compares its height with the window's.
    SpinnerStrip* createStrip(SpinnerTableLayerProtocol*, const stage::Size& s) override {
        size = s;
        return &strip;
    }
    void clearSpinFlags() override { calls.push_back("clearSpinFlags"); }
    void showFinishedValue() override { calls.push_back("showFinishedValue"); }
    void updateFreeSpinValues() override { calls.push_back("updateFreeSpinValues"); }
    void loadFreeSpinsBuster() override { calls.push_back("loadFreeSpinsBuster"); }
    void loadHighRollerBuster() override { calls.push_back("loadHighRollerBuster"); }
    void loadPickABuster() override { calls.push_back("loadPickABuster"); }
    // Counts exact matches among the recorded calls, from the creation of this view on. Nothing
    // clears the list, so tests that loop make a fresh view for each case.
    int count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }

    FakeStrip strip;
    stage::Size size;
    std::vector<std::string> calls;
    // Tests reach the controller through this reference, which also keeps it alive for as long as
    // the view.
    stage::RefPtr<SpinnerController> controller;
};

// One block as a test writes it. An empty string means that blocksJson() leaves the key out
// altogether, so a block with an empty atlasMap is one whose JSON has no custom_atlas_map.
struct Block {
    int id;
    const char* type;
    int value;
    const char* color = "";
    const char* fg = "";
    const char* bg = "";
    const char* atlasImage = "";
    const char* atlasMap = "";
    const char* text = "";
};

// A complete custom block: type "promo", value 0, and all four file names set. The name becomes
// its custom_text, which turns up again in the label and in the tracking events. Cases that need
// an incomplete block start from this one and spoil a single field.
Block custom(int id, const char* name) {
    Block b{id, "promo", 0};
    b.fg = "fg.png";
    b.bg = "bg.png";
    b.atlasImage = "atlas.png";
    b.atlasMap = "atlas.plist";
    b.text = name;
    return b;
}

// Builds the JSON by hand, with ids and values written as strings. Nothing is escaped, so a text
// or file name holding a quote or a backslash would break the document.
std::string blocksJson(const std::vector<Block>& blocks) {
    std::string json = "{\"protos\":[";
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Block& b = blocks[i];
        if (i) json += ",";
        json += "{\"proto_spinner_block_id\":\"" + std::to_string(b.id) + "\",\"type\":\"" +
                b.type + "\",\"value\":\"" + std::to_string(b.value) + "\"";
        if (*b.color) json += std::string(",\"bg_color\":\"") + b.color + "\"";
        if (*b.fg) json += std::string(",\"custom_spin_asset_fg\":\"") + b.fg + "\"";
        if (*b.bg) json += std::string(",\"custom_spin_asset_bg\":\"") + b.bg + "\"";
        if (*b.atlasImage) json += std::string(",\"custom_atlas_image\":\"") + b.atlasImage + "\"";
        if (*b.atlasMap) json += std::string(",\"custom_atlas_map\":\"") + b.atlasMap + "\"";
        if (*b.text) json += std::string(",\"custom_text\":\"") + b.text + "\"";
        json += "}";
    }
    return json + "]}";
}

// The map's key is the round and its value lists the block ids in row order. There is one wheel
// for each round, in ascending order of rounds, and the same block id may appear twice in a wheel,
// as in {2, {5, 5}}.
std::string wheelsJson(const std::map<int, std::vector<int>>& wheels) {
    std::string json = "{\"protos\":[";
    int id = 1;
    for (const auto& w : wheels) {
        // The running id also tells whether a comma is due: it is 1 only for the first wheel.
        // Rounds 1 and 99 thus get the spinner ids 1 and 2.
        if (id > 1) json += ",";
        json += "{\"proto_spinner_id\":\"" + std::to_string(id++) + "\",\"round\":\"" +
                std::to_string(w.first) + "\",\"proto_spinner_block_ids\":[";
        for (std::size_t i = 0; i < w.second.size(); ++i)
            json += (i ? "," : "") + std::to_string(w.second[i]);
        json += "]}";
    }
    return json + "]}";
}

class SpinnerControllerTest : public ControllerFixture {
protected:
    void SetUp() override {
        ControllerFixture::SetUp();
        newMatch();
        open(host.player1);
        chooseCategory(1);
        scene->clear();
        // The round chooses the wheel, and the counts of busts and lost turns take blocks off it,
        // so all three must be known before a test builds its rows. The last value starts at
        // kWheelNone so that a report can be told from no report.
        gc()->setCurrentRound(1);
        gc()->setTimesBusted(0);
        gc()->setTimesLostSpin(0);
        gc()->setLastValue(kWheelNone);
    }
    void TearDown() override {
        // The layers leave the scene before the base class tears down, and their cleanup drops the
        // delayed steps they still have waiting.
        for (auto& v : views) v->removeFromParentAndCleanup(true);
        views.clear();
        // The other tests see the process's own wheels again.
        ProtoSpinnerManager::sharedManager()->init();
        ControllerFixture::TearDown();
    }

    // The wheels of the process become these.
    void useWheels(const std::map<int, std::vector<int>>& wheels,
                   const std::vector<Block>& blocks) {
        ProtoSpinnerManager* m = ProtoSpinnerManager::sharedManager();
        // Starting from init() keeps the wheels of an earlier case out of this one, since the
        // manager is shared by the whole process. The blocks are joined to the wheels last, when
        // both lists have been read.
        m->init();
        m->generateProtoSpinnersWithJson(wheelsJson(wheels));
        m->generateProtoSpinnerBlocksWithJson(blocksJson(blocks));
        m->addBlocksToSpinners();
    }
    // A wheel layer on the running scene with its controller; `rotation` is
    // the draw that turns the rows.
    FakeView* wheel(std::uint32_t rotation = 0) {
        // The draw must be in place before the controller is made, because the rows are built and
        // turned there. The assignment also replaces draws left by an earlier wheel. A value still
        // in the list after this call shows that nothing was drawn.
        host.randomValues = {rotation};
        FakeView* v = FakeView::create();
        v->controller = SpinnerController::controllerWithLayer(v);
        scene->addChild(v);
        // This reference keeps the layer alive when a test takes it off the scene and then still
        // lands its strip or reads its calls.
        views.emplace_back(v);
        return v;
    }
    static std::vector<std::string> displays(SpinnerController* c) {
        std::vector<std::string> out;
        for (stage::Ref* r : *c->getWheelBlocks())
            out.push_back(static_cast<WheelBlockData*>(r)->getBlockDisplay());
        return out;
    }
    // Reads the raw value of each row, so a busted block shows as -1 and a bonus block as 0,
    // whatever picture the row displays.
    static std::vector<int> values(SpinnerController* c) {
        std::vector<int> out;
        for (stage::Ref* r : *c->getWheelBlocks())
            out.push_back(static_cast<WheelBlockData*>(r)->getSpinnerBlock()->getValue());
        return out;
    }
    // The strip comes to rest on `row`.
    static void land(FakeView* v, int row) {
        // The row must be set before the notification goes out, because the controller asks the
        // strip for it while handling the notification. The sender tells controllers whose strip
        // has stopped.
        v->strip.landed = row;
        stage::NotificationCenter::sharedNotificationCenter()->postNotification(
            SpinnerController::kFinishedSpinning, v->strip.getStripNode());
    }
    std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        for (const HostCall& c : host.calls) {
            if (c.name == "playSound") out.push_back(c.args[0]);
        }
        return out;
    }
    // The full name under which the host looks for a downloaded file. missingFiles must hold names
    // in this form to have an effect.
    std::string path(const char* name) const {
        return ContentPath::join(stage::FileUtils::sharedFileUtils()->getWritablePath(), name);
    }

    std::vector<stage::RefPtr<FakeView>> views;
};

TEST_F(SpinnerControllerTest, EachEarlierBustOrLostTurnTakesOneSuchBlockOffTheFront) {
    // The two busted and the two losing blocks stand apart from each other, so the neighbours in
    // the expected list show which one was taken. One bust removes block 2 and leaves the busted
    // block between the two losing ones.
    useWheels({{1, {1, 2, 3, 4, 5, 6, 7}}}, {{1, "number", 100, "red"},
                                             {2, "busted", -1},
                                             {3, "number", 200},
                                             {4, "losespin", -2},
                                             {5, "busted", -1, "black"},
                                             {6, "losespin", -2},
                                             {7, "number", 300}});
    const std::string busted = "spinner_value_busted.png";
    const std::string lose = "spinner_value_loseaturn.png";
    struct Case {
        int busts;
        int lost;
        std::vector<std::string> shown;
        // An empty list means that the backgrounds are not checked. In the first case the blocks
        // without a color come out blue, and the others use their own red or black.
        std::vector<std::string> backgrounds;
    } cases[] = {
        {0,
         0,
         {"spinner_value_100.png", busted, "spinner_value_200.png", lose, busted, lose,
          "spinner_value_300.png"},
         {"spinner_item_bg_red.png", "spinner_item_bg_blue.png", "spinner_item_bg_blue.png",
          "spinner_item_bg_blue.png", "spinner_item_bg_black.png", "spinner_item_bg_blue.png",
          "spinner_item_bg_blue.png"}},
        {1,
         0,
         {"spinner_value_100.png", "spinner_value_200.png", lose, busted, lose,
          "spinner_value_300.png"},
         {}},
        {2,
         0,
         {"spinner_value_100.png", "spinner_value_200.png", lose, lose, "spinner_value_300.png"},
         {}},
        {0,
         1,
         {"spinner_value_100.png", busted, "spinner_value_200.png", busted, lose,
          "spinner_value_300.png"},
         {}},
        {5, 5, {"spinner_value_100.png", "spinner_value_200.png", "spinner_value_300.png"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.busts) + " busts, " + std::to_string(c.lost) + " lost");
        gc()->setTimesBusted(c.busts);
        gc()->setTimesLostSpin(c.lost);
        // Each case needs a new wheel, since the counts matter while the rows are built. The draw
        // of 0 leaves them in stored order. With 5 busts and 5 lost turns there are more than the
        // two blocks of either kind, and just the three numbers remain.
        FakeView* v = wheel();
        EXPECT_EQ(displays(v->controller.get()), c.shown);
        EXPECT_EQ(v->controller->getHighestValue(), 300);
        if (!c.backgrounds.empty()) {
            std::vector<std::string> bgs;
            for (stage::Ref* r : *v->controller->getWheelBlocks())
                bgs.push_back(static_cast<WheelBlockData*>(r)->getBgImgName());
            EXPECT_EQ(bgs, c.backgrounds);
        }
    }
}

TEST_F(SpinnerControllerTest, CustomBlockStaysOnlyWithAllFourFilesUnderPlainNames) {
    struct Case {
        const char* what;
        Block block;
        // The one file the host reports as absent; an empty string means that none is. In the last
        // two cases every file is there, so the block must fall by its names alone.
        const char* missing;
        bool shown;
    } cases[] = {
        {"all four", custom(2, "Cola"), "", true},
        {"no foreground file", custom(2, "Cola"), "fg.png", false},
        {"no background file", custom(2, "Cola"), "bg.png", false},
        {"no atlas image", custom(2, "Cola"), "atlas.png", false},
        {"no atlas map", custom(2, "Cola"), "atlas.plist", false},
        {"an empty name",
         [] {
             // With the name emptied, the key is missing from the JSON, so this is also the case
             // of a block that came without an atlas map.
             Block b = custom(2, "Cola");
             b.atlasMap = "";
             return b;
         }(),
         "", false},
        {"a path for a name",
         [] {
             Block b = custom(2, "Cola");
             // The name climbs out of the folder the files are kept in, and a block with such a
             // name is dropped even though no file is missing.
             b.fg = "../fg.png";
             return b;
         }(),
         "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The number block always stays on row 0, so a count of 2 or 1 tells whether the custom
        // block was kept, and a kept one is found on row 1.
        useWheels({{1, {1, 2}}}, {{1, "number", 500}, c.block});
        host.missingFiles.clear();
        if (*c.missing) host.missingFiles.insert(path(c.missing));
        FakeView* v = wheel();
        ASSERT_EQ(v->controller->getWheelBlocks()->count(), c.shown ? 2u : 1u);
        if (c.shown) {
            auto* data = v->controller->getWheelBlocks()->at<WheelBlockData>(1);
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(data->getDataType(), DataTypeCacheFile);
            // A kept custom block shows its own two file names, not the spinner_value_ and
            // spinner_item_bg_ names that are made for the other blocks.
            EXPECT_EQ(data->getBlockDisplay(), "fg.png");
            EXPECT_EQ(data->getBgImgName(), "bg.png");
        }
    }
}

TEST_F(SpinnerControllerTest, TutorialWheelIsTheFixedSixteenUnturned) {
    // The stored wheel has a single 100, a value the tutorial wheel does not contain. If the
    // stored blocks were used by mistake, the comparison below would show it.
    useWheels({{1, {1}}}, {{1, "number", 100}});
    gc()->setInTutorial(true);
    // A draw of 5 would turn sixteen rows by five places. The list must start with 900 all the
    // same, and the 5 must still be waiting at the end.
    FakeView* v = wheel(5);
    // The flag can go down at once, because the rows that are checked below were built inside
    // wheel().
    gc()->setInTutorial(false);
    EXPECT_EQ(values(v->controller.get()),
              (std::vector<int>{900, 500, 800, 1000, 700, 500, 900, 5000, 600, 700, 500, 2500, 800,
                                500, 700, 1000}));
    auto* first = v->controller->getWheelBlocks()->at<WheelBlockData>(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getBlockDisplay(), "spinner_value_900.png");
    EXPECT_EQ(first->getBgImgName(), "spinner_item_bg_purple.png");
    auto* top = v->controller->getWheelBlocks()->at<WheelBlockData>(7);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getBgImgName(), "spinner_item_bg_white.png");
    EXPECT_EQ(host.randomValues.size(), 1u) << "the tutorial wheel draws nothing";
}

TEST_F(SpinnerControllerTest, RowsTurnByTheDrawAndAnEmptyWheelDrawsNothing) {
    useWheels({{1, {1, 2, 3, 4}}, {2, {5, 5}}}, {{1, "number", 100},
                                                 {2, "number", 200},
                                                 {3, "bonus", 0},
                                                 {4, "number", 400},
                                                 {5, "busted", -1}});
    // The draw is taken by the number of rows: 4002 leaves 2 when divided by 4, so the row with
    // index 2 comes first. The stored 100, 200, 0, 400 becomes 0, 400, 100, 200.
    FakeView* v = wheel(4 * 1000 + 2);
    EXPECT_EQ(values(v->controller.get()), (std::vector<int>{0, 400, 100, 200}));
    auto* zero = v->controller->getWheelBlocks()->at<WheelBlockData>(0);
    ASSERT_NE(zero, nullptr);
    // The picture of a bonus block is named after -4, although the value stored in the block is 0.
    EXPECT_EQ(zero->getBlockDisplay(), "spinner_value_-4.png");
    EXPECT_TRUE(SpinnerController::isWheelAvailable());

    // Two ways to an empty wheel: round 3 has none, and round 2 has the busted block twice, with
    // two earlier busts that take both.
    struct Case {
        const char* what;
        int round;
        int busts;
    } empty[] = {{"no wheel for the round", 3, 0}, {"every busted block gone", 2, 2}};
    for (const auto& c : empty) {
        SCOPED_TRACE(c.what);
        gc()->setCurrentRound(static_cast<unsigned>(c.round));
        gc()->setTimesBusted(c.busts);
        EXPECT_FALSE(SpinnerController::isWheelAvailable());
        FakeView* e = wheel(7);
        EXPECT_EQ(e->controller->getWheelBlocks()->count(), 0u);
        // The 7 is still there, so no draw was made. With zero rows there is nothing to turn by.
        EXPECT_EQ(host.randomValues.size(), 1u);
        // Coming to rest on nothing hands back without a value.
        land(e, -1);
        // Handing back waits about a second and a half, as the landing test below pins down, so
        // 1.6 seconds is enough for it.
        RecordingScene::advance(1.6f);
        EXPECT_TRUE(scene->called("hideSpinner"));
        EXPECT_EQ(gc()->getLastValue(), kWheelNone);
        scene->clear();
    }
}

TEST_F(SpinnerControllerTest, LandingPlaysItsSoundAndReportsTheBlocksOwnValue) {
    // The cases sit on both sides of each limit for numbers: up to 300 plays 51, up to 700 plays
    // 49, up to 1000 plays 39, and anything higher plays 46. Busted and losing blocks share 48,
    // while a custom block plays 46 although its value is 0.
    struct Case {
        Block block;
        const char* sound;
    } cases[] = {
        {{1, "number", 300}, "51"}, {{1, "number", 301}, "49"},  {{1, "number", 700}, "49"},
        {{1, "number", 701}, "39"}, {{1, "number", 1000}, "39"}, {{1, "number", 1001}, "46"},
        {{1, "busted", -1}, "48"},  {{1, "losespin", -2}, "48"}, {custom(1, "Cola"), "46"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.block.type) + " " + std::to_string(c.block.value));
        useWheels({{1, {1}}}, {c.block});
        gc()->setLastValue(kWheelNone);
        FakeView* v = wheel();
        // Calls made while the wheel was built are dropped here, so that the list holds only the
        // sound of the landing.
        host.calls.clear();
        land(v, 0);
        EXPECT_EQ(sounds(), (std::vector<std::string>{c.sound}));
        EXPECT_EQ(v->count("showFinishedValue"), 1);
        EXPECT_EQ(gc()->getLastValue(), c.block.value);
        // The value goes into the pending move unchanged, including the -1 and -2 of the busted
        // and losing blocks, because the move must tell the same spin as the controller.
        EXPECT_EQ(gc()->getCurrentMoveData()->getLastSpinValue(), c.block.value);
        EXPECT_EQ(gc()->getLastValueIsCustom(), std::string(c.block.type) == "promo");
        // The two steps bracket the delay: at 1.4 seconds the spinner must still be there, and at
        // 1.6 it must be gone.
        RecordingScene::advance(1.4f);
        EXPECT_FALSE(scene->called("hideSpinner"));
        RecordingScene::advance(0.2f);
        EXPECT_TRUE(scene->called("hideSpinner"));
        scene->clear();
    }
}

TEST_F(SpinnerControllerTest, LandedRowBlinksItsFilledContainers) {
    useWheels({{1, {1}}}, {{1, "number", 500}});
    FakeView* v = wheel();
    // The row is built by the controller but handed to the strip by the test, because on landing
    // the controller gets the row back from the strip. Without an entry in built there would be
    // nothing to blink.
    TableContent* row = v->controller->blockForRow(&v->strip, 0, 0);
    v->strip.built[0] = row;
    land(v, 0);
    auto* styled = static_cast<TableBlockStyled*>(row);
    int blinking = 0;
    // Only actions on containers with children are added up. The second loop checks the opposite,
    // that an empty container is left alone.
    for (stage::Node* c : styled->getAllContainers())
        blinking += c->getChildrenCount() > 0 ? static_cast<int>(c->numberOfRunningActions()) : 0;
    EXPECT_GE(blinking, 1);
    for (stage::Node* c : styled->getAllContainers()) {
        if (c->getChildrenCount() == 0) {
            EXPECT_EQ(c->numberOfRunningActions(), 0u);
        }
    }
}

TEST_F(SpinnerControllerTest, PromotionCountsAsOnScreenNextToACustomBlockAcrossBothEnds) {
    // Rows: custom, 100, 200, 300.
    useWheels({{1, {9, 1, 2, 3}}},
              {custom(9, "Cola"), {1, "number", 100}, {2, "number", 200}, {3, "number", 300}});
    // The rows form a ring of four. Rows 1 and 3 both touch the custom block on row 0, the latter
    // across the end, while row 2 is two steps away and reports nothing. Landing on the custom
    // block itself adds the minigame event in front of the tileview event.
    struct Case {
        int row;
        bool onScreen;
        std::vector<std::string> events;
    } cases[] = {
        {0, true, {"game_actions|minigame|||Cola|en|1|", "game_actions|tileview|||Cola|en|1|"}},
        {1, true, {"game_actions|tileview||||en|1|"}},
        {2, false, {}},
        {3, true, {"game_actions|tileview||||en|1|"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        FakeView* v = wheel();
        auto* data = v->controller->getWheelBlocks()->at<WheelBlockData>(std::size_t(c.row));
        EXPECT_EQ(v->controller->isPromoOnScreen(data), c.onScreen);
        host.calls.clear();
        land(v, c.row);
        EXPECT_EQ(tracking(), c.events);
    }
    FakeView* v = wheel();
    // Data that belongs to no row of the wheel is not on screen, even though this wheel has a
    // custom block.
    EXPECT_FALSE(v->controller->isPromoOnScreen(WheelBlockData::wheelBlockData()));
}

TEST_F(SpinnerControllerTest, OneReportPerSpinAndOnlyFromAWheelOnTheScene) {
    useWheels({{1, {1, 2}}}, {{1, "number", 500}, {2, "number", 900}});
    FakeView* v = wheel();
    FakeView* other = wheel();
    land(v, 0);
    // The strip rests a second time with no new spin between. The 500 of the first rest must
    // stand, and the 900 must not replace it.
    land(v, 1);
    EXPECT_EQ(gc()->getLastValue(), 500);
    EXPECT_EQ(v->count("showFinishedValue"), 1);
    EXPECT_EQ(other->count("showFinishedValue"), 0) << "another strip's rest";

    // A layer taken off the scene neither reports nor hands back later.
    gc()->setLastValue(kWheelNone);
    // The layer still exists, because views holds it, and its strip can still post. What stops the
    // report is that the layer is no longer on the scene.
    other->removeFromParentAndCleanup(true);
    land(other, 1);
    EXPECT_EQ(gc()->getLastValue(), kWheelNone);
    v->removeFromParentAndCleanup(true);
    // This wheel has already reported, so its hand-back was waiting. Taking the layer off the
    // scene cancels it, and two seconds are well past the time it was due.
    RecordingScene::advance(2.0f);
    EXPECT_FALSE(scene->called("hideSpinner"));
}

TEST_F(SpinnerControllerTest, FreeSpinsAddPositiveValuesAndReportTheTotalOnce) {
    useWheels({{1, {1, 2, 3, 4}}},
              {{1, "number", 500}, {2, "busted", -1}, {3, "number", 700}, {4, "number", INT_MAX}});
    // In the first case 500 and 700 add up to 1200 and the -1 of the bust is left out. Busts alone
    // give 0, not -3. Three times INT_MAX stays at INT_MAX where a plain sum would overflow.
    struct Case {
        const char* what;
        std::uint32_t extraSpin;  // 0: two spins, 1: three
        std::vector<int> rows;
        int total;
    } cases[] = {
        {"values and a bust", 1, {0, 1, 2}, 1200},
        {"only busts", 1, {1, 1, 1}, 0},
        {"two spins", 0, {2, 0}, 1200},
        {"beyond the int range", 1, {3, 3, 3}, INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gc()->setLastValue(kWheelNone);
        FakeView* v = wheel();
        // Set after wheel(), which puts its own draw into the list. The number of spins is 2 plus
        // this draw.
        host.randomValues = {c.extraSpin};
        v->controller->loadFreeSpinsBuster();
        EXPECT_EQ(v->controller->getBonusBusterType(), BusterFreeSpins);
        ASSERT_EQ(v->controller->getFreeSpins(), static_cast<int>(c.rows.size()));
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            // Each spin starts about a second after the one before has been dealt with. The strip
            // may land only then, since clearSpinFlags marks the start of the new spin.
            RecordingScene::advance(1.05f);
            EXPECT_EQ(v->count("clearSpinFlags"), static_cast<int>(i + 1));
            EXPECT_EQ(gc()->getLastValue(), kWheelNone) << "reported before the last spin";
            land(v, c.rows[i]);
        }
        EXPECT_EQ(v->count("updateFreeSpinValues"), static_cast<int>(c.rows.size()));
        EXPECT_EQ(gc()->getLastValue(), c.total);
        EXPECT_EQ(gc()->getCurrentMoveData()->getLastSpinValue(), c.total);
        EXPECT_EQ(v->controller->getFreeSpins(), 0);
        // One more landing after the last spin must not add its 500 to the total that has been
        // reported.
        land(v, 0);
        EXPECT_EQ(gc()->getLastValue(), c.total) << "no spin is left";
        RecordingScene::advance(1.6f);
        // The strip is reset once for every free spin, but the spinner is handed back once for the
        // whole series.
        EXPECT_EQ(v->strip.resets, static_cast<int>(c.rows.size()));
        EXPECT_EQ(scene->countPrefix("hideSpinner"), 1u);
        scene->clear();
    }
}

TEST_F(SpinnerControllerTest, BonusBlockStartsTheDrawnBusterAfterTwoSeconds) {
    // Round 99 holds the high-roller rows. They include one block of each kind, so that the test
    // shows which kinds are kept: numbers, busted and losing blocks stay, custom and bonus blocks
    // go.
    useWheels({{1, {1, 2}}, {99, {10, 11, 12, 13, 14, 15}}}, {{1, "bonus", 0},
                                                              {2, "number", 500},
                                                              {10, "number", 5000},
                                                              custom(11, "Cola"),
                                                              {12, "bonus", 0},
                                                              {13, "busted", -1},
                                                              {14, "losespin", -2},
                                                              {15, "number", 10000}});
    // Three busts would take the busted block off an ordinary wheel. The high-roller rows must
    // keep their -1 all the same.
    gc()->setTimesBusted(3);
    struct Case {
        std::uint32_t draw;
        BonusBusterType type;
        const char* shown;
    } cases[] = {{3, BusterFreeSpins, "loadFreeSpinsBuster"},
                 {4, BusterHighRoller, "loadHighRollerBuster"},
                 {5, BusterPickABuster, "loadPickABuster"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        gc()->setLastValue(kWheelNone);
        FakeView* v = wheel();
        land(v, 0);
        EXPECT_EQ(gc()->getLastValue(), kWheelNone) << "a bonus block is no value";
        // The first value chooses the buster when the two seconds are over. The second is there
        // for what the buster may draw itself; free spins use it for the number of spins.
        host.randomValues = {c.draw, 0};
        // Nothing may be chosen after 1.9 seconds, and the choice must be made by 2.1.
        RecordingScene::advance(1.9f);
        EXPECT_EQ(v->controller->getBonusBusterType(), BusterNone);
        RecordingScene::advance(0.2f);
        EXPECT_EQ(v->controller->getBonusBusterType(), c.type);
        EXPECT_EQ(v->count(c.shown), 1);
        if (c.type == BusterHighRoller) {
            // Stored order, no custom or bonus block, no bust taken off.
            EXPECT_EQ(values(v->controller.get()), (std::vector<int>{5000, -1, -2, 10000}));
            EXPECT_EQ(v->controller->getHighestValue(), 10000);
            EXPECT_EQ(v->strip.reloads, 1);
            EXPECT_EQ(host.randomValues.size(), 1u) << "the high-roller rows are not turned";
            // The high-roller wheel gets a spin of its own after about a second. Landing on row 3
            // then reports an ordinary value, the 10000 of block 15.
            RecordingScene::advance(1.05f);
            land(v, 3);
            EXPECT_EQ(gc()->getLastValue(), 10000);
        }
    }
}

TEST_F(SpinnerControllerTest, HighRollerWithoutItsWheelGivesFreeSpins) {
    // The wheel for round 99 exists but holds only a bonus block, which high-roller rows leave
    // out. No row is left, so the controller turns to free spins.
    useWheels({{1, {1, 2}}, {99, {3}}}, {{1, "bonus", 0}, {2, "number", 500}, {3, "bonus", 0}});
    FakeView* v = wheel();
    host.randomValues = {1};
    v->controller->loadHighRollerBuster();
    EXPECT_EQ(v->controller->getBonusBusterType(), BusterFreeSpins);
    EXPECT_EQ(v->count("loadFreeSpinsBuster"), 1);
    // The draw of 1 gives 2 + 1 spins. They are played on the rows of round 1, so the strip has no
    // reason to reload.
    EXPECT_EQ(v->controller->getFreeSpins(), 3);
    EXPECT_EQ(values(v->controller.get()), (std::vector<int>{0, 500}));
    EXPECT_EQ(v->strip.reloads, 0);
}

TEST_F(SpinnerControllerTest, OnlyTheFirstPickedCardCounts) {
    useWheels({{1, {1}}}, {{1, "bonus", 0}});
    FakeView* v = wheel();
    v->controller->loadPickABuster();
    // The first card takes the 3 and is worth 3000. The second pick returns -1 without drawing, so
    // the 4 stays in the list and the reported value does not change.
    host.randomValues = {3, 4};
    EXPECT_EQ(v->controller->pickedABuster(), 3000);
    EXPECT_EQ(v->controller->pickedABuster(), -1);
    EXPECT_EQ(gc()->getLastValue(), 3000);
    EXPECT_EQ(gc()->getCurrentMoveData()->getLastSpinValue(), 3000);
    EXPECT_EQ(host.randomValues.size(), 1u);
}

TEST_F(SpinnerControllerTest, RowsDrawAPictureOrALabelNeverNothing) {
    // The frame cache is shared by the process, so the picture is removed in case something else
    // has loaded it. Only then is the number row sure to fall back to text.
    stage::SpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrameByName(
        "spinner_value_123.png");
    useWheels({{1, {1, 2}}}, {{1, "number", 123}, custom(2, "Cola")});
    FakeView* v = wheel();
    ASSERT_EQ(v->controller->getWheelBlocks()->count(), 2u);
    for (unsigned row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        auto* block =
            dynamic_cast<TableBlockSimple*>(v->controller->blockForRow(&v->strip, 0, row));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->getReuseIdentifier(), "TableBlockSimple");
        auto* label =
            dynamic_cast<StyledLabelTTF*>(block->getObjectInContainer(StyleType::ContainerCentre));
        ASSERT_NE(label, nullptr) << "a missing picture shows the value as text";
        EXPECT_EQ(label->getString(), row == 0 ? "123" : "Cola");
    }
    // A queued row comes back.
    stage::RefPtr<TableContent> queued =
        TableBlockSimple::blockWithReuseIdentifier("TableBlockSimple");
    // The comparison of pointers below shows that the queued row itself is filled and returned,
    // not a new one of the same kind.
    v->strip.queue.push_back(queued);
    EXPECT_EQ(v->controller->blockForRow(&v->strip, 0, 0), queued.get());
    const stage::Size win = stage::Director::sharedDirector()->getWinSize();
    // The strip is as high as the window, less 88 when isIphone5() says so.
    EXPECT_EQ(v->size.height, win.height - (TOVIBridgeCpp::isIphone5() ? 88.0f : 0.0f));
}

}  // namespace
