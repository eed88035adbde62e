// Custom-phrase games on the real scene: the list of ready-made hints, the
// creator's hint editor and typing keyboard, the guesser's pick banner and
// reveal, between two devices sharing one move list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MatchHost.h"
#include "MoveText.h"
#include "SampleContent.h"
#include "ScreenDriver.h"
#include "ScreenFixture.h"
#include "base/Log.h"
#include "content/MiscItemManager.h"
#include "content/Phrase.h"
#include "content/UGCHintItemManager.h"
#include "core/Control.h"
#include "core/Sprite.h"
#include "game/BoardRows.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "game/TileBoard.h"
#include "game/TilePiece.h"
#include "records/MoveData.h"
#include "screen/CustomSelectLayer.h"
#include "screen/CustomSummaryLayer.h"
#include "screen/GameControls.h"
#include "screen/GameScene.h"
#include "screen/HintEditLayer.h"
#include "screen/KeyboardLayer.h"
#include "screen/LetterTile.h"
#include "screen/MessageNode.h"
#include "screen/SolveConfirmationLayer.h"
#include "screen/SummaryLayer.h"
#include "screen/TileBoardLayer.h"
#include "screens/CategoryRows.h"
#include "screens/CategorySelectLayer.h"
#include "screens/CategoryUGCLayer.h"
#include "ui/StyledLabelTTF.h"
#include "ui/TableLayer.h"

namespace {

// SetUp writes this price into each ready-made hint, so the test itself decides it. The next two
// constants are only compared with what the rows show, so they have to agree with the prices that
// the served content and the screen already use.
constexpr int kHintCost = 25;
constexpr int kOwnHintCost = 20;
constexpr int kSwapCost = 10;

// A null node and a node of another class both give the placeholder text, because dynamic_cast
// yields null for either. A missing label therefore fails an EXPECT_EQ with readable text instead
// of crashing the test.
std::string labelText(stage::Node* node) {
    auto* label = dynamic_cast<StyledLabelTTF*>(node);
    return label ? label->getString() : std::string("<no label>");
}

// One match between two devices with the sample content and texts: each
// open() is the given user's device opening the game on the real scene.
class CustomPhraseScreenTest : public ::testing::Test {
protected:
    // The driver is built on the host, so the host is declared first and destroyed last. The scene
    // pointer is borrowed: open() fetches it again each time, and a copy kept from before another
    // open() may be stale.
    MatchHost host;
    std::unique_ptr<ScreenDriver> screen;
    GameScene* scene = nullptr;

    // The order matters here: the prompt override comes after the sample texts are served, so that
    // they cannot replace it, and the hint prices are set before any screen is built from the
    // items.
    void SetUp() override {
        serveSampleContent(host, sampleContentDir());
        serveSampleTexts(host, "en", sampleContentDir());
        // The prompt with its kind word.
        host.texts["PickXLetters"] = "Pick %d %s";
        // Priced hints, so that the purchases show in coins.
        for (auto& item : *host.ugcHintItems) item.cost = kHintCost;
        screen = std::make_unique<ScreenDriver>(host, ScreenDriver::Options{{640, 1008}, true});
        // The controller and the two managers are shared objects that outlive a single test.
        // Clearing the game id, the tutorial flag and the managers' state keeps one test's game
        // from leaking into the next.
        gc()->setCurrentGameId(0);
        gc()->setInTutorial(false);
        UGCHintItemManager::sharedManager()->reset();
        MiscItemManager::sharedManager()->reset();
    }
    void TearDown() override {
        // The shared controllers let go of the game and the scene before the driver is destroyed,
        // so that nothing reached through them afterwards points into a scene that is gone.
        gc()->setCurrentGameId(0);
        SceneController::sharedController()->setGameScene(nullptr);
        screen.reset();
    }

    void open(long long user) {
        // A change of user drops the current game id first, so the other device opens the game
        // afresh. The comparison must come before switchTo(), which changes the user. When the
        // same user opens again the id is kept, which is why the table-driven tests set it to 0
        // themselves.
        if (user != host.userId) gc()->setCurrentGameId(0);
        host.switchTo(user);
        gc()->refreshWithGame(host.gameId);
        screen->advance();
        scene = SceneController::sharedController()->getGameScene();
        // A fatal assertion leaves only this helper, not the test that called it. After a failure
        // here the caller goes on with a null scene.
        ASSERT_NE(scene, nullptr);
    }

    // Gives null once the menu has left the scene, as it does after a purchase. tapRow() accepts
    // that null and answers false.
    TableLayer* menuTable() const {
        CategorySelectLayer* menu = scene->getCategoryLayer();
        return menu ? menu->getTableController()->getTableLayer() : nullptr;
    }
    CategoryUGCLayer* ugcList() const {
        return dynamic_cast<CategoryUGCLayer*>(scene->getChildByTag(GameScene::kUGCSelectionTag));
    }
    TableLayer* ugcTable() const {
        CategoryUGCLayer* list = ugcList();
        return list ? list->getTableController()->getTableLayer() : nullptr;
    }
    // The codes of the hint list's rows; none, and a failure, without the list.
    std::vector<std::string> hintCodes() const {
        std::vector<std::string> codes;
        CategoryUGCLayer* list = ugcList();
        EXPECT_NE(list, nullptr);
        if (!list) return codes;
        // The cast below is unchecked, so it relies on this array holding nothing but UGCHintItem
        // objects. The codes keep the order of the rows, which lets a caller notice a reordering
        // as well as a replacement.
        for (stage::Ref* ref : *list->getTableController()->getHints())
            codes.push_back(static_cast<UGCHintItem*>(ref)->getCode());
        return codes;
    }

    // Drags the table until the row is wholly inside its window, then taps it.
    bool tapRow(TableLayer* table, unsigned section, unsigned row) {
        // The result tells whether the tap was made, not whether the row reacted to it. A null
        // table, or a row that is still not fully visible after twenty drags, gives false.
        if (!table) return false;
        const float bottom = table->getOrigin().y;
        const float top = bottom + table->getWindowSize().height;
        for (int attempt = 0; attempt < 20; ++attempt) {
            TableContent* content = table->blockForRow(section, row);
            float dy = 0;
            if (!content) {
                // A row without a block is not laid out at the moment. If the very first row still
                // is, the wanted one lies further down and the finger moves up by 80. Otherwise
                // the table has scrolled past it and the finger moves down.
                dy = table->blockForRow(0, 0) ? 80 : -80;
            } else {
                const stage::Rect box = screen->worldBox(content);
                if (box.getMinY() < bottom) {
                    // The drag covers the hidden part and 4 units more, so rounding cannot leave
                    // the row touching the edge. With the window's bottom at 100 and the row's
                    // lower edge at 70, dy is 100 - 70 + 4 = 34.
                    dy = bottom - box.getMinY() + 4;
                } else if (box.getMaxY() > top) {
                    dy = top - box.getMaxY() - 4;
                } else {
                    screen->tap(screen->worldCentre(content));
                    screen->advance(2);
                    return true;
                }
            }
            const float x = table->getWindowSize().width / 2;
            const float y = bottom + table->getWindowSize().height / 2;
            // One drag may not be enough, and the table may still be moving after it. The long
            // advance lets it come to rest, so the next pass measures the row where it will really
            // be tapped.
            screen->drag({stage::Point(x, y), stage::Point(x, y + dy)}, 1.0f);
            screen->advance(120);
        }
        return false;
    }

