package com.plovtek.util;

import com.plovtek.utils.JNIManager;

// Test double of the GDPR module's helper class.
public class GdprManager {
    public static String gdpr_getCountry() { JNIManager.calls.add("gdpr_getCountry"); return "de"; }
    public static void gdpr_openUrl(String url) { JNIManager.calls.add("gdpr_openUrl " + url); }
}
