#pragma once
// The framed popup: a dimmed backdrop, a frame that grows open from a thin
// bar, an optional title riding on the frame's top edge, and a content node
// that appears once the frame is open.
#include "ui/SBPopup.h"

#include <functional>

class HexaPopup : public SBPopup {
public:
    static constexpr float OPEN_TIME = 0.2f;
    static constexpr uint8_t DIM_OPACITY = 204;
    static constexpr eng::Size BAR_SIZE{720, 100};

    bool init() override;
    void onEnter() override;

    // Called once the frame has opened; subclasses call this first, then build widgets.
    virtual void drawUI();
    // Called once the frame has shrunk; removes the popup.
    virtual void closePopup();
    virtual void showAnimation(eng::Size openSize);
    virtual void closeAnimation();

    // The open size and the frame's centre; set before the popup enters.
    void setPopupSize(eng::Size s) { size = s; }
    eng::Size getPopupSize() const { return size; }
    // Moves the frame (made at set-up) and a resting title along.
    void setCenter(eng::Vec2 c);
    eng::Vec2 getCenter() const { return centre; }

    eng::Node* getDim() const { return dim; }
    eng::Node* getFrame() const { return frame; }
    eng::Node* getTitle() const { return title; }
    eng::Node* getContent() const { return content; }
    // Adds a title picture (drawing order 5) resting on the closed bar.
    void setTitle(eng::Node* t);
    // Another panel picture with the same stretchable strip; kept when absent.
    // At night its "_night" picture is taken when there is one.
    void setFramePicture(const std::string& file);

    // The night theme: a dark panel and light ink. The start-up names where
    // the answer comes from (the saved background); without it popups are day.
    static void setNightTest(std::function<bool()> test);
    static bool nightNow();
    // Whether this popup was built at night (fixed for its life).
    bool isNight() const { return night; }
    // Ink for words on the panel: dark by day, light at night.
    eng::Color4B inkColour() const;
    // `file`'s "_night" picture when this popup is at night and one exists.
    std::string themed(const std::string& file) const;

protected:
    HexaPopup() = default;
    eng::Vec2 titleRestPosition() const { return {360, centre.y + 20}; }

    eng::Node* dim = nullptr;
    eng::Node* frame = nullptr;
    eng::Node* title = nullptr;
    eng::Node* content = nullptr;
    eng::Size size{720, 500};
    eng::Vec2 centre{360, 640};
    bool night = false;
};
