#pragma once
// The "menus" section of the state dump.
#include <json/json.h>

Json::Value dumpMenus();
void registerMenuDumps();
