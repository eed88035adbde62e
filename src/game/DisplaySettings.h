#pragma once

// Display measures, filled once when the scene controller starts.
class DisplaySettings {
public:
    static float ScaleFactor;
    static float ScaleFont;
    static float TopBarHeight;
    static float TopBarPlusInfoBarHeight;
    static float TableRowHeight;
    static float WordSelectRowHeight;
    static float CurrencyBarHeight;
    static float SpinnerBlockHeight;
    static float ButtonHeight;
    static float HeaderHeight;
    static float CellHeight;

    // Measures the screen (the director's frame size, in pixels).
    static void init();
    // The display class of a window of w × h pixels.
    static void initWithWindowSize(float width, float height);
};

class GameSceneHelpers {
public:
    // min(w / 320, h / 416) of the director's window in design points.
    static float getScaledFactor();
    static float getScaledFactorForSize(float width, float height);
};
