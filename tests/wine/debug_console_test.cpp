// OpenDebugConsole in a child copy of this test program (it replaces the process's console and
// standard streams, which the test runner must keep): the child drops the console it inherited,
// opens the debug console, writes to standard output and error, and reads back what the console
// shows.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "debug_console.h"
#include "wine_test_support.h"

namespace {

constexpr char kChildSwitch[] = "--debug-console-child";

std::string ConsoleText()
{
    HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (screen == INVALID_HANDLE_VALUE) return "(no console)";
    char text[80 * 4] = {};
    DWORD read = 0;
    ReadConsoleOutputCharacterA(screen, text, sizeof(text), COORD{0, 0}, &read);
    CloseHandle(screen);
    return std::string(text, read);
}

} // namespace

// Runs instead of the tests when this program is started with kChildSwitch and a result file.
int RunDebugConsoleChild(int argc, char** argv)
{
    if (argc < 3 || std::string(argv[1]) != kChildSwitch) return -1;
    FreeConsole();
    OpenDebugConsole();
    std::printf("to standard output\n");
    std::fflush(stdout);
    std::fprintf(stderr, "to standard error\n");
    std::fflush(stderr);
    const std::string shown = ConsoleText();
    FILE* out = std::fopen(argv[2], "wb");
    if (!out) return 3;
    std::fprintf(out, "console=%d\n%s", GetConsoleWindow() != nullptr || shown != "(no console)", shown.c_str());
    std::fclose(out);
    return 0;
}

TEST(DebugConsole, OpensAConsoleAndPointsBothStandardStreamsAtIt)
{
    winetest::ScratchFolder scratch;
    const std::wstring result = scratch.File(L"console.txt");
    const std::wstring record = scratch.File(L"record.txt");
    winetest::ScopedEnv recordTo(QSTUB_RECORD, winetest::Narrow(record));
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --debug-console-child \"" + result + L"\"";
    ASSERT_EQ(winetest::RunProgram(self, commandLine, scratch.Path()), 0u);

    const auto lines = winetest::ReadLines(result);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "console=1");
    std::string shown;
    for (size_t i = 1; i < lines.size(); ++i) shown += lines[i];
    EXPECT_NE(shown.find("to standard output"), std::string::npos) << shown;
    EXPECT_NE(shown.find("to standard error"), std::string::npos) << shown;
    // and the engine was asked to re-bind its own streams
    EXPECT_TRUE(winetest::Contains(winetest::ReadLines(record), "sync-output-streams"));
}