    KeyboardLayer* typing() const { return scene->getTypingKeyboardLayer(); }
    // This key is found by its tag because its title changes with the play state: "OK" while the
    // hint is typed, "SUBMIT" while the phrase is. The other push buttons are looked up by title.
    stage::ControlButton* submitKey() const {
        return dynamic_cast<stage::ControlButton*>(
            typing()->getKeyboardNode()->getChildByTag(KeyboardLayer::kSubmitKeyTag));
    }
    // The typing keyboard's push button titled so.
    stage::ControlButton* typingButton(const std::string& title) const {
        for (stage::Node* child : typing()->getKeyboardNode()->getChildren()) {
            auto* button = dynamic_cast<stage::ControlButton*>(child);
            // Letter tiles are excluded explicitly, so a tile that happens to carry the wanted
            // title is not mistaken for a push button. The title must match exactly, in the
            // language SetUp serves.
            if (button && !dynamic_cast<LetterTile*>(child) && button->getCurrentTitle() == title)
                return button;
        }
        return nullptr;
    }
    // Types on the typing keyboard by touches; a blank is the space key.
    void typeKeys(const std::string& text) {
        // The text is taken byte by byte, so only single-byte characters can be typed this way. An
        // accented letter would be split into two lookups. At the first missing key the rest of
        // the text stays untyped.
        for (char c : text) {
            stage::Node* key =
                c == ' ' ? typingButton("SPACE") : typing()->getLetterTileByChar(std::string(1, c));
            ASSERT_NE(key, nullptr) << "no key for " << c;
            screen->tap(key);
        }
    }
    void tapDelete() {
        stage::Node* key = typingButton("DELETE");
        ASSERT_NE(key, nullptr);
        screen->tap(key);
    }
    // The category menu's create-custom row, then the list is up.
    void openHintList() {
        // Expects the category menu to be on the scene already. The extra frames at the end let
        // the list settle before a test reads or taps its rows.
        ASSERT_NE(menuTable(), nullptr) << "no category menu";
        ASSERT_TRUE(tapRow(menuTable(), 0, 1));
        ASSERT_TRUE(scene->isUGCSelectionShowing());
        screen->advance(10);
    }
    // Every missing link, be it the board, the phrase or its answer, gives the empty string. An
    // expected "" therefore shows that no letter arrived, not that a phrase object exists.
    std::string answerOnBoard() const {
        TileBoard* board = gc()->getTileBoard();
        return board && board->getPhrase() && board->getPhrase()->getAnswer()
                   ? board->getPhrase()->getAnswer()->getString()
                   : std::string();
    }
    // Parses the stored text anew on each call, so a test checks what the other device would
    // receive and not the sender's own objects. Callers put the result into a RefPtr at once to
    // keep it while they use it.
    MoveData* lastSent() const {
        return host.moves.empty() ? nullptr : MoveData::moveDataWithJson(host.moves.back().data);
    }
};

TEST_F(CustomPhraseScreenTest, HintListOffersHintsSwapAndCancelOverTheMenu) {
    open(1);
    // The sounds are later compared as a whole list, so whatever opening the game recorded must be
    // gone before the list is opened.
    host.clearCalls();
    openHintList();
    EXPECT_FALSE(scene->getCategoryLayer()->isVisible());
    EXPECT_EQ(screen->sounds(), std::vector<int>{40});
    TableLayer* table = ugcTable();
    ASSERT_NE(table, nullptr);
    CategoryUGCLayer* list = ugcList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getTableController()->numberOfSections(table), 3u);
    // Reads one text line of a row that is laid out at this moment. A row without a block, or with
    // a block of another kind, gives "<no row>", so these checks must run before anything scrolls
    // the table away.
    auto text = [&](unsigned section, unsigned row, unsigned line) {
        auto* block = dynamic_cast<TableBlockStyled*>(table->blockForRow(section, row));
        return block ? labelText(block->getTextLabelAtIndex(line)) : std::string("<no row>");
    };
    EXPECT_EQ(text(0, 0, 0), "Select a hint");
    EXPECT_EQ(text(0, 1, 0), "Create your own");
    auto* own = dynamic_cast<TableBlockCreateCustom*>(table->blockForRow(0, 1));
    ASSERT_NE(own, nullptr);
    EXPECT_NE(screen->findText(std::to_string(kOwnHintCost), own), nullptr);
    // Row 0 is the heading and row 1 the player's own hint, so the three offered hints take rows 2
    // to 4 and hint n sits in row n + 1.
    for (unsigned row = 2; row < 5; ++row) {
        auto* hint = dynamic_cast<TableBlockCategoryUGC*>(table->blockForRow(0, row));
        ASSERT_NE(hint, nullptr) << row;
        ASSERT_NE(hint->getUGCHintItem(), nullptr);
        EXPECT_EQ(text(0, row, 0), hint->getUGCHintItem()->locFor("en"));
        EXPECT_LE(screen->worldBox(hint->getTextLabelAtIndex(0)).size.width,
                  TableBlockCategoryUGC::kMaxHintWidth + 0.5f);
        EXPECT_NE(screen->findText(std::to_string(kHintCost), hint), nullptr);
        // Row 4 closes the section and so wears the bottom cap. The number of hints is built into
        // this check: with four of them the closing cap would belong to row 5.
        EXPECT_EQ(hint->getCapType(), row == 4 ? StyleType::CapBottom : StyleType::CapMiddle);
    }
    EXPECT_EQ(text(1, 0, 0), "Swap hints");
    auto* swap = dynamic_cast<TableBlockCategoryShuffle*>(table->blockForRow(1, 0));
    ASSERT_NE(swap, nullptr);
    EXPECT_EQ(swap->getCost(), kSwapCost);
    EXPECT_EQ(text(2, 0, 0), "No thanks");

    // Cancel: the menu is back, the list gone; the next open finds it again.
    host.clearCalls();
    ASSERT_TRUE(tapRow(table, 2, 0));
    EXPECT_FALSE(scene->isUGCSelectionShowing());
    EXPECT_TRUE(scene->getCategoryLayer()->isVisible());
    EXPECT_EQ(screen->sounds(), std::vector<int>{41});
    // Opening the list again builds on the menu being usable after Cancel, not merely visible,
    // since openHintList() has to tap one of its rows.
    openHintList();
    // The back button closes it as Cancel does.
    EXPECT_TRUE(screen->back());
    EXPECT_FALSE(scene->isUGCSelectionShowing());
    EXPECT_TRUE(scene->getCategoryLayer()->isVisible());
}

