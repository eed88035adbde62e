// The desktop layer's own window on an X server (run through with-xvfb.sh):
// the back key goes to the host instead of closing the window, a click on a
// lobby button reaches it as a touch, and closing the window ends the loop.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Desktop.h"
#include "base/FileUtils.h"
#include "game/GameController.h"

// The X and SDL libraries keep some allocations for the life of the process.
// The sanitizer runtime looks the hook up by this name.
// NOLINTNEXTLINE(clang-diagnostic-reserved-identifier)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libX11.so\nleak:libSDL2\nleak:libxcb\nleak:libdbus\n";
}

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class DesktopWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!std::getenv("DISPLAY")) return;
        desktop::StartOptions o;
        o.generatedAssets = TOVI_GENERATED_ASSETS;
        GameController::sharedGame()->setIsIphone5(true);
        started_ = desktop::start(o);
    }
    static void TearDownTestSuite() { desktop::close(); }
    void SetUp() override {
        if (!started_) GTEST_SKIP() << "no X server: the window cannot open";
        desktop::showLobby("tovi", {"Playing now: Ann"});
        ASSERT_TRUE(desktop::step(kFrame));
        ASSERT_TRUE(desktop::isLobbyShown());
        desktop::takeBackPresses();
        desktop::takeLobbyChoice();
    }
    static void key(SDL_Keycode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        SDL_PushEvent(&e);
    }
    static void mouse(Uint32 type, int x, int y, Uint32 window = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = window;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    static bool started_;
};

bool DesktopWindow::started_ = false;

TEST_F(DesktopWindow, TheBackKeysGoToTheHostAndTheWindowStaysOpen) {
    for (SDL_Keycode code : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK}) {
        key(code);
        EXPECT_TRUE(desktop::step(kFrame)) << SDL_GetKeyName(code);
        EXPECT_EQ(desktop::takeBackPresses(), 1) << SDL_GetKeyName(code);
    }
    key(SDLK_a);
    EXPECT_TRUE(desktop::step(kFrame));
    EXPECT_EQ(desktop::takeBackPresses(), 0);
}

TEST_F(DesktopWindow, F12KeepsWhatTheWindowShowsInTheStorageDirectory) {
    char dir[] = "/tmp/tovi-window-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    stage::FileUtils::sharedFileUtils()->setWritablePath(dir);
    key(SDLK_F12);
    EXPECT_TRUE(desktop::step(kFrame));
    const std::string shot =
        stage::FileUtils::sharedFileUtils()->getWritablePath() + "screenshot_1.png";
    EXPECT_TRUE(stage::FileUtils::sharedFileUtils()->isFileExist(shot)) << shot;
    std::remove(shot.c_str());
    rmdir(dir);
}

TEST_F(DesktopWindow, AClickOnALobbyButtonIsTakenAsItsChoice) {
    stage::Rect box;
    ASSERT_TRUE(desktop::findControl("lobby.tutorial", box, true));
    // Design points (y up) to frame pixels (y down) at content scale 2.
    const int x = int((box.origin.x + box.size.width / 2) * 2);
    const int y = int((504 - (box.origin.y + box.size.height / 2)) * 2);
    mouse(SDL_MOUSEBUTTONDOWN, x, y);
    desktop::step(kFrame);
    mouse(SDL_MOUSEBUTTONUP, x, y);
    desktop::step(kFrame);
    EXPECT_EQ(desktop::takeLobbyChoice(), desktop::kLobbyTutorial);
    EXPECT_EQ(desktop::takeLobbyChoice(), desktop::kLobbyNone) << "taken once";
}

TEST_F(DesktopWindow, AnInjectedTouchPressesTheButtonItFinds) {
    stage::Rect box;
    ASSERT_TRUE(desktop::findControl("lobby.new_game", box, true));
    const stage::Point at(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
    desktop::touch(desktop::kTouchBegan, at);
    desktop::step(kFrame);
    desktop::touch(desktop::kTouchEnded, at);
    desktop::step(kFrame);
    EXPECT_EQ(desktop::takeLobbyChoice(), desktop::kLobbyNewGame);
    EXPECT_FALSE(desktop::findControl("action_bar.spin", box, true)) << "no game screen yet";
}

TEST_F(DesktopWindow, AfterAResizeAClickStillLandsOnItsButton) {
    SDL_Window* window = SDL_GetWindowFromID(1);  // the layer's only window
    ASSERT_NE(window, nullptr);
    stage::Rect box;
    ASSERT_TRUE(desktop::findControl("lobby.resume", box, true));
    // Half the frame: window coordinates are half the frame's pixels.
    SDL_SetWindowSize(window, 320, 504);
    int w = 0, h = 0;
    for (int frame = 0; frame < 120 && !(w == 320 && h == 504); ++frame) {
        desktop::step(kFrame);
        SDL_GetWindowSize(window, &w, &h);
    }
    if (w != 320 || h != 504) GTEST_SKIP() << "the X server kept the window at " << w << "x" << h;
    desktop::step(kFrame);
    const int x = int(box.origin.x + box.size.width / 2);
    const int y = int(504 - (box.origin.y + box.size.height / 2));
    mouse(SDL_MOUSEBUTTONDOWN, x, y, SDL_GetWindowID(window));
    desktop::step(kFrame);
    mouse(SDL_MOUSEBUTTONUP, x, y, SDL_GetWindowID(window));
    desktop::step(kFrame);
    EXPECT_EQ(desktop::takeLobbyChoice(), desktop::kLobbyResume);
    SDL_SetWindowSize(window, 640, 1008);
    for (int frame = 0; frame < 120 && !(w == 640 && h == 1008); ++frame) {
        desktop::step(kFrame);
        SDL_GetWindowSize(window, &w, &h);
    }
}

// Last: the window is gone afterwards.
TEST_F(DesktopWindow, ZClosingTheWindowEndsTheLoop) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_FALSE(desktop::step(kFrame));
}

}  // namespace
