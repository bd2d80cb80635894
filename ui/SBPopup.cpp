#include "ui/SBPopup.h"

#include "engine/Director.h"

#include <algorithm>

int SBPopup::_popupGravity = 0;

namespace {
std::vector<SBPopup*>& openList()
{
    static std::vector<SBPopup*> list;
    return list;
}
} // namespace

const std::vector<SBPopup*>& SBPopup::openPopups()
{
    return openList();
}

SBPopup::~SBPopup()
{
    // A popup destroyed without leaving the scene (tests, a torn-down director)
    // must not stay listed or keep its step of the gravity.
    leaveOpenList();
}

bool SBPopup::init()
{
    return eng::Layer::init();
}

void SBPopup::onEnter()
{
    eng::Layer::onEnter();
    createListeners(true);
    eng::Director::get()->getEventDispatcher()->addWithFixedPriority(keyListener, _popupGravity - 1);
    --_popupGravity;
    holdsGravity = true;
    openList().push_back(this);
}

void SBPopup::onExit()
{
    removeListeners();
    leaveOpenList();
    eng::Layer::onExit();
}

void SBPopup::leaveOpenList()
{
    if (holdsGravity) {
        ++_popupGravity;
        holdsGravity = false;
    }
    auto& list = openList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool SBPopup::onTouchBegan(eng::Touch* touch, eng::Event*)
{
    router.began(touch->getLocation());
    return true;
}