TEST_F(CustomPhraseScreenTest, SwapAndPurchasesAnswerTheBalance) {
    // Five coins are below every price involved (10 for a swap, 20 for an own hint, 25 for a
    // ready-made one), so those three cases must be refused. The 100 coins of the first case cover
    // the swap. Section and row say which row is tapped.
    struct Case {
        const char* name;
        long long coins;
        unsigned section, row;
        std::vector<std::string> purchases;
        const char* dialog;  // the out-of-coins message, none when it went through
    } cases[] = {
        {"swap", 100, 1, 0, {"customShuffle"}, nullptr},
        {"swap without coins", 5, 1, 0, {}, "You need more coins for this power-up"},
        {"hint without coins", 5, 0, 2, {}, "You need more coins for this category"},
        {"own hint without coins", 5, 0, 1, {}, "You need more coins for this category"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh start: no moves, a new account without earlier purchases, and no
        // current game. Without the cleared id, open(1) would find the same user and keep the game
        // of the case before.
        host.moves.clear();
        host.users[1] = MatchHost::User{};
        host.me().coins = c.coins;
        gc()->setCurrentGameId(0);
        open(1);
        openHintList();
        // The codes are copied before the tap, because the swap changes the very array they are
        // read from.
        const std::vector<std::string> before = hintCodes();
        host.clearCalls();
        ASSERT_TRUE(tapRow(ugcTable(), c.section, c.row));
        screen->advance(15);
        EXPECT_EQ(host.me().purchases, c.purchases);
        const std::vector<std::string> after = hintCodes();
        EXPECT_TRUE(scene->isUGCSelectionShowing());
        if (c.dialog) {
            // A refused purchase must leave the offer untouched, in content and in order, with the
            // list still up beneath the message.
            EXPECT_EQ(after, before);
            ASSERT_TRUE(scene->isSimpleConfirmationShowing());
            EXPECT_NE(screen->findText(c.dialog), nullptr);
            EXPECT_NE(screen->findText("Not enough coins"), nullptr);
        } else {
            // The vectors are compared in order, so new hints and a new arrangement both count as
            // a change. The number of hints has to stay at three.
            EXPECT_NE(after, before);
            EXPECT_EQ(after.size(), 3u);
            EXPECT_EQ(screen->sounds(), (std::vector<int>{66}));
        }
    }
}

TEST_F(CustomPhraseScreenTest, CreatorBuysAReadyMadeHintAndTypesThePhrase) {
    open(1);
    openHintList();
    auto* row = dynamic_cast<TableBlockCategoryUGC*>(ugcTable()->blockForRow(0, 2));
    ASSERT_NE(row, nullptr);
    // Code and text are copied while the row exists. The purchase removes the list, and the row
    // pointer must not be used after the tap.
    const std::string code = row->getUGCHintItem()->getCode();
    const std::string hint = row->getUGCHintItem()->locFor("en");
    ASSERT_TRUE(tapRow(ugcTable(), 0, 2));
    EXPECT_EQ(host.me().purchases, std::vector<std::string>{"hint:" + code});
    // The lists are gone, the creator is up.
    EXPECT_FALSE(scene->isUGCSelectionShowing());
    EXPECT_EQ(scene->getCategoryLayer(), nullptr);
    HintEditLayer* editor = scene->getHintEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->getHintCustomizable());
    EXPECT_EQ(labelText(editor->getHintLabel()), hint);
    EXPECT_FALSE(editor->getBubbleSprite()->isVisible());
    EXPECT_FALSE(scene->getHint()->isVisible());
    EXPECT_FALSE(scene->getPlayerLayer()->isVisible());
    EXPECT_EQ(gc()->getPlayState(), PlayStateTypingCustomPhrase);
    EXPECT_EQ(submitKey()->getCurrentTitle(), "SUBMIT");
    EXPECT_EQ(labelText(scene->getMessage()), "Type your phrase");
    // The keyboard needs time to arrive. The tests wait 0.6 s before they touch keys on a keyboard
    // that has just been brought up, as a tap sent too early could miss its key.
    screen->advanceSeconds(0.6f);
    EXPECT_TRUE(screen->isShown(typing()));

    // A tap on a ready-made hint's bar does nothing.
    screen->tap(editor->getHintBackground());
    EXPECT_EQ(gc()->getPlayState(), PlayStateTypingCustomPhrase);

    // Only the cursor at first; every key shows face up before it.
    EXPECT_EQ(boardPicture(scene->getBoardLayer())[1], "....._....");
    typeKeys("GO HOMEX");
    tapDelete();
    EXPECT_EQ(answerOnBoard(), "GO HOME");
    // In this picture a dot is an empty cell and also the blank between words, so the drawing
    // alone cannot prove that the space was typed. The check of the answer string before it does
    // that. Seven characters and the cursor fill eight of the ten columns.
    const std::vector<std::string> rows = boardPicture(scene->getBoardLayer());
    EXPECT_EQ(rows[1], ".GO.HOME_.") << rows[0] << "|" << rows[1] << "|" << rows[2];
    // The cursor blinks: its picture comes and goes every half second.
    TileNode* cursor = scene->getBoardLayer()->getCursorNode();
    ASSERT_NE(cursor, nullptr);
    // How long the blink has been running depends on the keys tapped before, so its phase is read,
    // not assumed. Half a second later it must be the opposite, whichever it was.
    const bool lit = cursor->getStandardSprite()->isVisible();
    screen->advanceSeconds(0.5f);
    EXPECT_NE(cursor->getStandardSprite()->isVisible(), lit);

    screen->tap(submitKey());
    ASSERT_EQ(host.moves.size(), 1u);
    stage::RefPtr<MoveData> sent(lastSent());
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->getGameType(), VantorTypeCustomPhrase);
    EXPECT_EQ(sent->getRoundPhrase()->getAnswer()->getString(), "GO HOME");
    EXPECT_EQ(sent->getRoundPhrase()->getUGCHint()->getString(), hint);
}

TEST_F(CustomPhraseScreenTest, CreatorWritesTheirOwnHint) {
    open(1);
    openHintList();
    ASSERT_TRUE(tapRow(ugcTable(), 0, 1));
    // Buying one's own hint is recorded under a fixed name, unlike a ready-made hint, whose record
    // carries its code. The purchase happens at the tap, before any letter is typed.
    EXPECT_EQ(host.me().purchases, std::vector<std::string>{"customHint"});
    HintEditLayer* editor = scene->getHintEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->getHintCustomizable());
    EXPECT_EQ(gc()->getPlayState(), PlayStateTypingCustomHint);
    EXPECT_EQ(submitKey()->getCurrentTitle(), "OK");
    EXPECT_TRUE(editor->getBubbleSprite()->isVisible());
    EXPECT_EQ(labelText(scene->getMessage()), "Type a hint");
    screen->advanceSeconds(0.6f);

    tapDelete();  // nothing to delete
    EXPECT_EQ(editor->getString(), "");
    typeKeys("OUR CAT");
    EXPECT_EQ(labelText(editor->getBubbleLabel()), "OUR CAT");
    EXPECT_EQ(labelText(editor->getHintLabel()), "OUR CAT");
    EXPECT_EQ(answerOnBoard(), "");  // the keys went to the hint
    // Up to 30 bytes; the 31st is refused.
    typeKeys(std::string(23, 'Z'));
    // "OUR CAT" takes 7 bytes and the 23 letters bring it to exactly 30, so the hint is full and
    // the next key has no room.
    EXPECT_EQ(editor->getString().size(), HintEditLayer::kMaxHintBytes);
    typeKeys("Q");
    EXPECT_EQ(editor->getString(), "OUR CAT" + std::string(23, 'Z'));
    // Deleting one letter leaves 29 bytes, so the same key that was refused now fits as the
    // thirtieth: 7 + 22 + 1. This shows that the refusal came from the length and not from the
    // letter.
    tapDelete();
    typeKeys("Q");
    EXPECT_EQ(editor->getString(), "OUR CAT" + std::string(22, 'Z') + "Q");
    // Twenty-two Z and the Q make 23 deletions, which bring the hint back to the seven bytes it
    // had.
    for (int i = 0; i < 23; ++i) tapDelete();
    EXPECT_EQ(editor->getString(), "OUR CAT");

    screen->tap(submitKey());  // OK: now the phrase
    EXPECT_EQ(gc()->getPlayState(), PlayStateTypingCustomPhrase);
    EXPECT_EQ(submitKey()->getCurrentTitle(), "SUBMIT");
    EXPECT_FALSE(editor->getBubbleSprite()->isVisible());
    EXPECT_EQ(labelText(scene->getMessage()), "Type your phrase");
    typeKeys("TOM");

    // Back to the hint by its bar, and on again.
    screen->tap(editor->getHintBackground());
    EXPECT_EQ(gc()->getPlayState(), PlayStateTypingCustomHint);
    // The prompt differs from the "Type a hint" of the first visit, so coming back through the bar
    // is checked as a state of its own.
    EXPECT_EQ(labelText(scene->getMessage()), "Create a hint");
    EXPECT_EQ(submitKey()->getCurrentTitle(), "OK");
    // Both texts survive the change of mode. The S goes to the end of the hint and makes "OUR
    // CATS", and after OK the next letters continue the phrase, so "TOM" becomes "TOMMY" in the
    // single move that is sent.
    typeKeys("S");
    screen->tap(submitKey());
    typeKeys("MY");
    screen->tap(submitKey());
    ASSERT_EQ(host.moves.size(), 1u);
    stage::RefPtr<MoveData> sent(lastSent());
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->getRoundPhrase()->getAnswer()->getString(), "TOMMY");
    EXPECT_EQ(sent->getRoundPhrase()->getUGCHint()->getString(), "OUR CATS");
    EXPECT_EQ(sent->getRoundPhrase()->getCatID(), -1);
}

