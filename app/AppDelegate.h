#pragma once
// The program's entry from the platform: start-up, background/foreground and
// screen-size changes.
class AppDelegate {
public:
    // Start-up sequence; returns true when the first scene runs.
    static bool applicationDidFinishLaunching();
    static void applicationDidEnterBackground();
    static void applicationWillEnterForeground();
    // New window size in pixels.
    static void applicationScreenSizeChanged(int width, int height);
};
