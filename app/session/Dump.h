#pragma once
// The state dump that automation scripts write with `dump FILE.json`.
// Modules register named sections; the shell adds frame, time, scene, popups,
// game and missing_resources itself.
#include <json/json.h>

#include <functional>
#include <string>

using DumpSection = std::function<Json::Value()>;

// Registering a name again replaces its section.
void registerDumpSection(const std::string& name, DumpSection fn);
// Every registered section, by name.
Json::Value collectDumpSections();
// The GameManager fields by name.
Json::Value dumpGameManager();
