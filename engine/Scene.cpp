// Scenes and layers: full-screen nodes of the design size.
#include "engine/Scene.h"

#include "engine/Director.h"

namespace eng {

namespace {
// Both cover the design canvas, positioned by the bottom-left corner and pivoting on the centre.
void makeFullScreen(Node* n)
{
    n->setContentSize(Director::get()->getDesignSize());
    n->setAnchorPoint({0.5f, 0.5f});
    n->setIgnoreAnchorForPosition(true);
}
} // namespace

Scene* Scene::create()
{
    return createWith(new Scene(), [](Scene* s) { return s->init(); });
}

bool Scene::init()
{
    if (!Node::init()) return false;
    makeFullScreen(this);
    return true;
}

Layer* Layer::create()
{
    return createWith(new Layer(), [](Layer* l) { return l->init(); });
}

bool Layer::init()
{
    if (!Node::init()) return false;
    makeFullScreen(this);
    return true;
}

} // namespace eng
