// Assembling the application's argument list from a split command line: the program name is
// left out, the order kept, and an argument that does not convert keeps its place as "".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "argument_list.h"

namespace {

// Stands in for WideToUtf8: ASCII converts, anything else counts as not convertible.
std::string AsciiOrEmpty(const char16_t* text)
{
    std::string out;
    for (; *text; ++text) {
        if (*text > 0x7F) return {};
        out.push_back(static_cast<char>(*text));
    }
    return out;
}

TEST(ArgumentList, LeavesOutTheProgramNameAndKeepsEveryPlace)
{
    const char16_t* argv[] = {u"Quillora.exe", u"one", u"two words", u"bad\xD800", u"", u"last"};
    EXPECT_EQ(ArgumentsAfterProgramName(6, argv, AsciiOrEmpty),
              (std::vector<std::string>{"one", "two words", "", "", "last"}));
}

TEST(ArgumentList, OnlyTheProgramNameOrNothingGivesAnEmptyList)
{
    const char16_t* argv[] = {u"Quillora.exe"};
    EXPECT_TRUE(ArgumentsAfterProgramName(1, argv, AsciiOrEmpty).empty());
    EXPECT_TRUE(ArgumentsAfterProgramName(0, argv, AsciiOrEmpty).empty());
    EXPECT_TRUE(ArgumentsAfterProgramName<char16_t>(3, nullptr, AsciiOrEmpty).empty());
}

} // namespace