// The names scripts use for the author's side of a challenge.
TEST_F(CustomPhraseScreenTest, TheAuthorsControlsHaveNamesAScriptCanTapThrough) {
    open(1);
    ASSERT_NE(menuTable(), nullptr);
    // The names must lead to the very objects the other helpers find, so these checks compare
    // pointers and not titles or texts.
    EXPECT_EQ(findGameControl(scene, "category_menu.custom"), menuTable()->blockForRow(0, 1));
    EXPECT_EQ(findGameControl(scene, "hint_list.own"), nullptr) << "no list yet";
    openHintList();
    // Hint names count from 1 while the rows start with the heading and the own-hint row, so
    // hint_1 is row 2 and hint_3 is row 4.
    const std::pair<const char*, unsigned> rows[] = {
        {"hint_list.own", 1}, {"hint_list.hint_1", 2}, {"hint_list.hint_3", 4}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.first);
        EXPECT_EQ(findGameControl(scene, r.first), ugcTable()->blockForRow(0, r.second));
    }
    // Names just outside the range, unknown words and a key without its letter must give null and
    // not the nearest control. With three hints, both 0 and 4 fall outside.
    for (const char* name : {"hint_list.hint_0", "hint_list.hint_4", "hint_list.mine",
                             "typing_keyboard.key_", "typing_keyboard.shift"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(findGameControl(scene, name), nullptr);
    }
    ASSERT_TRUE(tapRow(ugcTable(), 0, 1));
    screen->advanceSeconds(0.6f);
    EXPECT_EQ(findGameControl(scene, "typing_keyboard.space"), typingButton("SPACE"));
    EXPECT_EQ(findGameControl(scene, "typing_keyboard.delete"), typingButton("DELETE"));
    EXPECT_EQ(findGameControl(scene, "typing_keyboard.enter"), submitKey());
    // The first enter ends the hint, which by then reads "CA T" with the blank from the space key.
    // The second one sends the phrase "ME". Each name is looked up again at its turn, because the
    // keyboard may have changed since the last tap.
    for (const char* name :
         {"typing_keyboard.key_C", "typing_keyboard.key_A", "typing_keyboard.space",
          "typing_keyboard.key_T", "typing_keyboard.enter", "typing_keyboard.key_M",
          "typing_keyboard.key_E", "typing_keyboard.enter"}) {
        stage::Node* key = findGameControl(scene, name);
        ASSERT_NE(key, nullptr) << name;
        // Asked before each tap, so a key that is covered or still on its way fails here under its
        // own name and not later as a wrong text in the move.
        ASSERT_TRUE(gameControlTakesTouches(scene, key)) << name;
        screen->tap(key);
    }
    ASSERT_EQ(host.moves.size(), 1u);
    stage::RefPtr<MoveData> sent(lastSent());
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->getRoundPhrase()->getUGCHint()->getString(), "CA T");
    EXPECT_EQ(sent->getRoundPhrase()->getAnswer()->getString(), "ME");
}

TEST_F(CustomPhraseScreenTest, HintEditorPicture) {
    open(1);
    openHintList();
    ASSERT_TRUE(tapRow(ugcTable(), 0, 1));
    screen->advanceSeconds(0.6f);
    typeKeys("OUR CAT");
    // The cursor's blink is at its lit half.
    TileNode* cursor = scene->getBoardLayer()->getCursorNode();
    ASSERT_NE(cursor, nullptr);
    // The reference picture has the cursor lit. If the blink is in its dark half, half a second
    // more brings the other one, and without this step the comparison would depend on timing.
    if (!cursor->getStandardSprite()->isVisible()) screen->advanceSeconds(0.5f);
    // The bubble echoes the hint above its bar, the typing keyboard below.
    EXPECT_TRUE(screen->matchesReference(screen->capture(), "custom_hint_editor"));
}

// The creator's side done through the controller: the guesser's device is
// what is watched here.
class GuesserScreenTest : public CustomPhraseScreenTest {
protected:
    // Expects an empty move list, since exactly one move must stand there at the end. A test that
    // calls it repeatedly has to clear the moves first. The answer is fed in byte by byte, blanks
    // included.
    void challenge(const std::string& answer) {
        open(1);
        gc()->enterCustomPhrase(1);
        for (char c : answer) gc()->pressedKey(LetterTile::letterWithValue(std::string(1, c)));
        gc()->customEnterKeyPressed();
        ASSERT_EQ(host.moves.size(), 1u);
    }
    // The guesser opens it and the quick round starts.
    void startPicks() {
        // Needs the move that challenge() left behind, which is what the second user's device
        // turns into the summary. Tapping its main button removes the summary at once, while the
        // keyboard takes a little longer.
        open(2);
        auto* summary =
            dynamic_cast<CustomSummaryLayer*>(scene->getChildByTag(GameScene::kCustomSummaryTag));
        ASSERT_NE(summary, nullptr);
        ASSERT_EQ(summary->getType(), CustomSummaryPhraseFromOpponent);
        screen->tap(summary->getMainButton());
        EXPECT_EQ(scene->getChildByTag(GameScene::kCustomSummaryTag), nullptr);
        screen->advanceSeconds(0.6f);
    }
    // The caller names the keyboard because the round uses two: consonants are picked on the
    // guessing keyboard and vowels on the power-up keyboard, which takes over after the fifth
    // consonant.
    void tapKey(KeyboardLayer* keyboard, const std::string& letter) {
        LetterTile* key = keyboard->getLetterTileByChar(letter);
        ASSERT_NE(key, nullptr) << letter;
        screen->tap(key);
    }
};

TEST_F(GuesserScreenTest, PicksFillTheBannerAndSweepTheBoard) {
    challenge("BIG BAD WOLF");
    startPicks();
    CustomSelectLayer* banner = scene->getPickBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(labelText(banner->getMessage()), "Pick 5 consonants");
    for (int i = 0; i < CustomSelectLayer::kTiles; ++i)
        EXPECT_NE(banner->getChildByTag(CustomSelectLayer::kFirstTileTag + i), nullptr) << i;
    EXPECT_EQ(banner->filledLetters(), "");
    EXPECT_FALSE(scene->getPlayerLayer()->isVisible());
    EXPECT_TRUE(screen->isShown(scene->getGuessingKeyboardLayer()));

    // Each pair holds a letter and the prompt expected once it is picked. The count falls from 5
    // to 1, the last consonant changes to singular, and the fifth pick moves on to the vowels.
    const std::vector<std::pair<std::string, std::string>> consonants = {{"B", "Pick 4 consonants"},
                                                                         {"G", "Pick 3 consonants"},
                                                                         {"D", "Pick 2 consonants"},
                                                                         {"W", "Pick 1 consonant"},
                                                                         {"L", "Pick 2 vowels"}};
    for (const auto& pick : consonants) {
        tapKey(scene->getGuessingKeyboardLayer(), pick.first);
        EXPECT_EQ(labelText(banner->getMessage()), pick.second);
    }
    EXPECT_EQ(banner->filledLetters(), "BGDWL");
    screen->advanceSeconds(0.6f);
    EXPECT_TRUE(screen->isShown(scene->getPowerupKeyboardLayer()));
    tapKey(scene->getPowerupKeyboardLayer(), "I");
    EXPECT_EQ(labelText(banner->getMessage()), "Pick 1 vowel");
    // Nothing was charged for the vowel.
    EXPECT_TRUE(host.me().purchases.empty());
    tapKey(scene->getPowerupKeyboardLayer(), "A");
    EXPECT_EQ(labelText(banner->getMessage()), "Solve the puzzle");
    EXPECT_EQ(banner->filledLetters(), "BGDWLIA");

    // The board shows the picks tile by tile, 0.05 s apart: the first cell
    // at once, L (the ninth) only after 0.4 s.
    TileBoardLayer* board = scene->getBoardLayer();
    // A missing cell and a cell without its face both count as not shown, so the lambda may be
    // asked about any column and row.
    auto shown = [&](int column, int row) {
        TileNode* cell = cellAt(board, column, row);
        return cell && cell->getStandardSprite() && cell->getStandardSprite()->isVisible();
    };
    // The letters run B I G B A D W O L, so L is ninth even though O was never picked. Its turn
    // comes after 8 x 0.05 = 0.4 s, well beyond these two frames.
    screen->advance(2);
    EXPECT_TRUE(shown(1, 1));   // B
    EXPECT_FALSE(shown(5, 2));  // L
    screen->advanceSeconds(0.5f);
    // A hash marks a letter that has not been found. O stands in column 4 and F in column 6 of
    // this row, and both stay hidden because neither was picked.
    const std::vector<std::string> rows = boardPicture(board);
    EXPECT_EQ(rows[1], ".BIG.BAD..");
    EXPECT_EQ(rows[2], "...W#L#...");
    EXPECT_NE(gc()->getPlayState(), PlayStateSolving);
    screen->advanceSeconds(0.5f);
    EXPECT_EQ(gc()->getPlayState(), PlayStateSolving);  // the solve opened at 1 s
}

