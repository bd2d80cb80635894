/*
 * Maps script commands straight onto the engine's singletons and the host glue, and keeps no state
 * of its own, so one object serves as well as another. Touches and the back key go through the
 * director's event dispatcher, typed text to whichever edit box has focus, and host messages to
 * the hostDeliver functions. Touch points are passed on as given, without the pixel-to-design
 * conversion the window loop does. Commands that can fail return false.
 */
#pragma once
// What script commands do to the game: the same as the window's input and the
// host's calls. Shared by the desktop shell and the web shell.
#include "app/session/GameManager.h"
#include "board/BoardDump.h"
#include "board/GameScene.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Renderer.h"
#include "engine/TextInput.h"
#include "engine/net/HttpClient.h"
#include "platform/desktop/HostGlue.h"
#include "platform/desktop/Script.h"
#include "platform/desktop/StateDump.h"

#include <string>
#include <vector>

class ShellActions : public ScriptActions {
public:
    void touchDown(eng::Vec2 p) override { dispatcher()->touchBegan(p); }
    void touchMove(eng::Vec2 p) override { dispatcher()->touchMoved(p); }
    void touchUp(eng::Vec2 p) override { dispatcher()->touchEnded(p); }
    void touchCancel() override { dispatcher()->touchCancelled(); }
    // Press and release go out in the same call, so no frame is stepped between them.
    void keyBack() override
    {
        dispatcher()->keyPressed(eng::KeyCode::Back);
        dispatcher()->keyReleased(eng::KeyCode::Back);
    }
    bool screenshot(const std::string& path, std::string& error) override
    {
        if (eng::Display::get()->screenshot(path)) return true;
        error = "cannot write screenshot '" + path + "'";
        return false;
    }
    bool dump(const std::string& path, std::string& error) override { return writeStateDump(path, error); }
    void hostReceive(int code) override { hostDeliver(code); }
    void hostReceiveText(int code, const std::string& text) override { hostDeliverText(code, text); }
    void hostReceiveBytes(int code, const std::vector<uint8_t>& b) override { hostDeliverBytes(code, b); }
    void hostGameStart(bool meFirst, const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) override
    {
        hostDeliverGameStart(meFirst, a, b);
    }
    bool hostSet(const std::string& name, const std::string& value, std::string& error) override
    {
        return desktopHostSet(name, value, error);
    }
    // Forces a result on the running board and returns false when no board is running. The win
    // flag is stored before the popup is asked for, so GameManager already holds the forced result
    // by then.
    bool endGame(bool won) override
    {
        GameScene* g = runningGameScene();
        if (!g) return false;
        GameManager::getInstance()->setWin(won);
        g->showGameoverPopup();
        return true;
    }
    // Returns false when no box has focus, so the caller learns that the text went nowhere.
    bool typeText(const std::string& text) override
    {
        if (!eng::EditBox::focused()) return false;
        eng::EditBox::focused()->insertText(text);
        return true;
    }
    bool keyReturn() override
    {
        if (!eng::EditBox::focused()) return false;
        eng::EditBox::focused()->pressReturn();
        return true;
    }
    bool keyDelete() override
    {
        if (!eng::EditBox::focused()) return false;
        eng::EditBox::focused()->deleteBackward();
        return true;
    }
    // A snapshot only: a later frame may start a new request.
    bool networkIdle() override { return eng::HttpClient::get()->inFlight() == 0; }

private:
    static eng::EventDispatcher* dispatcher() { return eng::Director::get()->getEventDispatcher(); }
};

