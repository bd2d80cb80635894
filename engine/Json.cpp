/*
 * Wraps JsonCpp's reader so that every parse failure, whether returned or thrown as a standard
 * exception, comes back as false with a message.
 */
#include "engine/Json.h"

#include <exception>
#include <memory>

namespace eng {

bool parseJson(std::string_view text, Json::Value& out, std::string* error, bool strict)
{
    Json::CharReaderBuilder builder;
    if (strict) Json::CharReaderBuilder::strictMode(&builder.settings_);
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    bool ok = false;
    try {
        ok = reader->parse(text.data(), text.data() + text.size(), &out, &errors);
    } catch (const std::exception& e) {   // nesting deeper than the reader's stack limit
        errors = e.what();
        ok = false;
    }
    // A failed parse may have filled part of `out`; resetting it leaves a null value.
    if (!ok) out = Json::Value();
    if (error) *error = errors;
    return ok;
}

} // namespace eng
