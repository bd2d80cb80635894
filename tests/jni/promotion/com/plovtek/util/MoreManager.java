package com.plovtek.util;

// The promotion helper class's natives, declared as the host app declares them.
public class MoreManager {
    public static native void NativeMoreSet(String kind, String format, String country, String appId, String extra,
                                            int screen, int noAuto);
    public static native void NativeInstallPackage(String appId);
}
