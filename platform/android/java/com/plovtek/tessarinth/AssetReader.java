package com.plovtek.tessarinth;

// How the native game reads the app's packaged files ("res/...", "txt/...",
// "sound/...", "fonts/..."); an activity answers from its AssetManager.
public interface AssetReader {
    // The whole file, or null when the package has no such file.
    byte[] read(String name);
    // Changes whenever the packaged files may have changed (the app's version
    // code, say); files the game needs on disk are copied once per version.
    String version();
}
