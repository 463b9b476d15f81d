// WideToUtf8 against the system's conversion: valid UTF-16 becomes its exact UTF-8 bytes, and
// anything holding an unpaired surrogate becomes an empty string, never replacement characters.
#include <gtest/gtest.h>

#include "command_line.h"

namespace {

struct Case {
    const char* what;
    std::wstring text;
    std::string utf8;
};

TEST(WideToUtf8, ConvertsValidTextAndEmptiesInvalidText)
{
    const Case cases[] = {
        {"empty", L"", ""},
        {"ASCII", L"--flag=1", "--flag=1"},
        {"Devanagari", L"\x092C\x093F\x0932", "\xE0\xA4\xAC\xE0\xA4\xBF\xE0\xA4\xB2"},
        {"rupee sign", L"\x20B9 500", "\xE2\x82\xB9 500"},
        {"surrogate pair", L"a\xD83D\xDE00z", "a\xF0\x9F\x98\x80z"},
        {"lone high surrogate", L"ab\xD800", ""},
        {"lone low surrogate", L"\xDC00xy", ""},
        {"reversed pair", L"\xDE00\xD83D", ""},
        {"lone surrogate amid valid text", L"\x20B9\xD800\x20B9", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WideToUtf8(c.text.c_str()), c.utf8) << c.what;
    }
}

TEST(WideToUtf8, AbsentTextGivesEmptyString)
{
    EXPECT_EQ(WideToUtf8(nullptr), "");
}

} // namespace
