// The HTTP client against a real server on the loopback interface.
#include "EngineFixture.h"
#include "engine/net/HttpClient.h"
#include "support/Headless.h"
#include "support/LoopbackHttpServer.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

using namespace enginetest;
using testsupport::LoopbackHttpServer;

namespace {

// Runs the HTTP client against servers on this machine and checks its answers, failures,
// redirects, size limit, timeouts, cancelling, request log and certificate check. Answers arrive
// only while frames are stepped, so a test sends a request and then steps until its callback has
// run or time is up. In this fixture fetch does both and hands back the answer. The client is one
// shared object, so whatever a test leaves pending or installed in it has to be cleared before the
// next. The certificate test has its own fixture, with an openssl child process as the server.
class HttpTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        mainThread = std::this_thread::get_id();
        ASSERT_TRUE(server.start());
        Reply ok;
        ok.body = "hello";
        server.route("/ok", ok);
        // Redirects to itself, so following it never reaches a page; the client has to give up by
        // itself.
        Reply loop;
        loop.status = 302;
        loop.headers = {{"Location", "/loop"}};
        server.route("/loop", loop);
        // One redirect that ends at /ok, the good counterpart of /loop.
        Reply hop;
        hop.status = 302;
        hop.headers = {{"Location", "/ok"}};
        server.route("/hop", hop);
    }
    void TearDown() override
    {
        // Callbacks and the log hook capture locals of the test body, which are gone by now, so
        // both are dropped before anything else is taken down.
        eng::HttpClient::get()->cancelAll();
        eng::HttpClient::get()->setRequestLog(nullptr);
        server.stop();
        EngineTest::TearDown();
    }
    using Reply = LoopbackHttpServer::Reply;

    // Steps frames (the director polls the client) until `done` or `seconds` of real time.
    template <class Pred>
    bool pumpUntil(Pred done, double seconds = 8)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(long(seconds * 1000));
        // The condition is tested before the clock, so an answer delivered by the last step still
        // counts even if the deadline has passed meanwhile.
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    using HttpResponseBox = std::shared_ptr<std::optional<eng::HttpResponse>>;

    // Sends and waits for the one answer; asserts it came on the main thread inside a frame.
    HttpResponseBox fetch(eng::HttpRequest r)
    {
        // Shared between the caller and the callback, so the place written to lives as long as
        // either does. An empty optional means not answered yet, which also lets the callback
        // notice a second answer.
        auto box = std::make_shared<std::optional<eng::HttpResponse>>();
        auto handle = eng::HttpClient::get()->send(std::move(r), [this, box](const eng::HttpResponse& resp) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            EXPECT_FALSE(box->has_value()) << "answered twice";
            *box = resp;
        });
        // The callback may run only from a later frame; callers can thus finish storing the handle
        // before it is used.
        EXPECT_FALSE(box->has_value()) << "answered inside send";
        // EXPECT does not leave the function, so after a timeout the box comes back empty.
        EXPECT_TRUE(pumpUntil([&] { return box->has_value(); })) << "no answer";
        EXPECT_FALSE(handle.pending());
        return box;
    }

    eng::HttpRequest get(const std::string& path)
    {
        eng::HttpRequest r;
        r.url = server.url(path);
        return r;
    }

    LoopbackHttpServer server{20};
    std::thread::id mainThread;
};

