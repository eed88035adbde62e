/*
 * Runs the game on a desktop, either in a window or on an offscreen Cairo renderer, through free
 * functions that share one State. start() has to succeed before step() will run frames; it sets
 * either the window or the offscreen renderer, and step(), screenshot() and pictureHash() go by
 * which one is there. Input goes in through touch(), at places findControl() can look up by name.
 * Back presses and lobby choices come out the other way: callbacks store them in State until the
 * take functions read and clear them. close() drops it all, after which start() may run again.
 */
#include "Desktop.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "LobbyScene.h"
#include "app/AppDelegate.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "bridge/JniSupport.h"
#include "bridge/RandomSource.h"
#include "bridge/TOVIBridgeCpp.h"
#include "cairo/CairoRenderer.h"
#include "core/Director.h"
#include "core/Sprite.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "probe/Probe.h"
#include "screen/GameControls.h"
#include "screen/GameScene.h"
#include "window/StageWindow.h"

namespace desktop {

namespace {

// At most one of `window` and `offscreen` is set, and both are null before start() and after
// close(). `lobby` is a plain pointer holding one reference, which only showLobby() and close()
// give up.
struct State {
    bool started = false;
    std::unique_ptr<stage::StageWindow> window;
    std::unique_ptr<stage::CairoRenderer> offscreen;
    int lobbyChoice = kLobbyNone;
    int backPresses = 0;
    LobbyScene* lobby = nullptr;  // the last one shown, retained
};

State& state() {
    static State s;
    return s;
}

// Puts the art directory in front of the existing search paths, so its files win over others of
// the same name. A scale of 2 or more takes /hd, anything lower, such as 1.5, takes /sd.
void useGeneratedArt(const std::string& dir, float scale) {
    stage::FileUtils* files = stage::FileUtils::sharedFileUtils();
    const std::string art = dir + (scale >= 2 ? "/hd" : "/sd");
    std::vector<std::string> paths = files->getSearchPaths();
    paths.insert(paths.begin(), art);
    files->setSearchPaths(paths);
}

}  // namespace

stage::Director* director() {
    return stage::Director::sharedDirector();
}

bool isStarted() {
    return state().started;
}

// Once started, further calls return true and ignore their options. `started` is set last, so
// after a failure on the way step() still refuses to run.
bool start(const StartOptions& options) {
    State& s = state();
    if (s.started) return true;
    if (options.width < 1 || options.height < 1 || options.width > 8192 || options.height > 8192) {
        stage::log("desktop: refused frame size %dx%d", options.width, options.height);
        return false;
    }
    if (!options.contentDir.empty()) {
        // Before the launch: the managers read their files as they are made.
        stage::FileUtils* files = stage::FileUtils::sharedFileUtils();
        std::vector<std::string> paths = files->getSearchPaths();
        // Added at the end, so files in the paths already set are found first.
        paths.push_back(options.contentDir);
        files->setSearchPaths(paths);
    }
    AppDelegate::applicationDidFinishLaunching(float(options.width), float(options.height));
    // Has to follow the launch, which is given the frame size, because the content scale factor
    // read here picks the art directory.
    useGeneratedArt(options.generatedAssets, director()->getContentScaleFactor());
    stage::FileUtils* files = stage::FileUtils::sharedFileUtils();
    // One atlas stands for the whole set: if it can't be found, start() gives up before the scene
    // controller tries to load its sheets.
    if (!files->isFileExist(files->fullPathForFilename("atlas_game_01.plist"))) {
        stage::log("desktop: no generated art under %s", options.generatedAssets.c_str());
        return false;
    }
    // Loads the shared sheets the lobby draws with, as the game does.
    SceneController::sharedController();
    if (options.window) {
        s.window = std::make_unique<stage::StageWindow>();
        if (!s.window->open(options.title)) {
            // The other functions take a non-null window as one in use, so a window that failed to
            // open must not stay.
            s.window.reset();
            return false;
        }
        // The host handles back (the game may take it); nothing else closes.
        s.window->setKeyHandler([](const stage::KeyEvent& key) {
            // Only counted here; the host's loop collects the count with takeBackPresses() and
            // decides what back does.
            if (key.kind == stage::KeyEvent::Back) ++state().backPresses;
            // F12 keeps what the window shows, in the storage directory.
            if (key.kind == stage::KeyEvent::Other && key.keycode == SDLK_F12) {
                // Numbers start at 1 in each run, giving screenshot_1.png first, and a failed save
                // uses up its number too.
                static int saved = 0;
                const std::string path = stage::FileUtils::sharedFileUtils()->getWritablePath() +
                                         "screenshot_" + std::to_string(++saved) + ".png";
                if (screenshot(path)) stage::log("desktop: saved %s", path.c_str());
            }
        });
    } else {
        s.offscreen = std::make_unique<stage::CairoRenderer>();
    }
    s.started = true;
    return true;
}

// With a window, the result is whatever the window's own step reports; offscreen it is true for
// each frame once started.
bool step(float dt) {
    State& s = state();
    if (!s.started) return false;
    if (s.window) return s.window->step(dt);
    stage::Director* d = director();
    stage::Renderer* previous = d->getRenderer();
    // The offscreen renderer is the director's only for the length of this frame; the previous one
    // is put back afterwards.
    d->setRenderer(s.offscreen.get());
    d->mainLoop(dt);
    d->setRenderer(previous);
    return true;
}

// Seeds two separate generators from one number, so a run can repeat only if both are set. A
// negative seed wraps in the unsigned cast: -1 becomes 2^64 - 1.
void seedRandom(long long seed) {
    tovijni::seedHostRandom(static_cast<std::uint64_t>(seed));
    RandomSource::shared().seed(static_cast<long>(seed));
}

// Ignored until started, since the app delegate has not been launched before that.
void enterBackground() {
    if (state().started) AppDelegate::applicationDidEnterBackground();
}

void enterForeground() {
    if (state().started) AppDelegate::applicationWillEnterForeground();
}

// Returns false when there is nothing to save: an image of zero width from the window, or no
// renderer at all before start().
bool screenshot(const std::string& path) {
    State& s = state();
    if (s.window) {
        stage::ImageData image = s.window->screenshot();
        return image.width > 0 && stage::savePNG(image, path);
    }
    return s.offscreen && s.offscreen->savePNG(path);
}

// Returns 0 when no picture exists yet. As whole words are mixed in, the value differs from the
// usual bytewise FNV-1a and depends on the machine's byte order, so compare only hashes made by
// this function on like machines.
unsigned long long pictureHash() {
    State& s = state();
    const stage::CairoRenderer* drawn = s.window ? &s.window->renderer() : s.offscreen.get();
    if (!drawn || !drawn->pixels()) return 0;
    // FNV-1a over the rows, 8 bytes at a time: the whole frame, cheaply.
    unsigned long long hash = 14695981039346656037ull;
    // Four bytes a pixel. Rows are stepped by the stride but hashed only this far, which keeps
    // padding out. A width of 3 gives 12 bytes: one word, then 4 single bytes.
    const int rowBytes = drawn->width() * 4;
    for (int y = 0; y < drawn->height(); ++y) {
        const unsigned char* row = drawn->pixels() + std::size_t(y) * std::size_t(drawn->stride());
        int x = 0;
        for (; x + 8 <= rowBytes; x += 8) {
            unsigned long long word;
            std::memcpy(&word, row + x, 8);
            hash = (hash ^ word) * 1099511628211ull;
        }
        for (; x < rowBytes; ++x) hash = (hash ^ row[x]) * 1099511628211ull;
    }
    return hash;
}

// Drives a single finger whose id lasts from call to call, with -1 meaning none is down. Moves,
// ends and cancels without a press are ignored.
void touch(int kind, const stage::Point& designPoint) {
    // Fingers of the shared probe (ids from 1; the mouse is touch 0). The
    // loop runs the frames, so the probe's own stepping does nothing.
    static stage::probe::Input input([] {});
    static int finger = -1;
    switch (kind) {
        case kTouchBegan:
            // A second press without an end cancels the first, so that its finger isn't left down.
            if (finger >= 0) input.cancel(finger);
            finger = input.press(designPoint);
            break;
        case kTouchMoved:
            if (finger >= 0) input.moveTo(finger, designPoint);
            break;
        case kTouchEnded:
            if (finger >= 0) input.releaseAt(finger, designPoint);
            finger = -1;
            break;
        case kTouchCancelled:
            if (finger >= 0) input.cancel(finger);
            finger = -1;
            break;
        default:
            break;
    }
}

// The lobby's controls by name, as tag paths from the running scene; the
// game screen names its own (screen/GameControls.h).
static const std::vector<std::pair<std::string, std::vector<int>>>& controlTable() {
    static const std::vector<std::pair<std::string, std::vector<int>>> table = {
        {"lobby.new_game", {LobbyScene::kButtonTagBase + kLobbyNewGame}},
        {"lobby.resume", {LobbyScene::kButtonTagBase + kLobbyResume}},
        {"lobby.custom_phrase", {LobbyScene::kButtonTagBase + kLobbyCustomPhrase}},
        {"lobby.tutorial", {LobbyScene::kButtonTagBase + kLobbyTutorial}},
        {"lobby.switch_player", {LobbyScene::kButtonTagBase + kLobbySwitchPlayer}},
        {"game.board", {GameScene::kBoardTag}},
    };
    return table;
}

// `box` is written only when the result is true. With `forTouch`, a control that is shown but
// would not take a touch counts as not found.
bool findControl(const std::string& name, stage::Rect& box, bool forTouch) {
    stage::Scene* running = director()->getRunningScene();
    if (!running) return false;
    // These two names mean the whole screen, and give the running scene's box without the shown
    // and touch tests below.
    if (name == "lobby" || name == "game") {
        if (name == "lobby" ? !isLobbyShown()
                            : !SceneController::sharedController()->isGameSceneRunning())
            return false;
        box = stage::probe::worldBox(running);
        return true;
    }
    stage::Node* node = nullptr;
    for (const auto& entry : controlTable()) {
        if (entry.first == name) node = stage::probe::findByTagPath(running, entry.second);
    }
    SceneController* sc = SceneController::sharedController();
    // The table is tried first; other names are looked up by the game screen, and only while it is
    // running.
    if (!node && sc->isGameSceneRunning()) node = findGameControl(sc->getGameScene(), name);
    if (!node || !stage::probe::isShown(node)) return false;
    if (forTouch && !(sc->isGameSceneRunning() ? gameControlTakesTouches(sc->getGameScene(), node)
                                               : gameControlTakesTouches(node)))
        return false;
    box = stage::probe::worldBox(node);
    return true;
}

bool gameEndedOnScreen() {
    if (!state().started || !SceneController::sharedController()->isGameSceneRunning())
        return false;
    GameController* game = GameController::sharedGame();
    // A challenge's guesser sends one move, the guess, and sees its result;
    // only the author's device closes the game.
    if (game->getGameEnded()) return true;
    const auto id = static_cast<long long>(game->getCurrentGameId());
    // Player 1 counts as the challenge's author here, so this holds only on the other player's
    // device.
    return game->getGameType() == VantorTypeCustomPhrase &&
           TOVIBridgeCpp::getPlayer1UserId(id) != TOVIBridgeCpp::getCurrentUserId();
}

// Clears the stored choice first, so that one left from an earlier lobby isn't taken as an answer
// to this one.
void showLobby(const std::string& title, const std::vector<std::string>& lines) {
    State& s = state();
    s.lobbyChoice = kLobbyNone;
    LobbyScene* scene = LobbyScene::create(title, lines, [](int choice) {
        // The first choice of a frame wins; the loop takes it after the frame.
        if (state().lobbyChoice == kLobbyNone) state().lobbyChoice = choice;
    });
    if (!scene) return;
    // Our own reference keeps the scene alive after the director drops it. Without it, a later
    // scene could get the same address and isLobbyShown() would mistake it for the lobby.
    scene->retain();
    if (s.lobby) s.lobby->release();
    s.lobby = scene;
    stage::Director* d = director();
    // The director needs runWithScene() for its first scene; replaceScene() is for when one is
    // already running.
    if (d->getRunningScene())
        d->replaceScene(scene);
    else
        d->runWithScene(scene);
}

bool isLobbyShown() {
    State& s = state();
    return s.lobby && director()->getRunningScene() == s.lobby;
}

// Reading clears the choice, so each is handed out once; kLobbyNone means nothing was chosen since
// the last call.
int takeLobbyChoice() {
    const int c = state().lobbyChoice;
    state().lobbyChoice = kLobbyNone;
    return c;
}

int takeBackPresses() {
    const int n = state().backPresses;
    state().backPresses = 0;
    return n;
}

// Can be called twice or before start(), since each part is tested or reset to null. Back presses
// and a lobby choice not yet taken are kept.
void close() {
    State& s = state();
    if (s.window) s.window->close();
    s.window.reset();
    s.offscreen.reset();
    if (s.lobby) s.lobby->release();
    s.lobby = nullptr;
    s.started = false;
}

}  // namespace desktop
