#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FreshContext.h"
#include "MatchHost.h"
#include "RecordingScene.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "game/GameController.h"

class TileBoard;

// One match on the in-process host, the controller and a recording scene.
// Each device is the same controller opened as another user.
class ControllerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A fresh match on the same host: no moves, nothing saved, nobody resigned.
    void newMatch();
    // The host's catalogues and settings every test starts from.
    void prepareHost();
    // What a fixture's host serves besides, set before the catalogues are
    // first read.
    virtual void serveCatalogues() {}
    GameController* gc() { return GameController::sharedGame(); }
    // Opens the game as `user`; the scene it builds is `scene`.
    RecordingScene* open(long long user);
    // Gives the host these global settings and has the settings catalogue read
    // them from the host again.
    void loadSettings(const std::map<std::string, int>& values);
    static std::string settingsJson(const std::map<std::string, int>& values);

    // Turn actions as the screens call them.
    void chooseCategory(int categoryId) { gc()->loadPhraseWithCategoryID(categoryId); }
    void spin(int value);
    int guess(const std::string& letter);
    void buyVowel(const std::string& letter);
    void typeSolve(const std::string& text);
    void solve(const std::string& text);
    // Plays the replayed move the way the game scene animates it, then hands
    // back (endReplay).
    void playReplay();

    // Reads the store catalogue from the host again.
    static void reloadItems();
    int roundUser(int round);
    int roundOpp(int round);
    std::string revealed();
    // What the host was asked to track, one "t1|...|t8" line per call.
    std::vector<std::string> tracking() const;
    // The host's chrome in the order it was asked: "stopMusic",
    // "returnToGameList", "playIntroMovie", "rematch" and "fireEvent(name,flag)".
    std::vector<std::string> events() const;

    MatchHost host;
    std::unique_ptr<FreshContext> context;
    RecordingScene* scene = nullptr;  // retained
    TOVIHost* previousHost = nullptr;
    stage::AutoreleasePool* pool = nullptr;
};

// Phrases by category id, shared by every test: the catalogue loads once per
// process.
extern const std::map<int, std::string> kPhrases;
