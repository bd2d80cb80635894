/*
 * Lets tests check outgoing host traffic by comparing plain strings. Each send overload appends
 * one entry to sent, in call order, with the arguments in brackets after the code, or the code
 * alone when there are none. Queries and consent calls leave no entry there: they return the
 * fields or raise a counter.
 */
#pragma once
// A host that records every call as text ("33(CgkI...,5)", bytes in hex) and
// answers the queries with fields a test sets.
#include "bridge/HostCalls.h"

#include <string>
#include <vector>

class RecordingHost : public HostCalls {
public:
    std::vector<std::string> sent;
    std::string language = "en-US";
    std::string national = "KR";
    std::string version = "9.9";
    bool consentOn = false, consentEnd = true;
    bool matchService = false;
    int consentRequests = 0;
    int privacyOptionsShown = 0;

    void send(int code) override { sent.push_back(std::to_string(code)); }
    void send(int code, int v) override { sent.push_back(std::to_string(code) + "(" + std::to_string(v) + ")"); }
    // Text goes in as it is, so a comma or bracket inside it looks the same as the separators.
    void send(int code, const char* t) override { sent.push_back(std::to_string(code) + "(" + t + ")"); }
    void send(int code, const char* t, int v) override
    {
        sent.push_back(std::to_string(code) + "(" + t + "," + std::to_string(v) + ")");
    }
    void send(int code, const char* a, const char* b, const char* c) override
    {
        sent.push_back(std::to_string(code) + "(" + a + "," + b + "," + c + ")");
    }
    void send(int code, const unsigned char* d, int n) override
    {
        sent.push_back(std::to_string(code) + "(" + hex(d, n) + ")");
    }
    void send(int code, int v, const unsigned char* d, int n) override
    {
        sent.push_back(std::to_string(code) + "(" + std::to_string(v) + "," + hex(d, n) + ")");
    }
    std::string getAppName() override { return "Tessarinth"; }
    std::string getVersionName() override { return version; }
    std::string getLanguage() override { return language; }
    std::string getNational() override { return national; }
    void ump_consentRequest() override { ++consentRequests; }
    void ump_showPrivacyOptions() override { ++privacyOptionsShown; }
    bool ump_getConsentOn() override { return consentOn; }
    bool ump_getConsentProcessEnd() override { return consentEnd; }
    bool hasMatchService() override { return matchService; }

    // Messages of one code, in order.
    std::vector<std::string> withCode(int code) const
    {
        std::vector<std::string> out;
        const std::string p = std::to_string(code);
        // The code must match whole or be followed by a bracket; a bare prefix test for 3 would
        // also pick up "30(KR,16)".
        for (const std::string& s : sent)
            if (s == p || s.rfind(p + "(", 0) == 0) out.push_back(s);
        return out;
    }

    static std::string hex(const unsigned char* d, int n)
    {
        static const char* const digits = "0123456789abcdef";
        std::string out;
        for (int i = 0; i < n; ++i) {
            // High half first, so 0x2C becomes "2c". With n = 0 the result is empty and d is not
            // read.
            out += digits[d[i] >> 4];
            out += digits[d[i] & 15];
        }
        return out;
    }
};