TEST_F(HttpTest, AnswersAndFailures)
{
    Reply missing;
    missing.status = 404;
    missing.body = "no such page";
    server.route("/missing", missing);
    // The reply breaks off after 100 of its 1000 bytes.
    Reply cut;
    cut.body = std::string(1000, 'c');
    cut.cutAfter = 100;
    server.route("/cut", cut);
    Reply big;
    big.body = std::string(5000, 'b');
    server.route("/big", big);
    // The same 5000 bytes sent in chunks, with no total length announced, so the limit has to be
    // noticed from the bytes that arrive.
    Reply bigChunked = big;
    bigChunked.chunked = true;
    server.route("/big-chunked", bigChunked);
    // Exactly the limit set below: 4096 bytes pass, so only a body longer than maxBytes fails.
    Reply atCap;
    atCap.body = std::string(4096, 'a');
    server.route("/at-cap", atCap);

    struct Case {
        const char* path;
        bool succeeded;
        long status;
        const char* body;    // nullptr: do not check
        const char* error;   // a part of the error text
    };
    // Any complete HTTP answer counts as succeeded, a 404 too. Failures carry status 0 and an
    // empty body, even /cut, where 100 bytes had arrived.
    const Case cases[] = {
        {"/ok", true, 200, "hello", ""},
        {"/missing", true, 404, "no such page", ""},
        {"/cut", false, 0, "", "cut off"},
        {"/big", false, 0, "", "over 4096 bytes"},
        {"/big-chunked", false, 0, "", "over 4096 bytes"},
        {"/at-cap", true, 200, nullptr, ""},
        {"/loop", false, 0, "", "redirects"},
        {"/hop", true, 200, "hello", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        eng::HttpRequest r = get(c.path);
        r.maxBytes = 4096;
        auto box = fetch(r);
        ASSERT_TRUE(box->has_value());
        const eng::HttpResponse& resp = **box;
        EXPECT_EQ(resp.succeeded, c.succeeded) << resp.error;
        EXPECT_EQ(resp.status, c.status);
        if (c.body) EXPECT_EQ(resp.body, c.body);
        // An empty expected text is found in any string, so this check says nothing for the rows
        // that succeed.
        EXPECT_NE(resp.error.find(c.error), std::string::npos) << resp.error;
        EXPECT_EQ(resp.ok(), c.succeeded && c.status == 200);
        // The address asked for, not the one reached: /hop still reports /hop although its body
        // came from /ok.
        EXPECT_EQ(resp.url, server.url(c.path));
    }
}

TEST_F(HttpTest, SlowServerTimesOutAfterTheReadTimeout)
{
    Reply slow;
    slow.body = "late";
    // Far beyond the 1 second read timeout, yet below the 8 seconds fetch waits, so a client that
    // ignored the timeout would be seen as a late success.
    slow.delaySeconds = 6;
    server.route("/slow", slow);
    eng::HttpRequest r = get("/slow");
    r.readTimeout = 1;
    const auto t0 = std::chrono::steady_clock::now();
    auto box = fetch(r);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ASSERT_TRUE(box->has_value());
    EXPECT_FALSE((*box)->succeeded);
    EXPECT_EQ((*box)->error, "timed out");
    // Under the server's 6 seconds, so the client gave up by itself; the room above 1 second is
    // for slow machines.
    EXPECT_LT(took, 4.5);
}

TEST_F(HttpTest, RequestsThatCannotStartFailOnALaterFrame)
{
    // An empty address, two schemes that are not HTTP, and an address with no scheme.
    for (const char* url : {"", "ftp://127.0.0.1/x", "file:///etc/passwd", "127.0.0.1/ok"}) {
        SCOPED_TRACE(url);
        eng::HttpRequest r;
        r.url = url;
        auto box = fetch(r);
        ASSERT_TRUE(box->has_value());
        EXPECT_FALSE((*box)->succeeded);
        EXPECT_FALSE((*box)->error.empty());
    }
    // With the network switched off even a good address fails, and nothing is sent.
    eng::HttpClient::get()->setNetworkEnabled(false);
    auto off = fetch(get("/ok"));
    // The switch belongs to the shared client and would otherwise stay off for later tests.
    eng::HttpClient::get()->setNetworkEnabled(true);
    EXPECT_EQ((*off)->error, "network off");
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(HttpTest, RefusedConnectionFails)
{
    // Started only to obtain a port that was free a moment ago.
    LoopbackHttpServer closed(1);
    ASSERT_TRUE(closed.start());
    const std::string url = closed.url("/ok");
    closed.stop();   // the port is free again: nothing listens there
    eng::HttpRequest r;
    r.url = url;
    r.connectTimeout = 2;
    auto box = fetch(r);
    ASSERT_TRUE(box->has_value());
    EXPECT_FALSE((*box)->succeeded);
}

TEST_F(HttpTest, PostCarriesItsBody)
{
    Reply yes;
    yes.body = "Y";
    server.route("/check", yes);
    eng::HttpRequest r = get("/check");
    r.method = eng::HttpMethod::Post;
    // fetch takes the request by value and waits for the answer, so r can be filled in and sent
    // again, and the server sees the two in this order.
    auto empty = fetch(r);
    r.body = "a=1&b=2";
    r.contentType = "application/x-www-form-urlencoded";
    auto filled = fetch(r);
    ASSERT_TRUE(empty->has_value() && filled->has_value());
    EXPECT_EQ((*filled)->body, "Y");
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].body, "");
    EXPECT_EQ(seen[1].method, "POST");
    EXPECT_EQ(seen[1].body, "a=1&b=2");
}

