#pragma once
// Where the menus lead outside their own folder: the board, the promotion page
// and the map editor. Each answers false when that screen is not available.
namespace menunav {
// A new board scene for the session's mode, sliding in from the right.
void toBoard();
// The promotion page when its data is ready (slides in from the left).
bool toMoreGames();
// The map editor, with no transition.
bool toMapEditor();
} // namespace menunav
