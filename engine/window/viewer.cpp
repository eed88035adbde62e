// tovi_viewer [--scene NAME] [--frame WxH] [--design WxH] [--scale S]
//             [--frames N] [--screenshot FILE]: shows a demo scene in a window
//             (320 x 416 is the short screen's design).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "DemoScenes.h"
#include "core/Stage.h"
#include "window/StageWindow.h"

// The order matters: the display is set up and the scene running before the window opens, because
// the window takes its size from the director's frame. Exit status is 2 for bad arguments, 1 when
// setup or the final screenshot fails, else 0.
int main(int argc, char** argv) {
    demo::Display display;
    std::string scene = "board", shot;
    int frames = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        const char* value = argv[i + 1];
        int w = 0, h = 0;
        // Options come in name and value pairs. A value that fails its check falls through to the
        // usage text: 320x416 passes, while 320 alone parses one number and 0x416 has no width.
        if (arg == "--scene") {
            scene = value;
        } else if (arg == "--frame" && std::sscanf(value, "%dx%d", &w, &h) == 2 && w > 0 && h > 0 &&
                   w <= 8192 && h <= 8192) {
            display.framePixels = stage::Size(float(w), float(h));
        } else if (arg == "--design" && std::sscanf(value, "%dx%d", &w, &h) == 2 && w > 0 &&
                   h > 0 && w <= 4096 && h <= 4096) {
            display.design = stage::Size(float(w), float(h));
        } else if (arg == "--scale" && std::atof(value) >= 1 && std::atof(value) <= 4) {
            display.contentScale = float(std::atof(value));
        } else if (arg == "--frames") {
            // Negative numbers and plain words become 0, which run() takes as no limit.
            frames = std::max(0, std::atoi(value));
        } else if (arg == "--screenshot") {
            shot = value;
        } else {
            std::fprintf(
                stderr,
                "usage: %s [--scene NAME] [--frame WxH] [--design WxH] [--scale S] [--frames N] "
                "[--screenshot FILE]\n",
                argv[0]);
            return 2;
        }
    }
    if (!demo::setUpDisplay(display, TOVI_GENERATED_ASSETS)) return 1;
    stage::Director* director = stage::Director::sharedDirector();
    stage::Scene* built = demo::buildScene(scene);
    if (!built) return 1;
    director->runWithScene(built);
    stage::StageWindow window;
    if (!window.open("tovi: " + scene)) return 1;
    // Back closes; F12 saves what the window shows.
    int saved = 0;
    // The handler holds references to these locals; it is called only from inside window.run(),
    // while both are alive.
    window.setKeyHandler([&window, &saved](const stage::KeyEvent& key) {
        if (key.kind == stage::KeyEvent::Back) window.close();
        if (key.kind == stage::KeyEvent::Other && key.keycode == SDLK_F12) {
            const std::string name = "tovi_viewer_" + std::to_string(++saved) + ".png";
            stage::ImageData image = window.screenshot();
            if (image.width > 0 && stage::savePNG(image, name)) std::printf("%s\n", name.c_str());
        }
    });
    window.run(frames);
    int status = 0;
    // A quit request ends run() but leaves the window open, so the screenshot is still taken. Back
    // closes the window itself, and then there is nothing to read.
    if (!shot.empty() && window.isOpen()) {
        stage::ImageData image = window.screenshot();
        status = image.width > 0 && stage::savePNG(image, shot) ? 0 : 1;
    }
    window.close();
    director->end();
    return status;
}