// An owner whose requests must die with it.
class Fetcher : public eng::Node {
public:
    static Fetcher* create(int* answers) { return eng::createWith(new Fetcher(answers), [](Fetcher* f) { return f->init(); }); }
    void fetch(const std::string& url)
    {
        eng::HttpRequest r;
        r.url = url;
        // The callback holds a bare pointer to the node; it is the handle, destroyed with the
        // node, that keeps it from being called afterwards.
        handle = eng::HttpClient::get()->send(r, [this](const eng::HttpResponse&) { ++*answers_; });
    }
    eng::HttpRequestHandle handle;

private:
    explicit Fetcher(int* answers) : answers_(answers) {}
    // Points outside the node, so the count can still be read once the node is gone.
    int* answers_;
};

TEST_F(HttpTest, RequestsDieWithTheirOwner)
{
    Reply late;
    late.body = "late";
    late.delaySeconds = 0.3;
    server.route("/late", late);

    int answers = 0;
    eng::Scene* scene = eng::Scene::create();
    Fetcher* owner = Fetcher::create(&answers);
    scene->addChild(owner);
    eng::Director::get()->runWithScene(scene);
    owner->fetch(server.url("/late"));
    // Waits until the server has the request, so that the owner is removed during a real transfer
    // and not before it began.
    ASSERT_TRUE(pumpUntil([&] { return server.requestCount() == 1; }));
    EXPECT_EQ(eng::HttpClient::get()->inFlight(), 1u);

    // The scene goes and takes the owner with it; the answer then has nowhere to go.
    eng::Director::get()->replaceScene(eng::Scene::create());
    step(2);
    EXPECT_EQ(eng::HttpClient::get()->inFlight(), 0u);
    // 700 ms outlasts the server's 300 ms delay, so an answer that was still delivered would be
    // counted.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
    while (std::chrono::steady_clock::now() < until) {
        step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(answers, 0);
}

TEST_F(HttpTest, CancelInsideAnotherCallbackAndCancelAll)
{
    // Two requests that cannot start both answer in the next poll: the first
    // callback drops the second, which must then stay silent.
    eng::HttpClient* http = eng::HttpClient::get();
    int first = 0, second = 0;
    // Declared before the first send because that callback captures it by reference; it is
    // assigned before any frame can run the callback.
    eng::HttpRequestHandle b;
    auto a = http->send(eng::HttpRequest{}, [&](const eng::HttpResponse&) { ++first; b.cancel(); });
    b = http->send(eng::HttpRequest{}, [&](const eng::HttpResponse&) { ++second; });
    EXPECT_TRUE(b.pending());
    step(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(a.pending());
    EXPECT_FALSE(b.pending());

    // The game quits: nothing more is delivered.
    int after = 0;
    // One request that can reach the server and one that cannot start, so cancelAll is checked on
    // both kinds.
    auto c = http->send(get("/ok"), [&](const eng::HttpResponse&) { ++after; });
    auto d = http->send(eng::HttpRequest{}, [&](const eng::HttpResponse&) { ++after; });
    http->cancelAll();
    EXPECT_FALSE(c.pending());
    EXPECT_FALSE(d.pending());
    step(30);
    EXPECT_EQ(after, 0);
}

TEST_F(HttpTest, RequestLogHasOneLinePerFinishedRequest)
{
    std::vector<eng::HttpLogEntry> lines;
    eng::HttpClient::get()->setRequestLog([&](const eng::HttpLogEntry& e) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        lines.push_back(e);
    });
    fetch(get("/ok"));
    // No route was set for this path; the server answers 404, and that is logged like any other
    // finished request.
    fetch(get("/nothing-here"));
    eng::HttpRequest post = get("/ok");
    post.method = eng::HttpMethod::Post;
    fetch(post);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_STREQ(lines[0].method, "GET");
    EXPECT_EQ(lines[0].url, server.url("/ok"));
    EXPECT_EQ(lines[0].status, 200);
    // The length of "hello".
    EXPECT_EQ(lines[0].bytes, 5u);
    EXPECT_GE(lines[0].seconds, 0.0);
    EXPECT_EQ(lines[1].status, 404);
    EXPECT_STREQ(lines[2].method, "POST");
}

} // namespace

