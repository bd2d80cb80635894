// The one JSON entry point for outside text.
#include "engine/Json.h"

#include <gtest/gtest.h>

// Runs parseJson over well-formed, broken and very deeply nested texts in lenient and strict mode,
// and checks the verdict and, for refused texts, that the value is null and a reason is given.
TEST(ParseJson, BrokenAndOverDeepTextsAreRefusedWithoutThrowing)
{
    const struct { std::string text; bool strict, ok; } cases[] = {
        {"{\"a\": [1, 2]}", false, true},
        {"{\"a\": 1} // note", false, true},
        {"{\"a\": 1} // note", true, false},     // strict: no comments
        {"{\"a\": 1} trailing", true, false},
        {"{\"a\": ", false, false},
        {"", false, false},
        {std::string(5000, '['), false, false},   // past the reader's depth limit
        {std::string(5000, '{'), true, false},
    };
    for (auto& c : cases) {
        // Starts out non-null, so a refusal passes only if the parser resets it.
        Json::Value v(123);
        std::string error;
        EXPECT_EQ(eng::parseJson(c.text, v, &error, c.strict), c.ok) << c.text.substr(0, 40);
        if (!c.ok) {
            EXPECT_TRUE(v.isNull());
            EXPECT_FALSE(error.empty());
        }
    }
}
