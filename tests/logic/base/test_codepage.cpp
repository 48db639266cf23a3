/*
 * Runs Utf8ToWindows1252 over a table of inputs and expects exact bytes: a character without a
 * byte in the code page, or a broken sequence, yields a single 0x1A, and any text after it
 * survives.
 */
#include "logic/logic.h"

#include <gtest/gtest.h>

TEST(Codepage, Utf8BecomesWindows1252OrTheSubstituteByte)
{
    struct TCase {
        std::string Utf8;
        std::string Expected;
    };
    const TCase cases[] = {
        { "Hallo, Welt!", "Hallo, Welt!" },
        { "Größe",
            "Gr\xF6\xDF"
            "e" },
        { "5 \xE2\x82\xAC", "5 \x80" }, // euro sign
        { "\xE2\x80\x9Equote\xE2\x80\x9C", "\x84quote\x93" },
        { "\xE4\xB8\xAD", "\x1A" }, // no byte in the code page
        { "\xF0\x9F\x98\x80!", "\x1A!" },
        { "a\xC3", "a\x1A" }, // broken sequence
        { "\xFF?", "\x1A?" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Utf8);
        EXPECT_EQ(Utf8ToWindows1252(c.Utf8), c.Expected);
    }
}
