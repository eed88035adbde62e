package com.orvane.desktop;

// The desktop platform layer (libtovi_desktop.so): the window, one frame at a
// time, background and foreground, screenshots, and the lobby. Every call is
// made on the main thread, the one that runs the loop.
public final class DesktopPlatform {
    private DesktopPlatform() {}

    public static final int TOUCH_BEGAN = 0;
    public static final int TOUCH_MOVED = 1;
    public static final int TOUCH_ENDED = 2;

    public static final int LOBBY_NONE = 0;
    public static final int LOBBY_NEW_GAME = 1;
    public static final int LOBBY_RESUME = 2;
    public static final int LOBBY_CUSTOM_PHRASE = 3;
    public static final int LOBBY_TUTORIAL = 4;
    public static final int LOBBY_SWITCH_PLAYER = 5;

    // The application's start-up with this frame in pixels; false when no
    // window can open (no display) or the art is missing.
    public static native boolean start(int width, int height, String generatedAssets, String contentDir, String title,
        boolean window);
    // The library's and the host's random draws from this seed (scripted runs).
    public static native void seedRandom(long seed);
    // One frame; false once the window was asked to close.
    public static native boolean step(float dt);
    public static native void enterBackground();
    public static native void enterForeground();
    public static native boolean screenshot(String path);
    // A hash of the last frame's pixels (equal while the picture does not change).
    public static native long pictureHash();
    // A touch at a point in design space (y up).
    public static native void touch(int kind, float x, float y);
    // The centre and size of a control found by name on the running screen
    // ({x, y, width, height} in design points), or null.
    public static native float[] findControl(String name, boolean forTouch);
    // Whether the game screen runs a game that has ended on this device.
    public static native boolean gameEndedOnScreen();
    public static native void showLobby(String title, String[] lines);
    public static native boolean isLobbyShown();
    public static native int takeLobbyChoice();
    public static native int takeBackPresses();
    // Which director this library drives (one engine in the process).
    public static native long directorAddress();
    public static native void close();
}