TEST_F(GuesserScreenTest, WrongSolveShowsTheAnswerTileByTileThenSendsTheMove) {
    challenge("BIG BAD WOLF");
    startPicks();
    for (const char* c : {"B", "G", "D", "W", "L"}) tapKey(scene->getGuessingKeyboardLayer(), c);
    screen->advanceSeconds(0.6f);
    for (const char* v : {"I", "A"}) tapKey(scene->getPowerupKeyboardLayer(), v);
    // The solve opens one second after the last pick, so the extra tenth makes sure the state has
    // changed before the attempt is sent.
    screen->advanceSeconds(1.1f);
    ASSERT_EQ(gc()->getPlayState(), PlayStateSolving);
    host.clearCalls();
    gc()->sendSolveAttempt();  // nothing typed: wrong
    EXPECT_EQ(screen->sounds(), std::vector<int>{57});
    EXPECT_NE(screen->findText("Wrong!", scene->getReplayNode()), nullptr);
    // O and F are still hidden; each shows its letter in turn, 0.5 s apart
    // from 1.5 s, and the move goes 2 s after the last.
    TileBoardLayer* board = scene->getBoardLayer();
    // The cell is used without a null check, so this may only be asked for columns that hold a
    // letter in that row, such as 4 and 6 here.
    auto typed = [&](int column) { return cellAt(board, column, 2)->getDisplayedCharAsString(); };
    // The waits add up to 1.45, 1.55, 2.05, 4.40 and 4.52 s after the attempt. Each pair closes in
    // on one event from both sides, so changing one wait moves every later check.
    screen->advanceSeconds(1.45f);
    EXPECT_EQ(typed(4), "");
    EXPECT_FALSE(screen->isShown(scene->getReplayNode()));  // the message went after 1 s
    screen->advanceSeconds(0.1f);
    EXPECT_EQ(typed(4), "O");
    EXPECT_EQ(typed(6), "");
    screen->advanceSeconds(0.5f);
    EXPECT_EQ(typed(6), "F");
    EXPECT_FALSE(gc()->getTileBoard()->isSolved());  // shown, not found
    ASSERT_EQ(host.moves.size(), 1u);
    screen->advanceSeconds(2.35f);  // 4.4 s
    EXPECT_EQ(host.moves.size(), 1u);
    screen->advanceSeconds(0.12f);  // 1.5 + 2 x 0.5 + 2 = 4.5 s, a frame late at most
    ASSERT_EQ(host.moves.size(), 2u);
    auto* summary =
        dynamic_cast<CustomSummaryLayer*>(scene->getChildByTag(GameScene::kCustomSummaryTag));
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->getType(), CustomSummaryIncorrectGuess);
    EXPECT_EQ(host.count("setBackButtonEnabled"), 1u);
}

TEST_F(GuesserScreenTest, PicksThatFindThePhraseEndOnTheWinningScreen) {
    challenge("TOO");
    startPicks();
    // T and O are all the phrase needs, and the other five picks miss. The round still takes its
    // full five consonants and two vowels before it decides.
    for (const char* c : {"T", "B", "C", "D", "F"}) tapKey(scene->getGuessingKeyboardLayer(), c);
    screen->advanceSeconds(0.6f);
    for (const char* v : {"O", "E"}) tapKey(scene->getPowerupKeyboardLayer(), v);
    screen->advanceSeconds(1.1f);
    // The count includes the challenge itself. The guesser's move leaves without any solve
    // attempt, because the picks alone completed the phrase, and the summary follows only later.
    ASSERT_EQ(host.moves.size(), 2u);  // sent as the reveal ends
    EXPECT_EQ(scene->getChildByTag(GameScene::kCustomSummaryTag), nullptr);
    // Capturing starts after the move was sent, so the line looked for must come from the wait
    // that follows.
    stage::LogCapture logs;
    screen->advanceSeconds(4.0f);
    // The found board is offered for sharing (this host has no picture of it).
    EXPECT_TRUE(logs.containsSubstring("nothing saved to share"));
    auto* summary =
        dynamic_cast<CustomSummaryLayer*>(scene->getChildByTag(GameScene::kCustomSummaryTag));
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->getType(), CustomSummaryCorrectGuess);
    EXPECT_FALSE(summary->getResignButton()->isEnabled());
    host.clearCalls();
    screen->tap(summary->getMainButton());
    EXPECT_EQ(host.count("rematch"), 1u);
}

