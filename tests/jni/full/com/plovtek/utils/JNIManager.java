package com.plovtek.utils;

import java.util.ArrayList;
import java.util.List;

// Test double of the host's bridge class: every method the game calls records
// the call with its JNI signature; the native methods are declared as the
// host app declares them.
public class JNIManager {
    public static final List<String> calls = new ArrayList<>();
    public static String language = "ko-KR";
    public static String national = "KR";

    static String hex(byte[] b) {
        StringBuilder s = new StringBuilder();
        for (byte x : b) s.append(String.format("%02x", x & 0xff));
        return s.toString();
    }

    public static void send(int code) { calls.add("send (I)V " + code); }
    public static void send(int code, int value) { calls.add("send (II)V " + code + " " + value); }
    public static void send(int code, String text) { calls.add("send (ILjava/lang/String;)V " + code + " " + text); }
    public static void send(int code, String text, int value) {
        calls.add("send (ILjava/lang/String;I)V " + code + " " + text + " " + value);
    }
    public static void send(int code, String a, String b, String c) {
        calls.add("send (ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;)V " + code + " " + a + " " + b + " " + c);
    }
    public static void send(int code, byte[] data) { calls.add("send (I[B)V " + code + " " + hex(data)); }
    public static void send(int code, int value, byte[] data) {
        calls.add("send (II[B)V " + code + " " + value + " " + hex(data));
    }

    public static String getAppName() { calls.add("getAppName"); return "Tessarinth"; }
    public static String getVersionName() { calls.add("getVersionName"); return "2.0.1"; }
    public static String getLanguage() { calls.add("getLanguage"); return language; }
    public static String getNational() { calls.add("getNational"); return national; }
    public static void ump_showPrivacyOptions() { calls.add("ump_showPrivacyOptions"); }
    public static void ump_consentRequest() { calls.add("ump_consentRequest"); }
    public static boolean ump_getConsentOn() { calls.add("ump_getConsentOn"); return true; }
    public static boolean ump_getConsentProcessEnd() { calls.add("ump_getConsentProcessEnd"); return true; }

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
