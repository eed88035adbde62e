/*
 * Runs the real game controller against an in-process host, so that tests can play a match with
 * the calls the screens make. SetUp gives the host its catalogues, installs it and only then
 * builds the controller, which reads them from it. After that open() selects a user and yields the
 * recording scene, the action helpers drive the controller, and the score, board and tracking
 * helpers read back the result. Since both players share one controller, opening as the other user
 * first makes it drop the current game.
 */
#include "ControllerFixture.h"

#include <cstdlib>

#include "base/Value.h"
#include "bridge/ProtoDataType.h"
#include "bridge/RandomSource.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/PowerUpItemManager.h"
#include "content/ProtoGlobalManager.h"
#include "content/VowelItemManager.h"
#include "core/Director.h"
#include "game/SceneController.h"
#include "game/TileBoard.h"
#include "game/TilePiece.h"
#include "records/GameData.h"
#include "records/MoveData.h"
#include "records/RoundData.h"
#include "records/Roundscore.h"
#include "records/Scoreboard.h"
#include "screen/LetterTile.h"

// The phrases include an ampersand, several words and an accented letter given as its two UTF-8
// bytes. A hex escape takes in all hex digits after it, so the character following one must not be
// such a digit; here it is a space.
const std::map<int, std::string> kPhrases = {
    {1, "ROCK & ROLL"}, {2, "CAF\xC3\x89 AU LAIT"}, {3, "BIG BAD WOLF"}, {4, "SUNNY DAY"},
    {5, "QUIZ"},        {6, "HAPPY BIRTHDAY"},
};

namespace {

// Builds the phrase catalogue from kPhrases, with the category id times ten as phrase id: category
// 3 gets id 30. The text is inserted unescaped, so a phrase must not contain a quote or a
// backslash.
std::string phraseFile() {
    std::string json = "{\"protos\":[";
    bool first = true;
    for (const auto& p : kPhrases) {
        if (!first) json += ",";
        first = false;
        json += "{\"p\":\"" + p.second + "\",\"id\":" + std::to_string(p.first * 10) +
                ",\"c\":" + std::to_string(p.first) + ",\"e\":1}";
    }
    return json + "]}";
}

const std::map<std::string, int> kDefaultSettings = {
    {"vowel_points", 0},
    {"point_meter_length", 1000000},
    {"powerup_bomb_loss_r1", 1000},
    {"powerup_bomb_loss_r2", 1500},
    {"powerup_bomb_loss_r3", 2000},
    {"powerup_correct_rules", 1},
    {"powerup_eliminate_rules", 1},
    {"powerup_bomb_rules", 1},
    {"powerup_spin_again_rules", 2},
};

}  // namespace

// Writes the values as strings and numbers the entries from 1 in the map's key order. The id also
// tells when a separating comma is due.
std::string ControllerFixture::settingsJson(const std::map<std::string, int>& values) {
    std::string json = "{\"protos\":[";
    int id = 1;
    for (const auto& v : values) {
        if (id > 1) json += ",";
        json += "{\"proto_global_id\":\"" + std::to_string(id++) + "\",\"key\":\"" + v.first +
                "\",\"value\":\"" + std::to_string(v.second) + "\"}";
    }
    return json + "]}";
}

// Replaces the host's whole settings entry instead of merging into it, so a default the test still
// wants served must be among the values. The entry is set first because the manager is fed from
// what the bridge returns.
void ControllerFixture::loadSettings(const std::map<std::string, int>& values) {
    host.protoData[ProtoTypeGlobal] = settingsJson(values);
    ProtoGlobalManager::sharedManager()->generateProtosWithJson(
        TOVIBridgeCpp::getProtoDataForType(ProtoTypeGlobal));
}

void ControllerFixture::prepareHost() {
    host.protoData[ProtoTypeGlobal] = settingsJson(kDefaultSettings);
    host.phraseFiles["phrases_en.json"] = phraseFile();
    host.powerUpItems = {{"com.orvane.tovi.powerups.educate", "Educate", 20},
                         {"com.orvane.tovi.powerups.eliminate", "Eliminate", 30},
                         {"com.orvane.tovi.powerups.bomb", "Bomb", 40},
                         {"com.orvane.tovi.powerups.spin_again", "Spin", 50}};
}

// Resets the host's side of the match and gives the turn to the first player. The scene from the
// last open() stays retained until the next one replaces it.
void ControllerFixture::newMatch() {
    host.moves.clear();
    for (auto& u : host.users) u.second.clientData.clear();
    host.gameOver = false;
    host.result = MatchHost::Result::None;
    host.winner = 0;
    host.resignedUser = 0;
    host.turn = host.player1;
    // The device left the previous game: nothing of it is kept.
    gc()->setCurrentGameId(0);
}

void ControllerFixture::SetUp() {
    // Created before anything else, so that objects autoreleased during set-up have a pool;
    // TearDown deletes it last for the same reason.
    pool = new stage::AutoreleasePool();
    // The catalogues must be complete before the host is installed and the managers read them
    // further down. serveCatalogues() comes second so that a derived fixture can override the
    // defaults.
    prepareHost();
    serveCatalogues();
    previousHost = TOVIHost::install(&host);
    // Nothing of an earlier test is left: the controller, the catalogues and
    // the random source are made afresh from this host.
    context = std::make_unique<FreshContext>();
    // The controller gets a RecordingScene wherever it would build a game scene; open() relies on
    // this when it casts the scene back.
    SceneController::sharedController()->setGameSceneFactory(
        [] { return static_cast<GameScene*>(RecordingScene::create()); });
    // The catalogues are read as the first opened game reads them, so a test
    // may change a catalogue before it opens a game.
    gc()->tryInitializingMainGameManagers();
    // Power-ups draw their letters from the game's random source: fixed here,
    // after the new controller seeded it from the host.
    RandomSource::shared().seed(7);
}