TEST_F(CustomPhraseScreenTest, EachSummaryScreenHasItsPictureTextAndButtons) {
    enum Action { Finished, PlayAgain, Play };
    // One row per summary type, with the numbers passed as they are. The last two, 42 and -1, are
    // unknown types: they must still give a usable screen, with no picture and no text but with
    // the caption and buttons of a finished turn.
    struct Case {
        int type;
        int picture;  // 1 mirrored on the left, 2 on the right, 0 none
        std::string text;
        std::string caption;
        bool resign;
        Action action;
    } cases[] = {
        {0, 1, "Your phrase is on its way!", "FINISHED", true, Finished},
        {1, 2, "Your opponent sent you a phrase", "PLAY", true, Play},
        {2, 2, "You found it!", "PLAY AGAIN", false, PlayAgain},
        {3, 1, "Not quite!", "PLAY AGAIN", false, PlayAgain},
        {4, 1, "Guess \xEF\xBF\xBD CAF\xC3\x89 now", "PLAY", true, Play},
        {5, 2, "They found your phrase", "FINISHED", true, Finished},
        {6, 1, "They missed your phrase", "FINISHED", true, Finished},
        {7, 1, "Their guess", "FINISHED", true, Finished},
        {8, 2, "Challenge over", "PLAY AGAIN", false, PlayAgain},
        {42, 0, "", "FINISHED", true, Finished},
        {-1, 0, "", "FINISHED", true, Finished},
    };
    // The watch screen fills the host's format with the phrase, which came
    // from the other device: invalid UTF-8 reaches the label mended.
    host.texts["CustomWatchOpponentGuess"] = "Guess %s now";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The user stays the same in every pass, so the game id has to be cleared for open(1) to
        // start from a fresh scene and not from the previous summary.
        gc()->setCurrentGameId(0);
        open(1);
        // The first byte opens a two-byte character, but a blank follows it. Only that stray byte
        // turns into the replacement mark. The blank after it and the correctly encoded last
        // letter stay as they are, as the row of type 4 expects.
        TileBoard* board = boardOf("\xC3 CAF\xC3\x89");
        Phrase* phrase = Phrase::phrase();
        phrase->setAnswer(stage::String::create("\xC3 CAF\xC3\x89"));
        board->setPhrase(phrase);
        gc()->setTileBoard(board);
        host.clearCalls();
        scene->showUGCSummaryWithType(c.type);
        screen->advance();
        auto* summary =
            dynamic_cast<CustomSummaryLayer*>(scene->getChildByTag(GameScene::kCustomSummaryTag));
        ASSERT_NE(summary, nullptr);
        // The coin display leaves the scene while a summary is up. The Finished case checks that
        // it is attached again.
        EXPECT_EQ(scene->getCurrencyLayer()->getParent(), nullptr);
        EXPECT_EQ(screen->text(summary->getChildByTag(CustomSummaryLayer::kTitleTag)),
                  "Custom phrase");
        auto* picture =
            dynamic_cast<stage::Sprite*>(summary->getChildByTag(CustomSummaryLayer::kPictureTag));
        if (c.picture == 0) {
            EXPECT_EQ(picture, nullptr);
        } else {
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->isFlipX(), c.picture == 1);
            EXPECT_FLOAT_EQ(picture->getPositionX(), c.picture == 1 ? 80.0f : 240.0f);
            EXPECT_FLOAT_EQ(picture->getPositionY(), 192.0f);
        }
        EXPECT_EQ(summary->getText() ? summary->getText()->getString() : std::string(), c.text);
        EXPECT_EQ(summary->getMainButton()->getCurrentTitle(), c.caption);
        EXPECT_EQ(summary->getResignButton()->isEnabled(), c.resign);
        // Resign is tapped first because the main button may replace the screen. On a disabled
        // button the tap must reach the host as no call at all, hence the expected count of 0.
        screen->tap(summary->getResignButton());
        EXPECT_EQ(host.count("resignGame"), c.resign ? 1u : 0u);
        // Must exist before the tap, since the replay without a move ends within that very tap and
        // writes its line there.
        stage::LogCapture logs;
        screen->tap(summary->getMainButton());
        switch (c.action) {
            case Finished:
                EXPECT_EQ(host.count("returnToGameList"), 1u);
                EXPECT_EQ(scene->getCurrencyLayer()->getParent(), scene);
                break;
            case PlayAgain:
                EXPECT_EQ(host.count("rematch"), 1u);
                break;
            case Play: {
                // The author's device with no move to watch: the custom
                // summary makes way, the replay ends at once and the
                // controller's answer (this game is an ordinary one and not
                // the player's turn: the turn's summary) takes its place.
                EXPECT_TRUE(logs.containsSubstring("no move to replay"));
                // Both kinds of summary are kept under the same tag, so finding a node here proves
                // little. The two casts tell them apart: it must no longer be the custom one, and
                // it must be the ordinary one.
                stage::Node* next = scene->getChildByTag(GameScene::kCustomSummaryTag);
                EXPECT_EQ(dynamic_cast<CustomSummaryLayer*>(next), nullptr);
                EXPECT_NE(dynamic_cast<SummaryLayer*>(next), nullptr);
                break;
            }
        }
    }
}

TEST_F(CustomPhraseScreenTest, SendGiftOpensTheGiftingMenuOverTheSummary) {
    open(1);
    scene->showUGCSummaryWithType(CustomSummaryTheirMove);
    screen->advance();
    auto* summary =
        dynamic_cast<CustomSummaryLayer*>(scene->getChildByTag(GameScene::kCustomSummaryTag));
    ASSERT_NE(summary, nullptr);
    screen->tap(summary->getGiftButton());
    screen->advance(10);
    EXPECT_TRUE(scene->isGiftingMenuShowing());
}

// The author's device after the guesser played: the watch screen, Play,
// the picks under the locked banner, the reveal, then the attempt or the
// gave-up message, and the closing move with the winner.
class AuthorScreenTest : public GuesserScreenTest {
protected:
    // Null means that nothing is up under the tag or that an ordinary summary is. Callers that
    // wait for a certain screen rely on being able to ask too early.
    CustomSummaryLayer* summary() const {
        return dynamic_cast<CustomSummaryLayer*>(
            scene->getChildByTag(GameScene::kCustomSummaryTag));
    }
    // The guesser's move as the other device wrote it.
    void guesserMove(const std::vector<std::string>& picks, const std::string& attempt,
                     bool endsRound) {
        // Writes the second user's move straight into the match without running that device, which
        // allows moves the picking screens would not produce, such as one with twelve picks. The
        // turn is then handed to the author.
        MoveText m;
        m.userID = "2";
        m.gameType = 1;
        m.solveAttempt = attempt;
        m.endsRound = endsRound;
        for (const std::string& p : picks) m.guesses.push_back({p, 0, 0});
        host.addMoveText(m.json(), 2);
        host.turn = 1;
    }
    // Opens the author's device on the watch screen and presses Play.
    void watch() {
        open(1);
        CustomSummaryLayer* watching = summary();
        ASSERT_NE(watching, nullptr);
        ASSERT_EQ(watching->getType(), CustomSummaryWatchOpponentGuess);
        // Cleared after the game has opened and before the tap, so the recorded sounds belong to
        // the replay alone. The tap is also the zero point for the times in the tests below.
        host.clearCalls();
        screen->tap(watching->getMainButton());
    }
};

TEST_F(AuthorScreenTest, AuthorWatchesTheGuessAndTheHostHasTheWinner) {
    // The author wins when the guesser gives up or guesses wrong, and the guesser wins when the
    // phrase is found. Only the third case marks the round as ended by its picks, because T and O
    // already complete "TOO".
    struct Case {
        const char* name;
        std::string answer;
        std::vector<std::string> picks;
        std::string attempt;
        bool endsRound;
        bool gaveUp;  // the gave-up message
        long long winner;
        int screenAfter;
    } cases[] = {
        {"gave up",
         "BIG BAD WOLF",
         {"B", "G", "D", "W", "L", "I", "A"},
         "",
         false,
         true,
         1,
         CustomSummaryOpponentGuessIncorrect},
        {"wrong attempt",
         "BIG BAD WOLF",
         {"B", "G", "D", "W", "L", "I", "A"},
         "UF",
         false,
         false,
         1,
         CustomSummaryOpponentGuessIncorrect},
        {"found by the picks",
         "TOO",
         {"T", "B", "C", "D", "F", "O", "E"},
         "",
         true,
         false,
         2,
         CustomSummaryOpponentGuessCorrect},
    };
    host.texts["CustomWatchOpponentGuess"] = "Watch them guess %s";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.moves.clear();
        // The wait further down runs until the result is no longer None. A result left from the
        // case before would end it at once, and the checks would then read old values.
        host.result = MatchHost::Result::None;
        host.winner = 0;
        host.gameOver = false;
        host.turn = 1;
        gc()->setCurrentGameId(0);
        challenge(c.answer);
        guesserMove(c.picks, c.attempt, c.endsRound);
        open(2);  // the guesser's device left the game
        watch();
        // The watch screen named the phrase; now the banner is locked.
        CustomSelectLayer* banner = scene->getPickBanner();
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(labelText(banner->getMessage()), "Your opponent is guessing");
        EXPECT_FALSE(scene->getPlayerLayer()->isVisible());
        screen->advanceSeconds(1.05f);
        EXPECT_EQ(screen->sounds(), std::vector<int>{55});
        EXPECT_NE(screen->findText("Watch", scene->getReplayNode()), nullptr);
        // Pick i at 3.2 + 0.5 i.
        screen->advanceSeconds(2.2f);  // 3.25 s
        // Each check falls 0.05 s after a pick: the first is due at 3.2 s, the second at 3.7 s and
        // the seventh at 3.2 + 6 x 0.5 = 6.2 s.
        EXPECT_EQ(banner->filledLetters(), c.picks[0]);
        screen->advanceSeconds(0.5f);  // 3.75 s
        EXPECT_EQ(banner->filledLetters(), c.picks[0] + c.picks[1]);
        screen->advanceSeconds(2.5f);  // 6.25 s: the seventh
        std::string all;
        for (const std::string& p : c.picks) all += p;
        EXPECT_EQ(banner->filledLetters(), all);
        EXPECT_EQ(labelText(banner->getMessage()), "Your opponent is guessing");
        // The reveal at 3.2 + 3.5 + 1 = 7.7 s sweeps the board.
        TileBoardLayer* board = scene->getBoardLayer();
        const std::vector<std::string> before = boardPicture(board);
        screen->advanceSeconds(1.5f);  // 7.75 s
        const std::vector<std::string> after = boardPicture(board);
        EXPECT_NE(before, after);
        if (c.gaveUp) {
            screen->advanceSeconds(1.5f);  // 9.25 s
            EXPECT_NE(screen->findText("They passed", scene->getReplayNode()), nullptr);
            EXPECT_EQ(screen->sounds().back(), 48);
        }
        // The limit keeps a replay that never finishes from hanging the test. The host learns the
        // result slightly ahead of the closing screen, which is why one more advance follows
        // before that screen is read.
        ASSERT_TRUE(
            screen->advanceUntil([&] { return host.result != MatchHost::Result::None; }, 900));
        EXPECT_EQ(host.result, MatchHost::Result::GameOver);
        EXPECT_EQ(host.winner, c.winner);
        screen->advance();
        CustomSummaryLayer* closing = summary();
        ASSERT_NE(closing, nullptr);
        EXPECT_EQ(closing->getType(), c.screenAfter);
    }
}

