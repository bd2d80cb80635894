#pragma once
// Parsing JSON from outside (save records, settings, skeletons, host files).
// JsonCpp reports nesting past its depth limit by throwing; here that is just
// a text that does not parse, like any other broken input.
#include <json/json.h>

#include <string>
#include <string_view>

namespace eng {

// False (with JsonCpp's message in *error) when the text is not JSON.
// `strict` refuses comments, trailing text and duplicate keys.
bool parseJson(std::string_view text, Json::Value& out, std::string* error = nullptr, bool strict = false);

} // namespace eng
