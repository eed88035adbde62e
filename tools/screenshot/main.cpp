// screenshot: builds one of the demo scenes on the generated art, runs a few
// frames and writes the last one as PNG.
//   screenshot [--scene NAME] [--out FILE] [--frame WxH] [--scale S]
//              [--design WxH] [--frames N] [--assets DIR] [--list]
//              [--all DIR]   (every scene, as DIR/<scene>.png)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "DemoScenes.h"
#include "cairo/CairoRenderer.h"
#include "core/Stage.h"

namespace {

// Reads sizes such as "640x832", each side from 1 to 8192. On failure out keeps its old value.
bool parseSize(const char* text, stage::Size& out) {
    int w = 0, h = 0;
    if (std::sscanf(text, "%dx%d", &w, &h) != 2 || w < 1 || h < 1 || w > 8192 || h > 8192) {
        return false;
    }
    out = stage::Size(float(w), float(h));
    return true;
}

// Returns the exit code for bad arguments, so main can return the call directly; 1 is kept for
// failures after parsing.
int usage(const char* self) {
    std::fprintf(stderr,
                 "usage: %s [--scene NAME] [--out FILE] [--frame WxH] [--scale S] "
                 "[--design WxH] [--frames N] [--assets DIR] [--list]\n",
                 self);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    demo::Display display;
    std::string scene = "board", out = "screenshot.png", assets = TOVI_GENERATED_ASSETS, allDir;
    int frames = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        // Handled before the value check because it takes no value. It acts at once, so arguments
        // after it are not read.
        if (arg == "--list") {
            for (const std::string& name : demo::sceneNames()) std::printf("%s\n", name.c_str());
            return 0;
        }
        if (!value) return usage(argv[0]);
        // Steps over the value: with "--frames 40" at 1 and 2, the loop goes on at 3.
        ++i;
        if (arg == "--scene") {
            scene = value;
        } else if (arg == "--out") {
            out = value;
        } else if (arg == "--all") {
            allDir = value;
        } else if (arg == "--assets") {
            assets = value;
        } else if (arg == "--frame") {
            if (!parseSize(value, display.framePixels)) return usage(argv[0]);
        } else if (arg == "--design") {
            if (!parseSize(value, display.design)) return usage(argv[0]);
        } else if (arg == "--scale") {
            display.contentScale = float(std::atof(value));
            // Written as a negated range so that NaN, which fails every comparison, is refused
            // too. Text that isn't a number gives 0 and falls below the range.
            if (!(display.contentScale >= 1 && display.contentScale <= 4)) return usage(argv[0]);
        } else if (arg == "--frames") {
            frames = std::atoi(value);
            if (frames < 1 || frames > 100000) return usage(argv[0]);
        } else {
            return usage(argv[0]);
        }
    }
    // Must come before any scene is built, since builders read the window size and use the shared
    // sheets.
    if (!demo::setUpDisplay(display, assets)) return 1;
    std::vector<std::pair<std::string, std::string>> shots;  // scene, file
    if (allDir.empty()) {
        shots.emplace_back(scene, out);
    } else {
        // With --all, the values of --scene and --out are not used. The colon is replaced to suit
        // file systems that refuse it: "game:won" becomes game_won.png.
        for (const std::string& name : demo::sceneNames()) {
            std::string file = name;
            std::replace(file.begin(), file.end(), ':', '_');
            shots.emplace_back(name, allDir + "/" + file.append(".png"));
        }
    }
    stage::Director* director = stage::Director::sharedDirector();
    bool ok = true;
    for (const auto& shot : shots) {
        // One pool for each shot, so a scene's autoreleased objects don't pile up over a long
        // --all run. Locals are destroyed in reverse order, so the renderer goes before the pool.
        stage::AutoreleasePool pool;
        stage::CairoRenderer renderer;
        director->setRenderer(&renderer);
        stage::Scene* built = demo::buildScene(shot.first);
        if (!built) {
            ok = false;
            // The director holds a pointer to this pass's local renderer, so it must be cleared on
            // each way out. The remaining scenes are still tried, but the exit code becomes 1.
            director->setRenderer(nullptr);
            continue;
        }
        director->runWithScene(built);
        // A fixed step makes the animation time depend on the frame count, not on the machine's
        // speed: 30 frames are half a second.
        for (int f = 0; f < frames; ++f) director->mainLoop(1.0f / 60);
        // Saves what the last frame left in the renderer, before the director lets go of it and
        // ends the scene.
        const bool saved = renderer.savePNG(shot.second);
        director->setRenderer(nullptr);
        director->end();
        if (saved) {
            std::printf("%s: %s, %d x %d\n", shot.second.c_str(), shot.first.c_str(),
                        renderer.width(), renderer.height());
        }
        ok = ok && saved;
    }
    return ok ? 0 : 1;
}
