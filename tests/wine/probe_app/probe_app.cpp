// The application library that the stub engine runs in the wine tests (data\app.so beside the
// program). Its entry writes out the arguments it receives, byte for byte, and returns.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "quillora_engine.h"
#include "stub_control.h"

extern "C" __declspec(dllexport) int QuilloraAppMain(const QEngineAppContext* context)
{
    char path[4096];
    const DWORD length = GetEnvironmentVariableA(QSTUB_APP_ARGS, path, sizeof(path));
    if (length == 0 || length >= sizeof(path)) return 0;
    FILE* out = std::fopen(path, "wb");
    if (!out) return 2;
    std::fprintf(out, "argc %d\n", context->argc);
    for (int i = 0; i < context->argc; ++i) {
        std::fprintf(out, "arg ");
        for (const char* byte = context->argv[i]; *byte; ++byte) {
            std::fprintf(out, "%02x", static_cast<unsigned char>(*byte));
        }
        std::fprintf(out, "\n");
    }
    std::fclose(out);
    return 0;
}
