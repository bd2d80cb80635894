package com.plovtek.util;

import com.plovtek.utils.JNIManager;

// Test double of the agreement module's helper class: calls are recorded in
// the bridge double's list, in order with the others.
public class AgreeManager {
    public static String agm_getLanguage() { JNIManager.calls.add("agm_getLanguage"); return "ko-KR"; }
    public static String agm_getPackage() { JNIManager.calls.add("agm_getPackage"); return "com.plovtek.tessarinth"; }
    public static void agm_openUrl(String url) { JNIManager.calls.add("agm_openUrl " + url); }
}
