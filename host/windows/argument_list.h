// Building the application's argument list from a split command line: every argument after the
// program name, in order, each converted to UTF-8. An argument that cannot be converted keeps its
// place as an empty string, so the positions the application sees always match the command line.
//
// The conversion is passed in (WideToUtf8 on Windows), which keeps this part free of Windows calls
// and lets it be built and tested on every platform.
#pragma once

#include <string>
#include <vector>

template <typename Char, typename ToUtf8>
std::vector<std::string> ArgumentsAfterProgramName(int argc, const Char* const* argv, ToUtf8&& toUtf8)
{
    std::vector<std::string> arguments;
    if (!argv) return arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(toUtf8(argv[i]));
    return arguments;
}
