/*
 * Gives engine tests a director that starts and ends each test empty, and nodes and scenes that
 * write what happens to them into a shared journal. EngineTest resets the director and then drains
 * the autorelease pool; step() moves the engine on by frames of fixed length. Probe and ProbeScene
 * append to the journal through a raw pointer, even from their destructors, so the journal must
 * outlive them. A test steps, then compares the whole journal or filters it with only(). Drawing
 * through NullContext leaves the last transform, opacity and color in each Probe drawn.
 */
#pragma once
// Shared pieces of the engine tests: a clean director per test, a node that
// records what happens to it, and a drawing context that draws nothing.
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace enginetest {

using Journal = std::vector<std::string>;

class EngineTest : public ::testing::Test {
protected:
    // The order matters: reset() lets the scenes go, but they are destroyed only when the pool is
    // drained.
    void SetUp() override { eng::Director::get()->reset(); eng::AutoreleasePool::drain(); }
    void TearDown() override { eng::Director::get()->reset(); eng::AutoreleasePool::drain(); }
    Journal j;   // outlives the last drain of the test
    static void step(int frames = 1, float dt = 1.0f / 60)
    {
        // At the default dt, a duration of 0.1 s takes 6 steps.
        for (int i = 0; i < frames; ++i) eng::Director::get()->stepFrame(dt);
    }
};

// Writes "name:event" lines for its lifecycle, draws and destruction.
class Probe : public eng::Node {
public:
    static Probe* create(std::string name, Journal* journal)
    {
        // The constructor is private, so callers go through create(), which hands init() to
        // createWith.
        return eng::createWith(new Probe(std::move(name), journal), [](Probe* p) { return p->init(); });
    }
    ~Probe() override { note("destroyed"); }
    // The note comes after the base call when entering and before it when exiting. Children are
    // handled inside the base call, so the journal lists a child's "enter" before its parent's,
    // and a parent's "exit" before its child's.
    void onEnter() override { eng::Node::onEnter(); note("enter"); }
    void onEnterTransitionDidFinish() override { eng::Node::onEnterTransitionDidFinish(); note("enterDone"); }
    void onExitTransitionDidStart() override { note("exitStart"); eng::Node::onExitTransitionDidStart(); }
    void onExit() override { note("exit"); eng::Node::onExit(); }
    void draw(eng::RenderContext&, const eng::Affine& world, float opacity, eng::Color3B color) override
    {
        note("draw");
        lastWorld = world;
        lastOpacity = opacity;
        lastColor = color;
    }
    // A null journal is allowed and turns recording off.
    void note(const std::string& what) { if (journal_) journal_->push_back(name_ + ":" + what); }

    eng::Affine lastWorld;
    // Lies outside the valid opacity range, so a probe that was not drawn can be told apart.
    float lastOpacity = -1;
    eng::Color3B lastColor;

private:
    Probe(std::string name, Journal* journal) : name_(std::move(name)), journal_(journal) {}
    std::string name_;
    Journal* journal_;
};

// The same recording for a scene. It has no draw override, so "draw" lines come from Probe nodes
// alone.
class ProbeScene : public eng::Scene {
public:
    static ProbeScene* create(std::string name, Journal* journal)
    {
        return eng::createWith(new ProbeScene(std::move(name), journal), [](ProbeScene* s) { return s->init(); });
    }
    ~ProbeScene() override { note("destroyed"); }
    void onEnter() override { eng::Scene::onEnter(); note("enter"); }
    void onEnterTransitionDidFinish() override { eng::Scene::onEnterTransitionDidFinish(); note("enterDone"); }
    void onExitTransitionDidStart() override { note("exitStart"); eng::Scene::onExitTransitionDidStart(); }
    void onExit() override { note("exit"); eng::Scene::onExit(); }
    void note(const std::string& what) { if (journal_) journal_->push_back(name_ + ":" + what); }

private:
    ProbeScene(std::string name, Journal* journal) : name_(std::move(name)), journal_(journal) {}
    std::string name_;
    Journal* journal_;
};

// Lets a whole scene be drawn without a graphics device; results are read from the probes.
class NullContext : public eng::RenderContext {
public:
    void drawQuad(eng::Texture*, eng::Rect, eng::Rect, const eng::Affine&, eng::Color4B, bool, bool) override {}
    void fillRect(eng::Rect, const eng::Affine&, eng::Color4B) override {}
    void drawTriangles(eng::Texture*, const eng::Vertex*, int, const int*, int) override {}
    void pushClip(eng::Rect) override {}
    void popClip() override {}
};

// Lines of the journal that end with ":<event>", in order.
inline Journal only(const Journal& j, const std::string& event)
{
    // The match is at the end of the line, so "enter" takes "b.child:enter" and yields "b.child",
    // but leaves "b:enterDone" out. The size test also keeps the subtraction from wrapping below
    // zero on short lines.
    Journal out;
    const std::string suffix = ":" + event;
    for (const auto& line : j)
        if (line.size() > suffix.size() && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(line.substr(0, line.size() - suffix.size()));
    return out;
}

} // namespace enginetest