namespace {

// A TLS server on loopback with a certificate nobody vouches for: the client
// must refuse it, because peers are verified against the system's certificates.
class HttpsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A skip here still leads to TearDown, which then finds dir empty and pid at -1 and leaves
        // both alone.
        if (std::system("command -v openssl >/dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl";
        dir = testsupport::makeTempDir("tess-tls");
        // Self-signed, so no authority stands behind it; -nodes leaves the key unencrypted, and
        // the server can start without asking for a passphrase.
        const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout " + dir +
                                 "key.pem -out " + dir + "cert.pem >/dev/null 2>&1";
        ASSERT_EQ(std::system(make.c_str()), 0);
        // A free port: bound and let go (the server takes it at once).
        LoopbackHttpServer probe(1);
        ASSERT_TRUE(probe.start());
        port = probe.port();
        probe.stop();
        // One connection and the server ends; the test kills it in any case.
        const pid_t test = getpid();
        pid = fork();
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);   // gone with a killed test too, connection or not
            // If the test died before prctl took effect, no signal would ever come; a changed
            // parent shows that case.
            if (getppid() != test) _exit(1);
            const std::string accept = "127.0.0.1:" + std::to_string(port);
            const std::string cert = dir + "cert.pem", key = dir + "key.pem";
            execlp("openssl", "openssl", "s_server", "-quiet", "-naccept", "1", "-www", "-accept", accept.c_str(), "-cert",
                   cert.c_str(), "-key", key.c_str(), static_cast<char*>(nullptr));
            // Reached only when exec fails; _exit ends the copy without running the test program's
            // exit handlers.
            _exit(127);
        }
        ASSERT_GT(pid, 0);
        // Time for openssl to start listening; a connection made too early would be refused and
        // fail for the wrong reason.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    void TearDown() override
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            // Collects the ended child, so no zombie process is left.
            waitpid(pid, nullptr, 0);
        }
        if (!dir.empty()) testsupport::removeTree(dir);
        EngineTest::TearDown();
    }
    std::string dir;
    int port = 0;
    pid_t pid = -1;
};

TEST_F(HttpsTest, AnUntrustedCertificateIsAFailedRequest)
{
    std::optional<eng::HttpResponse> answer;
    eng::HttpRequest r;
    r.url = "https://127.0.0.1:" + std::to_string(port) + "/";
    r.connectTimeout = 5;
    auto h = eng::HttpClient::get()->send(r, [&](const eng::HttpResponse& a) { answer = a; });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (!answer && std::chrono::steady_clock::now() < until) {
        step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->succeeded);
    // Failing is not enough: a refused connection or a timeout would fail too, so the reason has
    // to mention the certificate.
    EXPECT_NE(answer->error.find("certificate"), std::string::npos) << answer->error;
}

} // namespace