// The whole challenge by touches from the guesser's picks: the solve typed
// on the solving keyboard (Back takes a letter off, Resign brings up the
// footer), then the author's device watches and closes the match.
TEST_F(AuthorScreenTest, GuesserSolvesByTouchesAndTheAuthorClosesTheMatch) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;  // "BACK" for the Back key
        int guesserScreen;
        int authorScreen;
        long long winner;
    } cases[] = {
        {"right",
         {"U", "BACK", "O", "F"},
         CustomSummaryCorrectGuess,
         CustomSummaryOpponentGuessCorrect,
         2},
        {"wrong", {"U", "F"}, CustomSummaryIncorrectGuess, CustomSummaryOpponentGuessIncorrect, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.moves.clear();
        host.result = MatchHost::Result::None;
        host.winner = 0;
        host.gameOver = false;
        host.turn = 1;
        gc()->setCurrentGameId(0);
        challenge("BIG BAD WOLF");
        startPicks();
        for (const char* l : {"B", "G", "D", "W", "L"})
            tapKey(scene->getGuessingKeyboardLayer(), l);
        screen->advanceSeconds(0.6f);
        for (const char* l : {"I", "A"}) tapKey(scene->getPowerupKeyboardLayer(), l);
        screen->advanceSeconds(1.1f);
        ASSERT_EQ(gc()->getPlayState(), PlayStateSolving);
        screen->advanceSeconds(0.6f);
        KeyboardLayer* solving = scene->getSolvingKeyboardLayer();
        ASSERT_TRUE(screen->isShown(solving));
        auto button = [&](const std::string& title) -> stage::ControlButton* {
            for (stage::Node* child : solving->getKeyboardNode()->getChildren()) {
                // As on the typing keyboard, letter tiles are skipped so that only push buttons
                // can match. The lookup runs again for every use, and null means there is no such
                // button.
                auto* b = dynamic_cast<stage::ControlButton*>(child);
                if (b && !dynamic_cast<LetterTile*>(child) && b->getCurrentTitle() == title)
                    return b;
            }
            return nullptr;
        };
        for (const std::string& key : c.keys) {
            if (key == "BACK") {
                ASSERT_NE(button("BACK"), nullptr);
                screen->tap(button("BACK"));
            } else {
                tapKey(solving, key);
            }
        }
        ASSERT_NE(button("RESIGN"), nullptr);
        screen->tap(button("RESIGN"));
        screen->advanceSeconds(0.6f);
        // RESIGN alone sends nothing. The attempt leaves through the footer's submit button, which
        // is why the footer gets time to appear before this tap.
        screen->tap(scene->getConfirmSolveLayer()->getSubmitButton());
        // A right and a wrong solve take different times to reach their screens, so the test waits
        // for the expected type instead of counting seconds.
        ASSERT_TRUE(screen->advanceUntil(
            [&] {
                CustomSummaryLayer* shown = summary();
                return shown && shown->getType() == c.guesserScreen;
            },
            900));
        ASSERT_EQ(host.moves.size(), 2u);
        stage::RefPtr<MoveData> sent(lastSent());
        ASSERT_NE(sent, nullptr);
        // The attempt holds only the letters typed into the hidden cells, not the whole phrase.
        // Four keys mark the "right" case: U, taken back, then O and F, which leaves "OF".
        EXPECT_EQ(sent->getSolveAttempt(), c.keys.size() == 4 ? "OF" : "UF");
        // The guesser's device sends its move but does not decide the match. The result is
        // reported only once the author's device has watched the replay.
        EXPECT_EQ(host.result, MatchHost::Result::None);

        watch();
        ASSERT_TRUE(
            screen->advanceUntil([&] { return host.result != MatchHost::Result::None; }, 900));
        EXPECT_EQ(host.result, MatchHost::Result::GameOver);
        EXPECT_EQ(host.winner, c.winner);
        screen->advance();
        CustomSummaryLayer* closing = summary();
        ASSERT_NE(closing, nullptr);
        EXPECT_EQ(closing->getType(), c.authorScreen);
    }
}

TEST_F(AuthorScreenTest, PeerMoveWithTwelvePicksFillsSevenTilesAndKeepsItsTimeline) {
    challenge("BIG BAD WOLF");
    guesserMove({"B", "G", "D", "W", "L", "I", "A", "C", "H", "K", "M", "N"}, "", false);
    open(2);
    watch();
    CustomSelectLayer* banner = scene->getPickBanner();
    ASSERT_NE(banner, nullptr);
    screen->advanceSeconds(9.0f);  // the twelfth pick at 3.2 + 5.5 = 8.7 s
    // The tiles keep the first seven picks, and C, H, K, M and N run through without a place. They
    // still take their half second each.
    EXPECT_EQ(banner->filledLetters(), "BGDWLIA");
    EXPECT_EQ(banner->getNodePosition(), CustomSelectLayer::kTiles);
    // The reveal waits for all twelve: 3.2 + 6 + 1 = 10.2 s.
    const std::vector<std::string> before = boardPicture(scene->getBoardLayer());
    screen->advanceSeconds(1.1f);  // 10.1 s
    EXPECT_EQ(boardPicture(scene->getBoardLayer()), before);
    screen->advanceSeconds(0.7f);  // 10.8 s
    // Had the reveal been timed by the seven tiles, it would have begun at 3.2 + 3.5 + 1 = 7.7 s.
    // The picture taken at 9 s would then already contain it.
    EXPECT_NE(boardPicture(scene->getBoardLayer()), before);
    ASSERT_TRUE(screen->advanceUntil([&] { return host.result != MatchHost::Result::None; }, 900));
    EXPECT_EQ(host.winner, 1);
}

