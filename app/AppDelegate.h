#pragma once
// The program's entry from the platform: start-up, background/foreground and
// screen-size changes.
class AppDelegate {
public:
    // Start-up sequence; returns true when the first scene runs.
    static bool applicationDidFinishLaunching();
    // Its first half: the scene registry, the director's canvas and frame
    // interval, the save data and the device language's texts.
    static void prepareLaunch();
    static void applicationDidEnterBackground();
    static void applicationWillEnterForeground();
    // New window size in pixels.
    static void applicationScreenSizeChanged(int width, int height);
};
