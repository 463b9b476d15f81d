// Quillora.exe as a whole program on the stub engine: the command line reaches the application as
// UTF-8 arguments, the window opens hidden and is shown on the first frame, closing it ends the
// program with 0, and an engine that cannot be made ends it with 1 before anything is shown.
#include <windows.h>

#include <gtest/gtest.h>

#include "wine_test_support.h"

namespace {

using winetest::Contains;
using winetest::IndexOf;
using winetest::ScopedEnv;

std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : bytes) {
        hex.push_back(digits[byte >> 4]);
        hex.push_back(digits[byte & 15]);
    }
    return hex;
}

class Program : public ::testing::Test {
protected:
    winetest::ScratchFolder scratch;
    std::wstring recordFile = scratch.File(L"record.txt");
    std::wstring argsFile = scratch.File(L"args.txt");
    ScopedEnv recordTo{QSTUB_RECORD, winetest::Narrow(recordFile)};
    ScopedEnv argsTo{QSTUB_APP_ARGS, winetest::Narrow(argsFile)};

    // Starts the program with `arguments` after its name, from another folder than its own, so
    // that its data folder must be found beside the program.
    std::optional<DWORD> Run(const std::wstring& arguments)
    {
        const std::wstring program = winetest::ProgramFolder() + L"Quillora.exe";
        std::wstring commandLine = L"\"" + program + L"\"";
        if (!arguments.empty()) commandLine += L" " + arguments;
        return winetest::RunProgram(program, commandLine, scratch.Path());
    }

    std::vector<std::string> Record() const { return winetest::ReadLines(recordFile); }
    std::vector<std::string> ApplicationArguments() const { return winetest::ReadLines(argsFile); }
};

TEST_F(Program, PassesTheArgumentsAfterTheProgramNameAsUtf8)
{
    ScopedEnv close(QSTUB_CLOSE_AFTER_FRAME, "1");
    const struct {
        const char* what;
        std::wstring commandLine;
        std::vector<std::string> arguments;
    } cases[] = {
        {"none", L"", {}},
        {"plain and quoted", L"one \"two words\" three", {"one", "two words", "three"}},
        {"non-Latin", L"\x092C\x093F\x0932 \x20B9\x0035 a\xD83D\xDE00", {"\xE0\xA4\xAC\xE0\xA4\xBF\xE0\xA4\xB2",
                                                                          "\xE2\x82\xB9\x35", "a\xF0\x9F\x98\x80"}},
        {"unpaired surrogate", L"first \xD800x last", {"first", "", "last"}},
        {"empty quoted", L"\"\" after", {"", "after"}},
    };
    for (const auto& c : cases) {
        DeleteFileW(argsFile.c_str());
        EXPECT_EQ(Run(c.commandLine), 0u) << c.what;
        std::vector<std::string> expected{"argc " + std::to_string(c.arguments.size())};
        for (const auto& argument : c.arguments) expected.push_back("arg " + Hex(argument));
        EXPECT_EQ(ApplicationArguments(), expected) << c.what;
    }
}

TEST_F(Program, StartsTheEngineOnTheDataFolderAndClosesWithZero)
{
    ScopedEnv close(QSTUB_CLOSE_AFTER_FRAME, "1");
    ASSERT_EQ(Run(L"x"), 0u);
    const auto record = Record();
    EXPECT_TRUE(Contains(record, "project assets=data\\engine_assets icu=data\\icudtl.dat app=data\\app.so entry= argc=1"));
    EXPECT_TRUE(Contains(record, "window-created visible=0"));
    EXPECT_TRUE(Contains(record, "top-level class=ENGINE_RUNNER_WIN32_WINDOW icon=1 title=Quillora"));
    std::vector<std::string> registrars;
    for (const auto& line : record) {
        if (line.rfind("registrar ", 0) == 0) registrars.push_back(line.substr(10));
    }
    EXPECT_EQ(registrars, (std::vector<std::string>{"cloud_documents", "file_selector", "cloud_account", "cloud_app",
                                                    "cloud_files", "secure_store", "biometric", "printing", "share",
                                                    "url_launcher"}));
    ASSERT_NE(IndexOf(record, "shown"), -1);
    EXPECT_LT(IndexOf(record, "frame"), IndexOf(record, "shown"));
    // the engine stops when the window is destroyed, after it was shown
    EXPECT_LT(IndexOf(record, "shown"), IndexOf(record, "destroy"));
}

TEST_F(Program, EngineThatCannotBeMadeEndsWithOneAndShowsNothing)
{
    for (const char* failure : {"controller", "view"}) {
        ScopedEnv fail(QSTUB_FAIL, failure);
        DeleteFileW(recordFile.c_str());
        EXPECT_EQ(Run(L""), 1u) << failure;
        const auto record = Record();
        EXPECT_TRUE(Contains(record, std::string("failed ") + failure)) << failure;
        EXPECT_TRUE(Contains(record, "window-created visible=0")) << failure;
        EXPECT_FALSE(Contains(record, "shown")) << failure;
        EXPECT_FALSE(Contains(record, "entry 0")) << failure;
    }
}

TEST_F(Program, MissingApplicationLibraryEndsWithOne)
{
    // a copy of the program and the engine without a data folder
    const std::wstring folder = winetest::ProgramFolder();
    const std::wstring program = scratch.File(L"Quillora.exe");
    ASSERT_TRUE(CopyFileW((folder + L"Quillora.exe").c_str(), program.c_str(), FALSE));
    ASSERT_TRUE(CopyFileW((folder + L"quillora_engine.dll").c_str(), scratch.File(L"quillora_engine.dll").c_str(), FALSE));
    EXPECT_EQ(winetest::RunProgram(program, L"\"" + program + L"\"", scratch.Path()), 1u);
    EXPECT_TRUE(Contains(Record(), "failed controller"));
    EXPECT_FALSE(Contains(Record(), "shown"));
}

} // namespace
