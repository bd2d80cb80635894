// Native helpers of the boundary test (libtessarinth_jnitest.so): they call
// the game's host-calling layer directly and read back session state.
public class JniTestDriver {
    // Calls every host method once; returns the four texts and two answers joined by '|'.
    public static native String callEveryHostMethod();
    public static native int gold();
    public static native int gameMode();
    public static native boolean myFirst();
    public static native String enemyNational();
    public static native String enemyName();
    public static native int queuedMoves();
    // Calls the consent helpers' five host methods; returns the three texts joined by '|'.
    public static native String callConsentHelpers();
    // The promotion's installed ids joined by ',', then '|' and its layout (0 wide, 1 tall).
    public static native String promotion();
    // Waits for the save writer (records are written off the game's thread).
    public static native boolean flushSave();
}
