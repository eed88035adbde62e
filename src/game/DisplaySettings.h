#pragma once

// Display measures, filled when the scene controller starts. They belong to
// the current context (bridge/TOVIContext.h), so a context made afresh starts
// from the defaults below and never sees another one's screen; each name
// reads the current context's value (`DisplaySettings::CellHeight`).
class DisplaySettings {
public:
    // One context's measures.
    struct Values {
        float scaleFactor = 1.0f;
        float scaleFont = 1.0f;
        float topBarHeight = 40.0f;
        float topBarPlusInfoBarHeight = 40.0f;
        float tableRowHeight = 72.0f;
        float wordSelectRowHeight = 50.0f;
        float currencyBarHeight = 0.0f;
        float spinnerBlockHeight = 0.0f;
        float buttonHeight = 0.0f;
        float headerHeight = 0.0f;
        float cellHeight = 0.0f;
    };

    // The current context's value of one measure, read where it is used. Not
    // copyable, so that `auto` cannot keep a view that later reads another
    // context: take a float.
    class Measure {
    public:
        constexpr explicit Measure(float Values::*field) : field_(field) {}
        Measure(const Measure&) = delete;
        Measure& operator=(const Measure&) = delete;
        operator float() const;

    private:
        float Values::*field_;
    };

    static const Measure ScaleFactor;
    static const Measure ScaleFont;
    static const Measure TopBarHeight;
    static const Measure TopBarPlusInfoBarHeight;
    static const Measure TableRowHeight;
    static const Measure WordSelectRowHeight;
    static const Measure CurrencyBarHeight;
    static const Measure SpinnerBlockHeight;
    static const Measure ButtonHeight;
    static const Measure HeaderHeight;
    static const Measure CellHeight;

    // The current context's measures, made with the defaults on first use.
    static Values& current();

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
