// Command-line arguments and their conversion to UTF-8. The arguments are read from the process's
// own command line rather than from wWinMain's parameter, which lacks the program name and the
// system's splitting.
#include "command_line.h"

#include <windows.h>
#include <shellapi.h>

#include <cwchar>

#include "argument_list.h"

std::string WideToUtf8(const wchar_t* text)
{
    if (!text) return {};
    // With length -1 the count includes the terminator; 0 means the query failed (invalid input).
    const int withTerminator = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0,
                                                   nullptr, nullptr);
    const int length = withTerminator - 1;
    if (length <= 0) return {};
    std::string utf8(static_cast<size_t>(length), '\0');
    const int converted = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, static_cast<int>(wcslen(text)),
                                              utf8.data(), length, nullptr, nullptr);
    if (converted == 0) return {};
    return utf8;
}

std::vector<std::string> CollectCommandLineArgs()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv) return {};
    auto arguments = ArgumentsAfterProgramName(argc, argv, WideToUtf8);
    LocalFree(argv);
    return arguments;
}
