/*
 * Shows the director's frames in an SDL window and feeds mouse and keyboard input back to it. Each
 * step first drains SDL's events into queued touches and key callbacks, then runs one director
 * frame into the window's own cairo renderer, then uploads those pixels to a texture and presents
 * it. The run loop repeats this and sleeps away what is left of each frame interval. The window
 * has to be opened first: until then a step does nothing and a screenshot comes back empty. The
 * logical size given to SDL ties the parts together, since it scales the picture and maps the
 * mouse back to frame pixels.
 */
#include "window/StageWindow.h"

#include <SDL.h>

#include <cmath>

#include "base/Log.h"
#include "core/Director.h"

namespace stage {

StageWindow::StageWindow() = default;

StageWindow::~StageWindow() {
    close();
}

// Opening an open window succeeds at once and leaves its title as it was. A failure after SDL's
// video is up goes through close(), which releases whichever of the window and renderer was made.
bool StageWindow::open(const std::string& title) {
    if (window_) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        stage::log("StageWindow: no display: %s", SDL_GetError());
        return false;
    }
    // Set before the window is created, so that close() on the failure path clears it again.
    ownsVideo_ = true;
    const Size frame = Director::sharedDirector()->getFrameSize();
    // The floor of 1 keeps an empty frame from asking for a window with no size: 319.6 becomes
    // 320, 0 becomes 1.
    const int w = std::max(1, int(std::lround(frame.width)));
    const int h = std::max(1, int(std::lround(frame.height)));
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE);
    if (window_) {
        // The software renderer works everywhere, Xvfb included.
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    // The error is logged before close(), whose own SDL calls could replace the message.
    if (!window_ || !sdlRenderer_) {
        stage::log("StageWindow: cannot open a window: %s", SDL_GetError());
        close();
        return false;
    }
    // Mouse positions arrive in frame pixels whatever the window's size.
    SDL_RenderSetLogicalSize(sdlRenderer_, w, h);
    // SDL sends SDL_TEXTINPUT only while text input is on; without this no Text key event would
    // reach the handler.
    SDL_StartTextInput();
    return true;
}

// The texture goes first because destroying its renderer would free it too. Clearing the pointers
// makes a second call, such as the destructor's, do nothing.
void StageWindow::close() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    sdlRenderer_ = nullptr;
    window_ = nullptr;
    textureW_ = textureH_ = 0;
    if (ownsVideo_) {
        // SDL's video stays up for the life of the process: shutting it down
        // unloads the X libraries it opened, and what they allocated would
        // show up as leaks of unknown origin.
        SDL_StopTextInput();
        ownsVideo_ = false;
    }
}

// Drains the whole queue, so events behind a quit request are still delivered; only the result
// tells the caller to stop.
bool StageWindow::handleEvents() {
    Director* director = Director::sharedDirector();
    SDL_Event e;
    bool keepOpen = true;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                keepOpen = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
                // mouseDown_ keeps touch 0 well formed: one Began, then moves, then one Ended or
                // Cancelled. Motion without a press and releases without a Began are dropped.
                if (e.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
                    mouseDown_ = true;
                    director->queueTouch(TouchPhase::Began, 0,
                                         Point(float(e.button.x), float(e.button.y)));
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_) {
                    director->queueTouch(TouchPhase::Moved, 0,
                                         Point(float(e.motion.x), float(e.motion.y)));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    director->queueTouch(TouchPhase::Ended, 0,
                                         Point(float(e.button.x), float(e.button.y)));
                }
                break;
            case SDL_KEYDOWN: {
                // A printable key reports twice: Other with its keycode here, then Text with the
                // typed characters from SDL_TEXTINPUT.
                KeyEvent key;
                key.keycode = e.key.keysym.sym;
                key.kind = (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                            e.key.keysym.sym == SDLK_AC_BACK)
                               ? KeyEvent::Back
                               : KeyEvent::Other;
                if (onKey_) onKey_(key);
                break;
            }
            case SDL_TEXTINPUT: {
                KeyEvent key;
                key.kind = KeyEvent::Text;
                key.text = e.text.text;
                if (onKey_) onKey_(key);
                break;
            }
            case SDL_WINDOWEVENT:
                // The flag pairs each stop with one start. SDL also reports RESTORED when a
                // maximised window shrinks back, and that must not start the animation.
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimised_) {
                    minimised_ = true;
                    director->stopAnimation();
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED && minimised_) {
                    minimised_ = false;
                    director->startAnimation();
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) {
                    // A drag that leaves the window ends as cancelled.
                    mouseDown_ = false;
                    director->queueTouch(TouchPhase::Cancelled, 0, Point());
                }
                break;
            default:
                break;
        }
    }
    return keepOpen;
}

