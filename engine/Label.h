#pragma once
// Text in the system font: laid out once per change (itemisation, font
// fallback and shaping come from the text-layout library) and drawn as a texture.
#include "engine/Sprite.h"

namespace eng {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

class Label : public Node {
public:
    // fontSize in design points; a zero `box` means a single unwrapped line.
    static Label* create(const std::string& text, float fontSize, Size box = {},
                         HAlign h = HAlign::Center, VAlign v = VAlign::Center);
    ~Label() override;
    bool initLabel(const std::string& text, float fontSize, Size box, HAlign h, VAlign v);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontSize(float s);
    float getFontSize() const { return fontSize_; }
    void setBox(Size box);
    void setAlignment(HAlign h, VAlign v);
    // The label's own text colour (node colour still tints on top).
    void setTextColor(Color4B c);
    Color4B getTextColor() const { return textColor_; }
    void setBold(bool b);
    // Font family list, e.g. "Noto Sans, DejaVu Sans"; empty = the system font.
    // A font file name ("fonts/arial.ttf") means that file's face, with the
    // system font behind it for characters the face lacks.
    void setFontFamily(const std::string& families);

    void draw(RenderContext& ctx, const Affine& world, float opacity, Color3B color) override;
    // Every setter lays the text out at once, so the content size is valid
    // right after it; the texture is drawn on first use. This forces both.
    void layout();
    // The default family list: Latin, CJK, Devanagari and Thai faces, then
    // whatever fontconfig finds (the repo's fonts/ included).
    static const char* defaultFontFamilies();
    // The laid-out text's extent (its line boxes), which may pass the box.
    Size getTextSize() const { return textSize_; }
    // Characters no installed font has (drawn as boxes); 0 when all are covered.
    int missingGlyphs() const;

protected:
    Label();
    void shape();          // lays the text out and sets the content size
    void renderTexture();  // rasterises the laid-out text
    // From the layout's line boxes and ink (pixels, layout coordinates): the
    // text and content sizes, the part of the layout the texture holds, and
    // where that texture goes. Every text backend ends shape() with it.
    struct Box { int x = 0, y = 0, w = 0, h = 0; };
    Box placeLayout(bool boxed, Box logical, Box ink);
    std::string text_, family_;
    float fontSize_ = 24;
    Size box_;
    HAlign h_ = HAlign::Center;
    VAlign v_ = VAlign::Center;
    Color4B textColor_;
    bool bold_ = false;
    bool dirty_ = true;    // the texture is older than the layout
    RefPtr<Texture> tex_;
    struct Shaped;
    Shaped* shaped_ = nullptr;
    Rect quad_;            // where the texture goes, in content coordinates
    Size textSize_;
};

} // namespace eng
