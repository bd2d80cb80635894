#pragma once
// Shared set-up of the consent and promotion tests: a fresh data directory
// and settings store, a recording host that also plays the helper classes, a
// loopback server standing in for the CDN and the other hosts, and stand-in
// scenes for the intro and the main menu.
#include "bridge/Adapter.h"
#include "bridge/RecordingHost.h"
#include "consent/AgreeManager.h"
#include "consent/ConsentHosts.h"
#include "consent/GdprManager.h"
#include "consent/MoreManager.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/net/HttpClient.h"
#include "support/Headless.h"
#include "support/LoopbackHttpServer.h"
#include "support/Session.h"
#include "ui/Button.h"
#include "ui/SceneRegistry.h"

#include <chrono>
#include <thread>

struct ConsentHost : RecordingHost {
    std::string agmLanguage = "ko";
    std::string package = "com.plovtek.tessarinth";
    std::string country = "kr";
    std::vector<std::string> opened;   // "agm:URL" / "gdpr:URL"
    std::string agm_getLanguage() override { return agmLanguage; }
    std::string agm_getPackage() override { return package; }
    void agm_openUrl(const char* url) override { opened.push_back(std::string("agm:") + url); }
    std::string gdpr_getCountry() override { return country; }
    void gdpr_openUrl(const char* url) override { opened.push_back(std::string("gdpr:") + url); }
};

// A scene whose one child is named, so a test can tell where the game went.
inline eng::Scene* namedScene(const char* name)
{
    eng::Scene* s = eng::Scene::create();
    eng::Layer* l = eng::Layer::create();
    l->setName(name);
    s->addChild(l);
    return s;
}

class ConsentTest : public testsupport::HeadlessTest {
protected:
    using Reply = testsupport::LoopbackHttpServer::Reply;

    void SetUp() override
    {
        HeadlessTest::SetUp();
        eng::Settings::get()->reload();
        resetManagers();
        testsupport::resetSession(&host);
        ASSERT_TRUE(server.start());
        ConsentHosts::get() = {};
        ConsentHosts::get().set(ConsentHosts::KEY_CDN, server.url());
        ConsentHosts::get().set(ConsentHosts::KEY_POLICY, server.url("/web"));
        ConsentHosts::get().set(ConsentHosts::KEY_IP_CHECK, server.url("/ipcheck"));
        ConsentHosts::get().set(ConsentHosts::KEY_GDPR, server.url("/gdpr"));
        SceneRegistry::set(SceneId::INTRO, [] { return namedScene("intro"); });
        SceneRegistry::set(SceneId::MAIN, [] { return namedScene("main"); });
        eng::Director::get()->runWithScene(namedScene("start"));
    }
    void TearDown() override
    {
        eng::HttpClient::get()->cancelAll();
        resetManagers();
        testsupport::resetSession(nullptr);
        ConsentHosts::get() = {};
        server.stop();
        HeadlessTest::TearDown();
    }
    static void resetManagers()
    {
        AgreeManager::closeInstance();
        GdprManager::purgeGdprManager();
        MoreManager::closeInstance();
    }

    // Frames of 1/60 s, a little real time apart, until `done` (at most `seconds` of real time).
    template <class Pred>
    bool pumpUntil(Pred done, double seconds = 8, int sleepMs = 1)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(long(seconds * 1000));
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            testsupport::stepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
        }
        return true;
    }
    bool networkIdle(double seconds = 8)
    {
        return pumpUntil([] { return eng::HttpClient::get()->inFlight() == 0; }, seconds);
    }

    // The name of the running scene's named layer ("intro", "main", ...), or "".
    static std::string sceneName()
    {
        eng::Scene* s = eng::Director::get()->getRunningScene();
        if (!s) return "";
        for (eng::Node* c : s->getChildren())
            if (!c->getName().empty()) return c->getName();
        return "";
    }
    static void tapAt(eng::Vec2 p)
    {
        auto* d = eng::Director::get()->getEventDispatcher();
        d->touchBegan(p);
        testsupport::stepFrames(1);
        d->touchEnded(p);
        testsupport::stepFrames(1);
    }
    static void tap(const Button* b)
    {
        const eng::Rect r = b->getRect();
        tapAt({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
    }
    static void backKey()
    {
        auto* d = eng::Director::get()->getEventDispatcher();
        d->keyPressed(eng::KeyCode::Back);
        d->keyReleased(eng::KeyCode::Back);
        testsupport::stepFrames(1);
    }
    static std::string setting(const char* key) { return eng::Settings::get()->getString(key, "<none>"); }

    ConsentHost host;
    testsupport::LoopbackHttpServer server{30};
};
