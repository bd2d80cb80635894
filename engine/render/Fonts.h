#pragma once
// The text-layout context every label shares: pango on cairo and fontconfig,
// with the fonts/ folder of each resource root registered as application fonts.

#include <string>

typedef struct _PangoContext PangoContext;

namespace eng {

// The shared context; rebuilt when the resource roots gained a fonts/ folder
// since the last call. Null only when the text libraries cannot be opened.
PangoContext* fontContext();

// A family list naming a font file ("fonts/arial.ttf") becomes that file's
// family, registered with fontconfig on first use, followed by `fallback`;
// a missing file is noted and gives `fallback` alone. Other lists pass through.
std::string resolveFamilies(const std::string& families, const char* fallback);

} // namespace eng
