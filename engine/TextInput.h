#pragma once
// A one-line text input box. Tapping the box starts editing: the platform's
// text input is switched on (on a phone its on-screen keyboard appears, through
// the hooks the platform installs), typed text arrives through insertText(),
// and a tap elsewhere, the return key or leaving the scene ends editing. At
// most one box edits at a time.
#include "engine/Event.h"
#include "engine/Node.h"

#include <functional>
#include <string>

namespace eng {

class EditBox;
class Label;

enum class InputMode { Any, Numeric };        // Numeric: digits only
enum class ReturnKey { Default, Done };

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox*) {}
    virtual void editBoxTextChanged(EditBox*, const std::string&) {}
    virtual void editBoxEditingDidEnd(EditBox*) {}
    virtual void editBoxReturn(EditBox*) {}
};

// What the platform does when a box starts and stops editing. The desktop
// switches SDL's text input on and off; an Android host shows and hides its
// soft keyboard (SDL does both through the same calls). `area` is the box in
// design points, so a keyboard can keep it in sight.
struct TextInputHooks {
    std::function<void(InputMode, ReturnKey, Rect area)> show;
    std::function<void()> hide;
};

class EditBox : public Node {
public:
    // A box of `size` design points on a background of `background`.
    static EditBox* create(Size size, Color4B background = {200, 200, 200, 255});
    bool initBox(Size size, Color4B background);
    ~EditBox() override;

    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setPlaceholder(const std::string& text);
    void setInputMode(InputMode m) { mode_ = m; }
    InputMode getInputMode() const { return mode_; }
    void setReturnType(ReturnKey k) { return_ = k; }
    ReturnKey getReturnType() const { return return_; }
    // Characters (not bytes) the box holds at most.
    void setMaxLength(int n) { maxLength_ = n; }
    void setFontSize(float size);
    void setFontColor(Color4B c);
    void setDelegate(EditBoxDelegate* d) { delegate_ = d; }   // not owned

    void beginEditing();
    void endEditing();
    bool isEditing() const { return focused_ == this; }

    // --- what the platform's text input delivers to the editing box -----------
    static EditBox* focused() { return focused_; }
    // Typed or pasted UTF-8 text; what the mode does not accept is dropped.
    void insertText(const std::string& utf8);
    // Removes the last character.
    void deleteBackward();
    // The return key: tells the delegate, then ends editing.
    void pressReturn();

    static void setTextInputHooks(TextInputHooks hooks);

    void onEnter() override;
    void onExit() override;

private:
    EditBox() = default;
    void refresh();
    void setText(const std::string& text, bool notify);
    bool contains(Vec2 world) const;

    static EditBox* focused_;
    std::string text_, placeholder_;
    InputMode mode_ = InputMode::Any;
    ReturnKey return_ = ReturnKey::Default;
    int maxLength_ = 256;
    Color4B fontColor_{0, 0, 0, 255};
    float fontSize_ = 32;
    EditBoxDelegate* delegate_ = nullptr;
    Label* label_ = nullptr;      // child
    Node* caret_ = nullptr;       // child, shown while editing
    RefPtr<TouchListener> outside_;   // ends editing on a touch elsewhere
};

} // namespace eng
