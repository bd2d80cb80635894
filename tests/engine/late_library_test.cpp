// Libraries opened on first use: a missing file or function is a reason, not a crash.
#include "engine/LateLibrary.h"

#include <gtest/gtest.h>


TEST(LateLibrary, TakesFunctionsAndSaysWhatIsMissing)
{
    eng::LateLibrary none("nothing", {"libtess-not-there.so.9", "libtess-not-there.so"});
    int (*f)(int) = reinterpret_cast<int (*)(int)>(1);
    none.take(f, "abs");
    EXPECT_FALSE(none.complete());
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(none.why().rfind("cannot open nothing (", 0), 0u) << none.why();
    EXPECT_NE(none.why().find("libtess-not-there.so.9"), std::string::npos) << none.why();

    // The second name is tried when the first will not load.
    eng::LateLibrary c("the C library", {"libtess-not-there.so.9", "libc.so.6"});
    size_t (*length)(const char*) = nullptr;
    c.take(length, "strlen");
    ASSERT_TRUE(c.complete()) << c.why();
    EXPECT_EQ(length("four"), 4u);
    void (*gone)() = nullptr;
    c.take(gone, "tess_no_such_function");
    c.take(length, "strlen");
    EXPECT_FALSE(c.complete());
    EXPECT_EQ(c.why(), "the C library has no tess_no_such_function");   // the first one missing
}