// The pick banner alone: its prompt and tiles for each kind of update.
class PickBannerTest : public ::testing::Test {
protected:
    SampleContentHost host;
    std::unique_ptr<ScreenDriver> screen;
    void SetUp() override {
        serveSampleTexts(host, "en", sampleContentDir());
        host.texts["PickXLetters"] = "Pick %d %s";
        screen = std::make_unique<ScreenDriver>(host);
    }
    // Builds a new banner on every call, so each case starts unlocked, with empty tiles and the
    // position at zero.
    CustomSelectLayer* shown() {
        CustomSelectLayer* banner = CustomSelectLayer::node();
        screen->showNode(banner);
        return banner;
    }
};

TEST_F(PickBannerTest, PromptFollowsTheCountAndTheLetterType) {
    struct Case {
        int type, count;
        bool locked;
        std::string prompt;
    } cases[] = {
        {LetterTypeConsonant, 5, false, "Pick 5 consonants"},
        {LetterTypeConsonant, 1, false, "Pick 1 consonant"},
        {LetterTypeVowel, 2, false, "Pick 2 vowels"},
        {LetterTypeVowel, 1, false, "Pick 1 vowel"},
        {7, 3, false, "Pick 3 "},  // an unknown type has no kind word
        {LetterTypeVowel, 0, false, "Solve the puzzle"},
        {LetterTypeConsonant, -4, false, "Solve the puzzle"},
        {LetterTypeConsonant, 3, true, "Your opponent is guessing"},
        {LetterTypeConsonant, 0, true, "Your opponent is guessing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prompt + " " + std::to_string(c.count));
        CustomSelectLayer* banner = shown();
        // The text is set before the lock, which then holds it. The update that follows may fill a
        // tile but must leave these words standing.
        if (c.locked) {
            banner->setMessageText("Your opponent is guessing");
            banner->setLockMessage(true);
        }
        banner->updateMessageWithLetter("K", c.type, c.count);
        EXPECT_EQ(labelText(banner->getMessage()), c.prompt);
        // A locked prompt still fills the tiles.
        EXPECT_EQ(banner->filledLetters(), "K");
        EXPECT_EQ(banner->getNodePosition(), 1);
    }
}

TEST_F(PickBannerTest, SevenTilesTakeTheFirstSevenPicksOfAnyMove) {
    CustomSelectLayer* banner = shown();
    const std::string picks[] = {"B", "C", "D", "F", "G", "A", "E", "H", "J", "K", "M", "N"};
    // The type and the count are zero throughout, so whether a letter gets a tile depends only on
    // the room left, not on the prompt.
    for (const std::string& p : picks) banner->updateMessageWithLetter(p, 0, 0);
    EXPECT_EQ(banner->filledLetters(), "BCDFGAE");
    EXPECT_EQ(banner->getNodePosition(), CustomSelectLayer::kTiles);
    // Still seven tiles, each in its place.
    int tiles = 0;
    for (stage::Node* child : banner->getChildren()) {
        const int tag = child->getTag();
        // Children with lower tags are other parts of the banner and are passed over. Any further
        // tile added by the eighth to twelfth pick would raise the count above seven.
        if (tag < CustomSelectLayer::kFirstTileTag) continue;
        ++tiles;
        EXPECT_FLOAT_EQ(child->getPositionX(),
                        -48 + 31.0f * static_cast<float>(tag - CustomSelectLayer::kFirstTileTag));
    }
    EXPECT_EQ(tiles, CustomSelectLayer::kTiles);
}

TEST_F(PickBannerTest, HostFormatsAndPeerLettersReachTheLabelsSafely) {
    // Set before the banner is built, and wrong on purpose: %n, and the two values in the opposite
    // order of what their slots ask for.
    host.texts["PickXLetters"] = "%n%s %d%s";
    CustomSelectLayer* banner = shown();
    // A malformed letter from the other device shows as one replacement mark.
    banner->updateMessageWithLetter("\xC3", LetterTypeConsonant, 2);
    // The %n stays as plain text, the first %s takes the count 2, the %d does not accept the kind
    // word and stays as text, and the second %s then takes that word.
    EXPECT_EQ(labelText(banner->getMessage()), "%n2 %dconsonants");
    EXPECT_EQ(banner->filledLetters(), "\xEF\xBF\xBD");
}

// The hint editor's text: a limit in bytes that never cuts a character, and
// a delete that takes whole characters.
TEST_F(PickBannerTest, HintEditorKeepsWholeCharactersWithinThirtyBytes) {
    struct Case {
        std::vector<std::string> keys;
        int deletes;
        std::string hint;
    } cases[] = {
        {{}, 2, ""},  // deleting an empty hint does nothing
        {{"A", "\xC3\x89"}, 1, "A"},
        {{"\xC3\x89", "\xC3\x91"}, 1, "\xC3\x89"},
        // 29 bytes: a two-byte letter would end at 31 and is refused whole.
        {{std::string(29, 'Z'), "\xC3\x89"}, 0, std::string(29, 'Z')},
        {{std::string(28, 'Z'), "\xC3\x89"}, 0, std::string(28, 'Z') + "\xC3\x89"},
        {{std::string(28, 'Z'), "\xC3\x89"}, 1, std::string(28, 'Z')},
        {{std::string(30, 'Z'), "Q"}, 0, std::string(30, 'Z')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        HintEditLayer* editor = HintEditLayer::node();
        screen->showNode(editor);
        for (const std::string& k : c.keys) {
            // Keys in this table are at most two bytes long, so the size tells a prepared start
            // from a key press. Only key presses go through the limit being tested, and a start
            // must therefore be longer than two bytes.
            if (k.size() > 2) {
                editor->setString(k);  // a start of that length
            } else {
                editor->addLetterToHint(k);
            }
        }
        for (int i = 0; i < c.deletes; ++i) editor->deleteLetterFromHint();
        EXPECT_EQ(editor->getString(), c.hint);
        // The label has to follow the text on every path: after a set start, an accepted key, a
        // refused key and a deletion.
        EXPECT_EQ(labelText(editor->getBubbleLabel()), c.hint);
    }
}

// The rows the rules count for a phrase are the rows the board view lays out.
TEST_F(PickBannerTest, RowsCountedForAPhraseAreTheBoardViewsRows) {
    // The list leans on the edges of a ten-column board: exactly ten letters and eleven, four full
    // rows and one letter more, a long run without any blank, and accented letters whose bytes
    // outnumber their cells.
    const char* phrases[] = {
        "",
        "A",
        "GO HOME",
        "BIG BAD WOLF",
        "ROCK & ROLL",
        "IT'S A DOG'S LIFE",
        "ABCDEFGHIJ",
        "ABCDEFGHIJK",
        "ABCDEFGHI JKLMNOPQR",
        "ABCDEFGHIJ ABCDEFGHIJ ABCDEFGHIJ ABCDEFGHIJ",
        "ABCDEFGHIJ ABCDEFGHIJ ABCDEFGHIJ ABCDEFGHIJ A",
        "A B C D E F G H I J K L M N O P Q R S T",
        "A-B-C-D-E-F-G-H-I-J-K-L-M",
        "ONE, TWO. THREE! FOUR? FIVE SIX SEVEN EIGHT",
        "\xC3\x89T\xC3\x89 \xC3\x80 LA PLAGE",
        "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",
    };
    for (const char* phrase : phrases) {
        SCOPED_TRACE(phrase);
        TileBoard* board = boardOf(phrase);
        TileBoardLayer* layer = TileBoardLayer::layerWithBoard(board);
        ASSERT_NE(layer, nullptr);
        // The view reports the row of its last position counted from 0, while the rules count rows
        // from 1, hence the added one. If the two disagreed, a phrase could be accepted by one and
        // laid out differently by the other.
        EXPECT_EQ(BoardRows::rowsNeeded(board), static_cast<int>(layer->getTilePos().y) + 1);
    }
}

}  // namespace
