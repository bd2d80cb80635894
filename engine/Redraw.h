#pragma once
// "Something on screen may have changed since the last drawn frame." Every
// setter that changes what a node shows raises it (only when the value really
// changes, so a screen that polls and re-sets the same text stays idle); the
// display lowers it after drawing. A loop that finds it low, with no action
// or transition running, may skip the draw and the present.
namespace eng {

namespace detail {
inline bool g_redraw = true;   // the first frame is always drawn
}

inline void markRedraw() { detail::g_redraw = true; }
inline bool redrawMarked() { return detail::g_redraw; }
inline void clearRedraw() { detail::g_redraw = false; }

} // namespace eng
