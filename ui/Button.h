#pragma once
// A node with a normal look and an optional pressed look. The owning layer
// routes touches to it (SBLayer, SBPopup); a press that ends on the button
// calls its callback, which in turn calls the owner's callback_btn with a tag.
#include "engine/Node.h"

#include <functional>
#include <string>

// Button tags. Each screen names the ones it uses; 1 is also what the device
// back key delivers, with no button.
enum TAG_BTN : int {
    TAG_NONE = 0,
    TAG_BACK = 1,
    TAG_PAUSE = 1,
    TAG_ITEM_MINUS = 45,
    TAG_ITEM_PLUS = 46,
    TAG_ITEM_CANCEL = 47,
};

class Button : public eng::Node {
public:
    using Callback = std::function<void(Button*)>;

    // Without a normal look there is no button (nullptr).
    static Button* create(const std::string& normalFile, Callback callback);
    static Button* create(const std::string& normalFile, const std::string& clickFile, Callback callback);
    static Button* create(eng::Node* normal, Callback callback);
    static Button* create(eng::Node* normal, eng::Node* click, Callback callback);

    bool initWithFile(const std::string& normalFile, const std::string& clickFile, Callback callback);
    bool initWithNode(eng::Node* normal, eng::Node* click, Callback callback);

    void setButton(const std::string& normalFile, const std::string& clickFile);
    void setSprite(const std::string& normalFile, const std::string& clickFile) { setButton(normalFile, clickFile); }
    void setButton(eng::Node* normal, eng::Node* click);
    void setCallback(Callback callback) { callback_ = std::move(callback); }

    // Pressed or normal look. Without a pressed look the normal node and its
    // direct children dim by opacity, steered by their tags (see .cpp).
    void setClick(bool pressed);
    void setButtonAction(eng::Action* normalAction, eng::Action* clickAction);
    // Exchanges the two looks (a toggle button).
    void swapButton();

    // The normal look's box in world coordinates.
    eng::Rect getRect() const;
    eng::Node* getNormal() const { return normal_; }
    eng::Node* getClick() const { return click_; }

    // Fires the stored callback, but only for a button that is actually shown.
    void callback();
    // True only when the button and every ancestor are visible.
    bool isVisible() const override;

protected:
    Button() = default;

private:
    eng::Node* normal_ = nullptr;   // children of the button
    eng::Node* click_ = nullptr;
    Callback callback_;
};
