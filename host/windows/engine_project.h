// What the host tells the UI engine to run: the engine's assets, its ICU data and the application
// library, all inside one folder beside the program, plus the arguments for the application's
// entry. The paths stay relative to the program's folder; the engine resolves them from there.
#pragma once

#include <string>
#include <vector>

struct EngineProject {
    std::wstring assetsPath;
    std::wstring icuDataPath;
    std::wstring appLibraryPath;
    std::string entrypoint; // empty: the library's default entry
    std::vector<std::string> entrypointArguments; // UTF-8
};

inline EngineProject MakeEngineProject(const std::wstring& dataFolder)
{
    EngineProject project;
    project.assetsPath = dataFolder + L"\\engine_assets";
    project.icuDataPath = dataFolder + L"\\icudtl.dat";
    project.appLibraryPath = dataFolder + L"\\app.so";
    return project;
}
