#pragma once
// The text-layout context every label shares: pango on cairo and fontconfig,
// with the fonts/ folder of each resource root registered as application fonts.

typedef struct _PangoContext PangoContext;

namespace eng {

// The shared context; rebuilt when the resource roots gained a fonts/ folder
// since the last call. Never null.
PangoContext* fontContext();

} // namespace eng
