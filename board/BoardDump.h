#pragma once
// The "board" section of the state dump: the running board scene's rules
// state (null when no board scene runs).
#include <json/json.h>

class GameScene;

// Registers the section once; later calls do nothing.
void registerBoardDump();
// The running board scene, if any.
GameScene* runningGameScene();
Json::Value dumpBoard(const GameScene* scene);