void ControllerFixture::TearDown() {
    // The scene is let go before the controller's context and the pool, so nothing retained by the
    // fixture outlives them.
    stage::safeRelease(scene);
    // While the host is still this test's.
    context.reset();
    TOVIHost::install(previousHost);
    delete pool;
}

RecordingScene* ControllerFixture::open(long long user) {
    // Another device: this one has left the game.
    if (user != host.userId) gc()->setCurrentGameId(0);
    host.switchTo(user);
    gc()->refreshWithGame(host.gameId);
    // The cast gives null when there is no recording scene, and then the fixture's scene becomes
    // null as well. The returned pointer is borrowed: it is good until the next open() or
    // TearDown.
    auto* s = dynamic_cast<RecordingScene*>(SceneController::sharedController()->getGameScene());
    stage::assignRetained(scene, s);
    // The director switches to the new scene at its next frame.
    stage::Director::sharedDirector()->mainLoop(0.0f);
    return scene;
}

// Stands in for the wheel by passing the landed value to the controller. With a value of zero or
// less, the play state stays as the controller left it.
void ControllerFixture::spin(int value) {
    gc()->showSpinner();
    gc()->updateLastValue(value);
    // The scene offers the keyboard after a points value.
    if (value > 0) gc()->setPlayState(PlayStateGuessingConsonant);
}

// Returns the change in the current user's round score, for example 500 when it goes from 300 to
// 800. The round is looked up again after the key, so the figure is the gain only if the guess
// does not move the match to another round.
int ControllerFixture::guess(const std::string& letter) {
    int before = roundUser(static_cast<int>(gc()->getCurrentRound()));
    gc()->pressedKey(LetterTile::letterWithValue(letter));
    return roundUser(static_cast<int>(gc()->getCurrentRound())) - before;
}

void ControllerFixture::buyVowel(const std::string& letter) {
    gc()->showVowelPowerup();
    gc()->usePowerUpLetter(PowerLetterTile::letterWithValue(letter));
}

// Leaves the attempt typed but unsent, so a test can look at that state. The text goes in byte by
// byte, spaces included, so it should be plain ASCII.
void ControllerFixture::typeSolve(const std::string& text) {
    gc()->solvePuzzle();
    for (char c : text) gc()->pressedKey(LetterTile::letterWithValue(std::string(1, c)));
}

void ControllerFixture::solve(const std::string& text) {
    typeSolve(text);
    gc()->sendSolveAttempt();
}

void ControllerFixture::playReplay() {
    // A failed ASSERT returns from this helper only; the calling test carries on after it.
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->replayMove) << "no replay was handed to the scene";
    scene->playReplay();
}

// Gives 0 when there is no scoreboard or no entry for the round, so a 0 alone does not show that
// the round was played.
int ControllerFixture::roundUser(int round) {
    Scoreboard* board = gc()->getScoreboard();
    Roundscore* score = board ? board->getRoundscoreForRoundNumber(round) : nullptr;
    return score ? score->getCurrentUserPoints() : 0;
}

int ControllerFixture::roundOpp(int round) {
    Scoreboard* board = gc()->getScoreboard();
    Roundscore* score = board ? board->getRoundscoreForRoundNumber(round) : nullptr;
    return score ? score->getOpponentPoints() : 0;
}

// Shows the board as a player sees it: hidden playable tiles become "_", and unplayable ones
// always show their text. "QUIZ" with only the U displayed gives "_U__", and no board gives an
// empty string.
std::string ControllerFixture::revealed() {
    TileBoard* board = gc()->getTileBoard();
    std::string out;
    for (std::size_t i = 0; board && i < board->tileCount(); ++i) {
        TilePiece* t = board->tileAt(i);
        out += (!t->getIsPlayable() || t->getIsDisplayed()) ? t->getLetter() : std::string("_");
    }
    return out;
}

void ControllerFixture::reloadItems() {
    PowerUpItemManager::sharedManager()->reset();
    VowelItemManager::sharedManager()->reset();
}

std::vector<std::string> ControllerFixture::tracking() const {
    std::vector<std::string> out;
    for (const HostCall& c : host.callsNamed("trackCount")) {
        std::string line;
        // Takes at most the first eight arguments; a call with fewer gives a shorter line without
        // padding.
        for (std::size_t i = 0; i < 8 && i < c.args.size(); ++i) line += (i ? "|" : "") + c.args[i];
        out.push_back(line);
    }
    return out;
}

std::vector<std::string> ControllerFixture::events() const {
    std::vector<std::string> out;
    for (const HostCall& c : host.calls) {
        // Calls outside this selection are left out, so a test can compare the whole list without
        // being disturbed by unrelated host traffic.
        if (c.name == "fireNativeEvent" && c.args.size() == 2)
            out.push_back("fireEvent(" + c.args[0] + "," + c.args[1] + ")");
        else if (c.name == "stopMusic" || c.name == "returnToGameList" ||
                 c.name == "playIntroMovie" || c.name == "rematch")
            out.push_back(c.name);
    }
    return out;
}