void StageWindow::present() {
    const int w = renderer_.width(), h = renderer_.height();
    const unsigned char* pixels = renderer_.pixels();
    // With no pixels yet the window keeps what it showed before.
    if (!pixels || w < 1 || h < 1) return;
    // The texture is kept from frame to frame and remade only when the picture's size changes; the
    // logical size then changes with it, so mouse positions still match frame pixels.
    if (!texture_ || w != textureW_ || h != textureH_) {
        if (texture_) SDL_DestroyTexture(texture_);
        // cairo's ARGB32 is a native-endian 32-bit word, as SDL's ARGB8888.
        texture_ = SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, w, h);
        textureW_ = w;
        textureH_ = h;
        SDL_RenderSetLogicalSize(sdlRenderer_, w, h);
    }
    if (!texture_) {
        stage::log("StageWindow: cannot make a texture: %s", SDL_GetError());
        return;
    }
    // The pitch is the renderer's stride, not w * 4, because cairo may pad its rows.
    SDL_UpdateTexture(texture_, nullptr, pixels, renderer_.stride());
    // The clear covers the whole window, so the bars beside a letterboxed picture are black.
    SDL_SetRenderDrawColor(sdlRenderer_, 0, 0, 0, 255);
    SDL_RenderClear(sdlRenderer_);
    SDL_RenderCopy(sdlRenderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(sdlRenderer_);
}

bool StageWindow::step(float dt) {
    if (!window_) return false;
    // Events come before mainLoop so that this frame already finds their touches queued. A quit
    // request still lets the frame run and show.
    const bool keepOpen = handleEvents();
    Director* director = Director::sharedDirector();
    // The window's renderer is lent to the director for this one frame, and whatever was set
    // before is put back.
    Renderer* previous = director->getRenderer();
    director->setRenderer(&renderer_);
    director->mainLoop(dt);
    director->setRenderer(previous);
    present();
    return keepOpen;
}

int StageWindow::run(int maxFrames) {
    Director* director = Director::sharedDirector();
    const double frequency = double(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    int frames = 0;
    // Checking window_ ends the loop when a key handler closed the window, a case in which step()
    // still returned true.
    while (window_ && (maxFrames <= 0 || frames < maxFrames)) {
        const Uint64 now = SDL_GetPerformanceCounter();
        // A long stall (a debugger, a dragged window) is not replayed at once.
        const float dt = float(std::min(0.25, double(now - last) / frequency));
        last = now;
        // The frame in which a quit request arrived is run but not counted.
        if (!step(dt)) break;
        ++frames;
        const double interval = director->getAnimationInterval();
        const double spent = double(SDL_GetPerformanceCounter() - now) / frequency;
        // At an interval of 1/60 s with 10 ms spent, 6.67 ms remain and the cast sleeps 6. A frame
        // that overran does not sleep.
        if (spent < interval) SDL_Delay(Uint32((interval - spent) * 1000));
    }
    return frames;
}

ImageData StageWindow::screenshot() const {
    ImageData out;
    if (!sdlRenderer_) return out;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdlRenderer_, &w, &h) != 0 || w < 1 || h < 1) return out;
    std::vector<std::uint8_t> abgr(std::size_t(w) * std::size_t(h) * 4);
    // Whole window, not the logical viewport.
    SDL_Rect all{0, 0, w, h};
    SDL_RenderSetLogicalSize(sdlRenderer_, 0, 0);
    const int failed =
        SDL_RenderReadPixels(sdlRenderer_, &all, SDL_PIXELFORMAT_ABGR8888, abgr.data(), w * 4);
    // Restored before the failure check, so a failed read leaves the mouse mapping intact too.
    // Before the first present there is no texture size, and the window's own size stands in.
    SDL_RenderSetLogicalSize(sdlRenderer_, textureW_ ? textureW_ : w, textureH_ ? textureH_ : h);
    if (failed != 0) {
        stage::log("StageWindow: cannot read the window back: %s", SDL_GetError());
        return out;
    }
    // ABGR8888 words on a little-endian machine are R, G, B, A bytes.
    out.width = w;
    out.height = h;
    out.rgba = std::move(abgr);
    return out;
}

}  // namespace stage
