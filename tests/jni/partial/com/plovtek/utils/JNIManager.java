package com.plovtek.utils;

import java.util.ArrayList;
import java.util.List;

// An older host: it lacks getNational, getLanguage, the (II[B)V send and the
// consent-end query, and declares one send with the wrong signature. The
// game must treat each of those calls as a no-op.
public class JNIManager {
    public static final List<String> calls = new ArrayList<>();

    static String hex(byte[] b) {
        StringBuilder s = new StringBuilder();
        for (byte x : b) s.append(String.format("%02x", x & 0xff));
        return s.toString();
    }

    public static void send(int code) { calls.add("send (I)V " + code); }
    public static void send(int code, int value) { calls.add("send (II)V " + code + " " + value); }
    public static void send(int code, String text) { calls.add("send (ILjava/lang/String;)V " + code + " " + text); }
    // (ILjava/lang/String;J)V instead of (ILjava/lang/String;I)V.
    public static void send(int code, String text, long value) { calls.add("send wrong " + code); }
    public static void send(int code, String a, String b, String c) {
        calls.add("send (ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;)V " + code + " " + a + " " + b + " " + c);
    }
    public static void send(int code, byte[] data) { calls.add("send (I[B)V " + code + " " + hex(data)); }

    public static String getAppName() { calls.add("getAppName"); return "Tessarinth"; }
    public static String getVersionName() { calls.add("getVersionName"); return "1.0"; }
    public static void ump_showPrivacyOptions() { calls.add("ump_showPrivacyOptions"); }
    public static void ump_consentRequest() { calls.add("ump_consentRequest"); }
    public static boolean ump_getConsentOn() { calls.add("ump_getConsentOn"); return true; }

    public static native void receive(int code);
    public static native void receiveInt(int code, int value);
    public static native void receiveChar(int code, String text);
    public static native void receiveByte(int code, byte[] data);
    public static native void gameStart(boolean meFirst, byte[] first, byte[] second);
    public static native void callbackAchievement(String id);
    public static native String getStr(String key);
    public static native int getWinCount();
    public static native int getLoseCount();
    public static native int getMapLevel();
    public static native int getMode();
}
