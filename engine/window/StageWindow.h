#pragma once

#include <functional>
#include <string>

#include "cairo/CairoRenderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace stage {

// What the desktop host needs from the keyboard besides touches.
struct KeyEvent {
    enum Kind { Back, Text, Other };
    Kind kind = Other;
    std::string text;  // UTF-8, for Text
    int keycode = 0;   // SDL keycode, for Back and Other
};

// A desktop window showing the director's frames. Mouse presses, drags and
// releases become touch 0; Escape and Backspace are the back button; typed
// text arrives as text; minimising pauses the animation as going to the
// background does. The window is as large as the director's frame; resizing
// it scales the picture (letterboxed) and touches follow.
class StageWindow {
public:
    StageWindow();
    ~StageWindow();
    StageWindow(const StageWindow&) = delete;
    StageWindow& operator=(const StageWindow&) = delete;

    // False (logged) when there is no display to open a window on.
    bool open(const std::string& title);
    bool isOpen() const { return window_ != nullptr; }
    void close();

    void setKeyHandler(std::function<void(const KeyEvent&)> handler) {
        onKey_ = std::move(handler);
    }

    // Handles pending events, runs one director frame of `dt` seconds drawn
    // through this window's renderer, and shows it. False once the window was
    // asked to close.
    bool step(float dt);
    // Runs at the director's frame interval until closed, or for `maxFrames`
    // frames when that is above 0. Returns the number of frames run.
    int run(int maxFrames = 0);

    // What the window shows, read back from it.
    ImageData screenshot() const;
    CairoRenderer& renderer() { return renderer_; }

private:
    bool handleEvents();
    void present();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureW_ = 0, textureH_ = 0;
    bool mouseDown_ = false;
    bool minimised_ = false;
    bool ownsVideo_ = false;
    CairoRenderer renderer_;
    std::function<void(const KeyEvent&)> onKey_;
};

}  // namespace stage
