// The desktop platform layer at the tall phone frame (640 x 1008), with a VM
// hosting the desktop host's classes as the phone app hosts the library:
// start-up to the lobby's first frame, one lobby frame, a touch on a lobby
// button, and one frame of the game scene opened on the other player's move
// (the replay on its board), and one frame while the replay reveals its
// letters on the board. A frame is the events, the director's frame
// drawn by cairo and the picture shown in the SDL window; with no display
// the frames are drawn off screen and the label says so. For the window:
//     xvfb-run -a -s "-screen 0 800x1100x24" bench/desktop/bench_desktop
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <jni.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Desktop.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "screen/GameScene.h"
#include "screen/TileBoardLayer.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Frames of the game scene before it is opened again.
constexpr int kGameFrames = 120;
// Frames the reveal benchmark waits for the next reveal before it counts the
// replay as over.
constexpr int kRevealLook = 600;

struct World {
    JavaVM* vm = nullptr;
    long long game = -1;
    std::string error;
};

// The VM, the load hook as System.loadLibrary runs it, and the host's world
// with one move of Ann's for Bob to open.
World& world() {
    static World w = [] {
        World out;
        for (const char* suffix : {"", "-wal", "-shm"})
            std::remove((std::string(TOVI_BENCH_DB) + suffix).c_str());
        std::string classPath = std::string("-Djava.class.path=") + TOVI_BENCH_CLASSPATH;
        std::string libPath = std::string("-Djava.library.path=") + TOVI_BENCH_LIBPATH;
        JavaVMOption options[2];
        options[0].optionString = classPath.data();
        options[1].optionString = libPath.data();
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&out.vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
            out.error = "no VM";
            return out;
        }
        void* library = dlopen("libtovi.so", RTLD_NOW | RTLD_NOLOAD);
        auto onLoad = library
                          ? reinterpret_cast<jint (*)(JavaVM*, void*)>(dlsym(library, "JNI_OnLoad"))
                          : nullptr;
        if (!onLoad) {
            out.error = "no load hook in libtovi.so";
            return out;
        }
        onLoad(out.vm, nullptr);
        jclass worldClass = env->FindClass("com/orvane/desktop/BenchWorld");
        jmethodID open = worldClass ? env->GetStaticMethodID(worldClass, "open",
                                                             "(Ljava/lang/String;Ljava/lang/String;"
                                                             "Ljava/lang/String;)J")
                                    : nullptr;
        if (open) {
            out.game = env->CallStaticLongMethod(worldClass, open, env->NewStringUTF(TOVI_BENCH_DB),
                                                 env->NewStringUTF(TOVI_CONTENT_DIR),
                                                 env->NewStringUTF(TOVI_BENCH_MOVE));
        }
        if (env->ExceptionCheck() || !open) {
            env->ExceptionDescribe();
            env->ExceptionClear();
            out.error = "the host's world did not open";
        }
        return out;
    }();
    return w;
}

bool started() {
    static const bool ok = [] {
        if (!world().error.empty()) return false;
        desktop::StartOptions o;
        o.width = 640;
        o.height = 1008;
        o.generatedAssets = TOVI_GENERATED_ASSETS;
        o.window = std::getenv("DISPLAY") != nullptr;
        GameController::sharedGame()->setIsIphone5(true);
        if (!desktop::start(o)) return false;
        desktop::showLobby(
            "tovi", {"Playing now: Bob", "Coins 1000   Points 0", "Game 1 with Ann: your turn"});
        return true;
    }();
    return ok;
}

const char* where() {
    return std::getenv("DISPLAY") ? "SDL window" : "off screen (no display)";
}

bool ready(benchmark::State& state) {
    if (started()) return true;
    state.SkipWithError(world().error.empty() ? "the desktop layer did not start"
                                              : world().error.c_str());
    return false;
}

