#pragma once

// The application object the engine starts: start-up settings, and what going
// to the background and back, and a memory warning, do.
class AppDelegate {
public:
    // The window size in pixels comes from the platform view.
    static bool applicationDidFinishLaunching(float windowWidth, float windowHeight);
    // Stops the animation and keeps the turn in progress.
    static void applicationDidEnterBackground();
    static void applicationWillEnterForeground();
    static void applicationDidReceiveMemoryWarning();
};
