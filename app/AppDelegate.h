#pragma once
// The program's entry from the platform: start-up, background/foreground and
// screen-size changes.
#include "app/session/SafeareaManager.h"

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
    // The host's safe-area insets in window pixels changed.
    static void applicationSafeAreaChanged(SafeInsets insets);

private:
    // The scales for the current window, applied to the scenes on screen.
    static void refitScenes();
};
