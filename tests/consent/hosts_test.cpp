// The servers of the consent modules come from settings, never from the code.
#include "consent/ConsentHosts.h"
#include "engine/Files.h"
#include "support/Headless.h"

#include <gtest/gtest.h>

namespace {

// Writes settings documents to disk, loads them into ConsentHosts and checks which addresses it
// keeps. load() takes the text and the expected outcome, goes through a real file because loadFile
// reads a path, and hands back the hosts with the error text for closer checks. The result and the
// error must agree: the text is empty exactly when loading succeeds.
class HostsFile : public testsupport::HeadlessTest {
protected:
    ConsentHosts load(const std::string& text, bool wantOk, std::string* why = nullptr)
    {
        const std::string path = dataDir + ConsentHosts::FILE_NAME;
        EXPECT_TRUE(eng::Files::writeAtomic(path, text));
        ConsentHosts h;
        std::string error;
        EXPECT_EQ(h.loadFile(path, &error), wantOk) << text;
        EXPECT_EQ(error.empty(), wantOk) << error;
        if (why) *why = error;
        return h;
    }
};

TEST_F(HostsFile, KeysAddressesAndBrokenFiles)
{
    ConsentHosts none;
    EXPECT_TRUE(none.loadFile(dataDir + "absent.json"));   // no file is no error
    EXPECT_TRUE(none.cdn.empty());

    ConsentHosts all = load(R"({"cdn":"http://127.0.0.1:8000/","policy-host":"https://policy.example//",
        "ip-check":"http://127.0.0.1:8000/ipcheck/","gdpr-host":"HTTPS://gdpr.example","other":1})", true);
    EXPECT_EQ(all.cdn, "http://127.0.0.1:8000");            // paths come with their own '/'
    EXPECT_EQ(all.policyHost, "https://policy.example");
    EXPECT_EQ(all.ipCheck, "http://127.0.0.1:8000/ipcheck/");   // a whole address, kept as written
    EXPECT_EQ(all.gdprHost, "HTTPS://gdpr.example");

    std::string why;
    // cdn has the wrong scheme and gdpr-host is a number; each leaves its own field empty.
    ConsentHosts some = load(R"({"cdn":"file:///etc","policy-host":"https://ok.example","gdpr-host":7})", false, &why);
    EXPECT_NE(why.find("cdn"), std::string::npos) << why;
    EXPECT_TRUE(some.cdn.empty());
    EXPECT_EQ(some.policyHost, "https://ok.example");   // the good values still count
    EXPECT_TRUE(some.gdprHost.empty());

    // An empty file, an array, a cut-off object and a bare string all fail: the root must be an
    // object.
    for (const char* broken : {"", "[]", "{\"cdn\":", "\"http://x\""}) load(broken, false);

    for (const char* bad : {"localhost:8000", "http://", "http:///x", "https://a b", "javascript:alert(1)"})
        EXPECT_FALSE(ConsentHosts::isWebAddress(bad)) << bad;
    ConsentHosts h;
    // The key is "cdn"; set refuses an unknown name, while loadFile passes over one, like "other"
    // above.
    EXPECT_FALSE(h.set("cdn-host", "http://x"));
    EXPECT_TRUE(h.set(ConsentHosts::KEY_CDN, ""));   // empty: not configured
}

} // namespace
