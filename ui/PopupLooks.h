#pragma once
// How each open popup looks, for the state dump: its theme ("day" or
// "night") and the words it shows now (every visible label, drawing order).
#include <json/json.h>

Json::Value popupLooks();
