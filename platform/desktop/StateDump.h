#pragma once
// Builds the JSON object that `dump FILE.json` writes.
#include <json/json.h>

#include <string>

Json::Value buildStateDump();
// Class name of a live object, without namespaces ("GameScene").
std::string classNameOf(const void* obj, const std::type_info& type);
bool writeStateDump(const std::string& path, std::string& error);
