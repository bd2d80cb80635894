package com.plovtek.tessarinth;

// The native game's engine entry, as the activity declares it. Every call comes
// on the thread that draws (a GLSurfaceView's renderer thread, say); positions
// are surface pixels with the origin at the top left.
public final class NativeGame {
    static { System.loadLibrary("tessarinth"); }

    private NativeGame() {}

    // Once, before the surface: where the save data goes and how packaged
    // assets are read. False when the directory is missing or the reader unusable.
    public static native boolean nativeInit(String writableDir, AssetReader reader);
    // The first call starts the game; later ones are size changes.
    public static native boolean nativeSurfaceCreated(int width, int height, float density);
    public static native void nativeSurfaceChanged(int width, int height, float density);
    // One frame, `seconds` after the last one; false once the game asks to end.
    public static native boolean nativeStep(float seconds);
    // The same frame, drawn only when it could differ from the last one drawn:
    // 0 once the game asks to end, 1 nothing new (swap no buffers), 2 a new
    // frame to present. `waited` is how long the activity chose to wait
    // before this call (see nativeIdleSeconds), so timers are not held back.
    public static native int nativeStepFrame(float seconds, float waited);
    // Seconds until the next step is worth taking unless input or a host call
    // comes first: 0 while something moves, -1 when only input changes anything.
    public static native float nativeIdleSeconds();
    // The surface's safe-area insets in pixels (notch, corners, gesture bar);
    // bars and buttons stay clear of them. Call again when they change.
    public static native void nativeSafeArea(int top, int right, int bottom, int left);
    public static native void nativeTouchDown(float x, float y);
    public static native void nativeTouchMove(float x, float y);
    public static native void nativeTouchUp(float x, float y);
    public static native void nativeTouchCancel();
    public static native void nativeBackKey();
    // onPause: the loop stops and the save is written; onResume starts it again.
    public static native void nativePause();
    public static native void nativeResume();
    // onDestroy: the save is written and the game lets go of everything.
    public static native void nativeQuit();
}
