// The desktop window on a private X server (Xvfb): a few frames, mouse input
// turned into touches, and a screenshot of the real window.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "DemoScenes.h"
#include "core/Stage.h"
#include "window/StageWindow.h"

// Handed to posix_spawnp so that the server inherits this process's environment.
extern char** environ;

// The X and SDL libraries keep some allocations for the life of the process.
// The sanitizer runtime looks the hook up by this name.
// NOLINTNEXTLINE(clang-diagnostic-reserved-identifier)
extern "C" const char* __lsan_default_suppressions() {
    // One pattern to a line; a leak is ignored when a module, function or file name in its stack
    // contains the text after "leak:".
    return "leak:libX11.so\nleak:libSDL2\nleak:libxcb\nleak:libdbus\n";
}

using namespace stage;

namespace {

// Starts Xvfb on a free display it picks itself; the display number arrives
// through a pipe once the server accepts connections.
class PrivateXServer {
public:
    // Returns false with the reason in why, and no child left running, so that the caller can skip
    // the test. On success display() holds a name such as ":5".
    bool start(std::string& why) {
        int fds[2];
        if (::pipe(fds) != 0) {
            why = "no pipe";
            return false;
        }
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {"Xvfb",        "-displayfd", fd,    "-screen", "0",
                                         "800x1100x24", "-nolisten",  "tcp", "-noreset"};
        // The pointers lead into the strings of args, which must stay unchanged until the spawn
        // returns. The extra place is for the null pointer that ends the list.
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child gives up the read end but keeps the write end under the same number, the one
        // named after -displayfd.
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const int devnull = ::open("/dev/null", O_WRONLY);
        // Hides the server's messages. If /dev/null could not be opened, they simply stay visible.
        if (devnull >= 0) posix_spawn_file_actions_adddup2(&actions, devnull, 2);
        const int rc = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (devnull >= 0) ::close(devnull);
        ::close(fds[1]);
        // posix_spawnp returns its error code directly, so the message is made from rc and not
        // from errno.
        if (rc != 0) {
            ::close(fds[0]);
            pid_ = -1;
            why = "Xvfb cannot be run: " + std::string(std::strerror(rc));
            return false;
        }
        // Reads up to the newline, or to the end of the pipe if the server exits early. That end
        // is seen only because the parent has already closed its own copy of the write end;
        // otherwise the read would wait forever.
        std::string number;
        char ch;
        while (::read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
        ::close(fds[0]);
        if (number.empty()) {
            why = "Xvfb did not start a display";
            stop();
            return false;
        }
        display_ = ":" + number;
        return true;
    }
    void stop() {
        // Does nothing without a child, so the destructor can follow an explicit stop(). The test
        // also matters because kill() with -1 would signal every process it may reach. Waiting
        // afterwards collects the child so that no zombie remains.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    ~PrivateXServer() { stop(); }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// Records the touches it is given, in design points.
class TouchRecorder : public Layer {
public:
    static TouchRecorder* create() { return createWithInit<TouchRecorder>(&TouchRecorder::init); }
    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        return true;
    }
    bool onTouchBegan(Touch* touch) override {
        events.push_back("began");
        points.push_back(touch->getLocation());
        return true;
    }
    void onTouchMoved(Touch* touch) override {
        events.push_back("moved");
        points.push_back(touch->getLocation());
    }
    void onTouchEnded(Touch* touch) override {
        events.push_back("ended");
        points.push_back(touch->getLocation());
    }
    // Each handler adds to both lists, so events[i] and points[i] describe the same touch event.
    std::vector<std::string> events;
    std::vector<Point> points;
};

// Coordinates are window pixels with y downwards. Motion and button events use different members
// of the SDL_Event union, and motion carries the left-button mask because it stands for a drag.
// SDL copies the event into its queue, so a local one is enough.
void pushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    SDL_PushEvent(&e);
}

TEST(Window, RunsFramesTakesTouchesAndShowsThePicture) {
    PrivateXServer server;
    std::string why;
    // A machine without Xvfb skips the test, while a window that fails to open on a running server
    // is a failure.
    if (!server.start(why)) GTEST_SKIP() << "no X server could be started: " << why;
    ::setenv("DISPLAY", server.display().c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);

    AutoreleasePool pool;
    demo::Display display;
    // At scale 1 the spare width is 360 - 320 = 40, so each bar is 20 pixels wide. The mouse
    // positions below add that 20.
    display.framePixels = Size(360, 504);  // wider than the design: bars left and right
    display.contentScale = 1;
    ASSERT_TRUE(demo::setUpDisplay(display, TOVI_GENERATED_ASSETS));
    Director* director = Director::sharedDirector();
    Scene* scene = demo::buildScene("board");
    ASSERT_NE(scene, nullptr);
    TouchRecorder* recorder = TouchRecorder::create();
    scene->addChild(recorder, 100);
    director->runWithScene(scene);

    {
        // The inner block destroys the window before the director ends and the server stops, so it
        // closes while its display still exists.
        StageWindow window;
        ASSERT_TRUE(window.open("test")) << "an X server is running but no window opened";
        std::vector<KeyEvent> keys;
        window.setKeyHandler([&keys](const KeyEvent& k) { keys.push_back(k); });
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(window.step(1.0f / 60));

        // A press, a drag and a release, in window pixels.
        pushMouse(SDL_MOUSEBUTTONDOWN, 20 + 100, 504 - 200);
        // Window position (130, 314) becomes design x 130 - 20 = 110 and y 504 - 314 = 190.
        pushMouse(SDL_MOUSEMOTION, 20 + 110, 504 - 190);
        pushMouse(SDL_MOUSEBUTTONUP, 20 + 120, 504 - 180);
        SDL_Event esc{};
        esc.type = SDL_KEYDOWN;
        esc.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&esc);
        // Events are handled first, then the frame dispatches the queued touches.
        ASSERT_TRUE(window.step(1.0f / 60));
        // All three events were queued before a single step, so none may be merged or dropped.
        // ASSERT protects the indexing of points that follows.
        ASSERT_EQ(recorder->events, (std::vector<std::string>{"began", "moved", "ended"}));
        EXPECT_EQ(recorder->points[0], Point(100, 200));
        EXPECT_EQ(recorder->points[1], Point(110, 190));
        EXPECT_EQ(recorder->points[2], Point(120, 180));
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(keys[0].kind, KeyEvent::Back);

        ImageData shot = window.screenshot();
        ASSERT_EQ(shot.width, 360);
        ASSERT_EQ(shot.height, 504);
        // The renderer's own image is compared with the screenshot of the window, so a frame that
        // was drawn but not shown is noticed.
        ImageData drawn = window.renderer().image();
        // Not blank: many colours, and what the window shows is what was drawn.
        std::set<std::uint32_t> colours;
        int same = 0;
        for (std::size_t i = 0; i < shot.rgba.size(); i += 4) {
            colours.insert(std::uint32_t(shot.rgba[i]) << 16 |
                           std::uint32_t(shot.rgba[i + 1]) << 8 | shot.rgba[i + 2]);
            same += std::abs(shot.rgba[i] - drawn.rgba[i]) <= 2 &&
                    std::abs(shot.rgba[i + 1] - drawn.rgba[i + 1]) <= 2 &&
                    std::abs(shot.rgba[i + 2] - drawn.rgba[i + 2]) <= 2;
        }
        EXPECT_GT(colours.size(), 50u);
        // Of the 360 x 504 = 181440 pixels more than 179625 must agree within 2 on each channel.
        EXPECT_GT(same, int(shot.rgba.size() / 4 * 99 / 100));
        // The bars are black, the design area is not.
        EXPECT_EQ(shot.rgba[(250 * 360 + 5) * 4], 0);
        // Row 250, column 180 is the middle of the window, and offset 2 is its blue byte. Column
        // 5, checked above, falls in the left bar.
        EXPECT_GT(int(shot.rgba[(250 * 360 + 180) * 4 + 2]), 0);

        // Minimising is going to the background: the animation stops until restored.
        SDL_Event minimised{};
        minimised.type = SDL_WINDOWEVENT;
        minimised.window.event = SDL_WINDOWEVENT_MINIMIZED;
        SDL_PushEvent(&minimised);
        SDL_Event typed{};
        typed.type = SDL_TEXTINPUT;
        std::strcpy(typed.text.text, "\xc3\xa9");  // é
        SDL_PushEvent(&typed);
        // Taken before the step, so the check can show that a minimised window handles events, the
        // typed text included, without running a frame.
        const std::uint64_t frames = director->getTotalFrames();
        ASSERT_TRUE(window.step(1.0f / 60));
        EXPECT_FALSE(director->isAnimating());
        EXPECT_EQ(director->getTotalFrames(), frames);
        ASSERT_EQ(keys.size(), 2u);
        EXPECT_EQ(keys[1].kind, KeyEvent::Text);
        EXPECT_EQ(keys[1].text, "\xc3\xa9");
        SDL_Event restored{};
        restored.type = SDL_WINDOWEVENT;
        restored.window.event = SDL_WINDOWEVENT_RESTORED;
        SDL_PushEvent(&restored);
        ASSERT_TRUE(window.step(1.0f / 60));
        EXPECT_TRUE(director->isAnimating());
        // Exactly one more frame: the step that handles the restore also runs a frame, and the
        // time spent minimised is not made up for.
        EXPECT_EQ(director->getTotalFrames(), frames + 1);

        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        // A false result is how step() tells the caller to leave its loop.
        EXPECT_FALSE(window.step(1.0f / 60));
    }
    director->end();
    server.stop();
}

}  // namespace