// Once (the VM is up before): the application's start-up, the window, the
// art, the lobby and its first frame.
void BM_StartToFirstLobbyFrame(benchmark::State& state) {
    world();
    for (auto _ : state) {
        if (!ready(state) || !desktop::step(kFrame)) return;
    }
    state.SetLabel(where());
}
BENCHMARK(BM_StartToFirstLobbyFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LobbyFrame(benchmark::State& state) {
    if (!ready(state)) return;
    desktop::showLobby("tovi", {"Playing now: Bob"});
    for (auto _ : state) desktop::step(kFrame);
    state.SetLabel(where());
}
BENCHMARK(BM_LobbyFrame)->Unit(benchmark::kMillisecond);

// A touch pressed and released on a lobby button: the two frames carrying it.
void BM_LobbyFrameWithTouch(benchmark::State& state) {
    if (!ready(state)) return;
    desktop::showLobby("tovi", {"Playing now: Bob"});
    desktop::step(kFrame);
    stage::Rect box;
    if (!desktop::findControl("lobby.switch_player", box, true)) {
        state.SkipWithError("no lobby button");
        return;
    }
    const stage::Point at(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
    for (auto _ : state) {
        desktop::touch(desktop::kTouchBegan, at);
        desktop::step(kFrame);
        desktop::touch(desktop::kTouchEnded, at);
        desktop::step(kFrame);
        benchmark::DoNotOptimize(desktop::takeLobbyChoice());
    }
    state.SetItemsProcessed(state.iterations() * 2);
    state.SetLabel(where());
}
BENCHMARK(BM_LobbyFrameWithTouch)->Unit(benchmark::kMillisecond);

// The game scene opened on Ann's move (the board of its phrase, the replay):
// each iteration one frame; every 120 frames the game is opened again,
// outside the timing.
void BM_GameSceneFrame(benchmark::State& state) {
    if (!ready(state)) return;
    int frames = kGameFrames;
    for (auto _ : state) {
        if (frames == kGameFrames) {
            state.PauseTiming();
            GameController::sharedGame()->refreshWithGame(world().game);
            frames = 0;
            state.ResumeTiming();
        }
        desktop::step(kFrame);
        ++frames;
    }
    state.SetLabel(where());
}
BENCHMARK(BM_GameSceneFrame)->Unit(benchmark::kMillisecond);

// Whether a tile of the board is turning over (a letter being revealed).
bool revealing() {
    SceneController* scenes = SceneController::sharedController();
    GameScene* scene = scenes->isGameSceneRunning() ? scenes->getGameScene() : nullptr;
    TileBoardLayer* board = scene ? scene->getBoardLayer() : nullptr;
    stage::Array* cells = board ? board->getTileNodes() : nullptr;
    for (std::size_t i = 0; cells && i < cells->count(); ++i) {
        auto* cell = cells->at<stage::Node>(i);
        if (cell && cell->numberOfRunningActions() > 0) return true;
    }
    return false;
}

// Opens the game on Ann's move and starts its replay from the summary.
bool startReplay() {
    GameController::sharedGame()->refreshWithGame(world().game);
    stage::Rect box;
    for (int i = 0; i < kGameFrames; ++i) {
        if (desktop::findControl("summary.main", box, true)) {
            const stage::Point at(box.origin.x + box.size.width / 2,
                                  box.origin.y + box.size.height / 2);
            desktop::touch(desktop::kTouchBegan, at);
            desktop::step(kFrame);
            desktop::touch(desktop::kTouchEnded, at);
            desktop::step(kFrame);
            return true;
        }
        desktop::step(kFrame);
    }
    return false;
}

// The frames of the replay in which the board reveals a letter: each
// iteration one such frame (step, draw, present); the frames between reveals
// and the reopening once the replay is over run outside the timing.
void BM_GameSceneRevealFrame(benchmark::State& state) {
    if (!ready(state)) return;
    bool replaying = false;
    for (auto _ : state) {
        state.PauseTiming();
        // Up to the next frame that reveals; a replay that is over (or that
        // did not start) is opened again.
        for (int attempt = 0; attempt < 3; ++attempt) {
            int waited = 0;
            while (replaying && !revealing() && waited++ < kRevealLook) desktop::step(kFrame);
            if (replaying && revealing()) break;
            replaying = startReplay();
        }
        if (!revealing()) {
            state.SkipWithError("no letter was revealed");
            break;
        }
        state.ResumeTiming();
        desktop::step(kFrame);
    }
    state.SetLabel(where());
}
BENCHMARK(BM_GameSceneRevealFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
