// Helpers of the wine tests: the folder of the built programs, a scratch folder per test, steering
// the stub engine through the environment, pumping the message loop with a time limit, starting
// the program with an exact command line, and reading the stub's record.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "stub_control.h"

namespace winetest {

inline std::wstring ProgramFolder()
{
    wchar_t path[MAX_PATH];
    std::wstring folder(path, GetModuleFileNameW(nullptr, path, MAX_PATH));
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

inline std::string Narrow(const std::wstring& wide)
{
    std::string out;
    for (wchar_t c : wide) out.push_back(static_cast<char>(c)); // paths here are ASCII
    return out;
}

// A fresh folder under the temporary folder, removed with its files at the end.
class ScratchFolder {
public:
    ScratchFolder()
    {
        wchar_t base[MAX_PATH];
        GetTempPathW(MAX_PATH, base);
        static int counter = 0;
        _path = std::wstring(base) + L"quillora_wine_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                std::to_wstring(++counter) + L"\\";
        CreateDirectoryW(_path.c_str(), nullptr);
    }
    ~ScratchFolder()
    {
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((_path + L"*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                DeleteFileW((_path + found.cFileName).c_str());
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
        RemoveDirectoryW(_path.c_str());
    }
    std::wstring File(const wchar_t* name) const { return _path + name; }
    std::wstring Path() const { return _path; }

private:
    std::wstring _path;
};

// Sets an environment variable for the scope (and the processes started in it); empty value unsets.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value)
        : _name(name)
    {
        SetEnvironmentVariableA(name, value.empty() ? nullptr : value.c_str());
    }
    ~ScopedEnv() { SetEnvironmentVariableA(_name, nullptr); }

private:
    const char* _name;
};

inline std::vector<std::string> ReadLines(const std::wstring& file)
{
    std::vector<std::string> lines;
    std::ifstream in(Narrow(file), std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

inline bool Contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Position of the first line equal to `line`, or -1.
inline int IndexOf(const std::vector<std::string>& lines, const std::string& line)
{
    const auto it = std::find(lines.begin(), lines.end(), line);
    return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
}

// Runs the message loop of this thread until `done` holds or the time is up.
inline bool PumpUntil(const std::function<bool()>& done, int milliseconds = 5000)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

// Runs every message already queued (and those they post) without waiting for more.
inline void PumpPending()
{
    for (int round = 0; round < 20; ++round) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(5);
    }
}

// Starts a program with exactly this command line (the first argument included) and waits for it;
// the exit code, or nothing when it did not end within the limit (it is killed then).
inline std::optional<DWORD> RunProgram(const std::wstring& program, std::wstring commandLine,
                                       const std::wstring& workingFolder, int milliseconds = 10000)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        workingFolder.c_str(), &startup, &process)) {
        ADD_FAILURE() << "cannot start the program, error " << GetLastError();
        return std::nullopt;
    }
    std::optional<DWORD> exitCode;
    if (WaitForSingleObject(process.hProcess, milliseconds) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        exitCode = code;
    } else {
        TerminateProcess(process.hProcess, 99);
        ADD_FAILURE() << "the program did not end within " << milliseconds << " ms";
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return exitCode;
}

} // namespace winetest
