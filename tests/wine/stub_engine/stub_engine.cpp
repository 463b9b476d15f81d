// A stand-in for the UI engine on Windows, used to run the Windows program and its main window
// under wine. It implements the engine's C interface with a plain child window, loads the
// application library and runs its entry with the project's arguments, and appends every request
// it gets to a record file (stub_control.h), so tests can check what the host asked and in what
// order.
//
// Like the real engine it works through the message loop: creation posts "run the entry" to the
// view, a forced redraw posts "render a frame", and a frame runs the one-shot next-frame callbacks.
#include "quillora_engine.h"

#include <windows.h>
#include <shellscalingapi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "stub_control.h"

namespace {

// Posted to the view window so the application entry runs from the message loop, after
// QEngineViewControllerCreate has returned.
constexpr UINT kRunEntry = WM_APP + 1;
// Posted by a forced redraw; the frame runs when the loop dispatches it, not inside the redraw
// call.
constexpr UINT kRenderFrame = WM_APP + 2;
constexpr wchar_t kViewClass[] = L"QuilloraStubEngineView";

// A variable that is unset gives 0 and so an empty string. A value of 4096 characters or more
// makes the API return the needed size, which is also treated as unset.
std::string Env(const char* name)
{
    char buffer[4096];
    const DWORD length = GetEnvironmentVariableA(name, buffer, sizeof(buffer));
    return (length > 0 && length < sizeof(buffer)) ? std::string(buffer, length) : std::string();
}

// The file is opened and closed for every line, so each event is on disk before the next step,
// even if the process is killed later. Binary append keeps "\n" line ends, which the tests' binary
// getline reads without a trailing '\r'.
void Record(const std::string& line)
{
    const std::string path = Env(QSTUB_RECORD);
    if (path.empty()) return;
    if (FILE* file = std::fopen(path.c_str(), "ab")) {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

// Notes when a top-level window of this thread is created and when it is first shown.
LRESULT CALLBACK WatchTopLevelWindows(int code, WPARAM wparam, LPARAM lparam)
{
    if (code == HC_ACTION) {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lparam);
        // A window without WS_CHILD counts as top-level, so the view window itself never produces
        // these lines.
        const bool topLevel = !(GetWindowLongW(call->hwnd, GWL_STYLE) & WS_CHILD);
        if (topLevel && call->message == WM_CREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(call->lParam);
            // The visibility recorded is the style requested at creation, before any ShowWindow
            // call.
            Record(std::string("window-created visible=") + ((create->style & WS_VISIBLE) ? "1" : "0"));
        } else if (topLevel && call->message == WM_SHOWWINDOW && call->wParam) {
            // A nonzero wParam means the window is being shown rather than hidden.
            Record("shown");
        }
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

// Installs the hook once, for the calling thread only. If installation fails, the flag stays false
// and the next call tries again. Windows created before the first DPI query are not seen.
void WatchWindowsOnce()
{
    static bool watching = false;
    if (watching) return;
    watching = SetWindowsHookExW(WH_CALLWNDPROC, WatchTopLevelWindows, nullptr, GetCurrentThreadId()) != nullptr;
}

std::wstring Utf8ToWide(const char* text)
{
    if (!text || !*text) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    // The length includes the NUL, so the string is one shorter. For example, "app.dll" gives 8
    // and a 7-character result.
    std::wstring wide(static_cast<size_t>(length > 0 ? length - 1 : 0), L'\0');
    if (length > 1) MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
    return wide;
}

// Relative project paths are taken from the program's folder, as the engine does.
std::wstring FromProgramFolder(const std::wstring& path)
{
    // Only a drive path ("C:...") or a UNC path ("\\\\...") is kept as given. Anything else,
    // including "\\x", is joined to the module's folder. For example, "app.dll" with
    // C:\q\Quillora.exe gives C:\q\app.dll.
    if (path.size() > 1 && (path[1] == L':' || (path[0] == L'\\' && path[1] == L'\\'))) return path;
    wchar_t program[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
    // GetModuleFileNameW with no module names the process executable, so inside the test program
    // the folder is the test program's folder.
    std::wstring folder(program, length);
    folder.resize(folder.find_last_of(L"\\/") + 1);
    return folder + path;
}

// The window the host put the view into: its class, whether the class has an icon, and its title.
void RecordTopLevelWindow(HWND window)
{
    wchar_t className[256] = L"";
    wchar_t title[256] = L"";
    GetClassNameW(window, className, 256);
    GetWindowTextW(window, title, 256);
    std::string line = "top-level class=";
    // Each UTF-16 unit is cut to its low byte, so only ASCII class names and titles are recorded
    // as written.
    for (const wchar_t* c = className; *c; ++c) line.push_back(static_cast<char>(*c));
    // Reports whether the window's class has a large icon set; the window's own icon is not
    // checked.
    line += GetClassLongPtrW(window, GCLP_HICON) ? " icon=1" : " icon=0";
    line += " title=";
    for (const wchar_t* c = title; *c; ++c) line.push_back(static_cast<char>(*c));
    Record(line);
}

} // namespace

struct QEnginePluginRegistrar_ {
    std::string name;
};

struct QEngine_ {
    std::vector<std::unique_ptr<QEnginePluginRegistrar_>> registrars;
    std::vector<std::pair<QEngineNextFrameCallback, void*>> nextFrame;
};

struct QEngineView_ {
    HWND window = nullptr;
};

// Holds the engine and view by value, so the pointers handed out by the getters stay valid until
// QEngineViewControllerDestroy deletes the controller.
struct QEngineViewController_ {
    QEngine_ engine;
    QEngineView_ view;
    HMODULE app = nullptr;
    QEngineAppEntry entry = nullptr;
    std::vector<std::string> args;
    // Frames are ignored until this is set, so a redraw forced before the entry has started
    // records nothing.
    bool entryRan = false;
    bool noEngine = false;
    bool noView = false;

    void RunEntry()
    {
        // The argv pointers point into args and stay valid only for the duration of the entry
        // call.
        std::vector<const char*> argv;
        for (const auto& a : args) argv.push_back(a.c_str());
        QEngineAppContext context{static_cast<int>(argv.size()), argv.data(), &engine, view.window, ""};
        // Set before the call, so frames dispatched while the entry itself pumps messages already
        // render.
        entryRan = true;
        Record("entry " + std::to_string(entry(&context)));
    }

    void RenderFrame()
    {
        if (!entryRan) return;
        Record("frame");
        // The top-level line is written only when callbacks are pending, and before they run.
        if (!engine.nextFrame.empty()) RecordTopLevelWindow(GetAncestor(view.window, GA_ROOT));
        // The list is moved out first, so callbacks that register new callbacks land in the next
        // frame instead of this loop. The clear leaves the member in a known empty state after the
        // move.
        auto callbacks = std::move(engine.nextFrame);
        engine.nextFrame.clear();
        for (auto& [callback, userData] : callbacks) callback(userData);
        // The close is posted, not sent, so the window closes after this frame's message returns.
        // It happens only after a frame that actually ran callbacks.
        if (!callbacks.empty() && Env(QSTUB_CLOSE_AFTER_FRAME) == "1") {
            PostMessageW(GetAncestor(view.window, GA_ROOT), WM_CLOSE, 0, 0);
        }
    }
};

namespace {

LRESULT CALLBACK ViewProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // The user data is null until QEngineViewControllerCreate sets it and again after Destroy
    // clears it, so messages arriving then go to DefWindowProcW.
    auto* controller = reinterpret_cast<QEngineViewController_*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (controller && message == kRunEntry) {
        controller->RunEntry();
        return 0;
    }
    if (controller && message == kRenderFrame) {
        controller->RenderFrame();
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

HWND CreateViewWindow(int width, int height)
{
    static bool registered = false;
    HINSTANCE module = nullptr;
    // The module is looked up from this function's address, so the class belongs to the stub
    // library rather than to the executable.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ViewProcedure), &module);
    if (!registered) {
        WNDCLASSW viewClass{};
        viewClass.lpfnWndProc = ViewProcedure;
        viewClass.hInstance = module;
        viewClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        viewClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        viewClass.lpszClassName = kViewClass;
        registered = RegisterClassW(&viewClass) != 0;
    }
    // A child without a parent yet: it waits under the message-only parent until the host adopts it.
    return CreateWindowExW(0, kViewClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height, HWND_MESSAGE,
                           nullptr, module, nullptr);
}

} // namespace

extern "C" {

QEngineViewControllerRef QEngineViewControllerCreate(int width, int height, const QEngineProject* project)
{
    // Recorded first, so a null project leaves only the "create" line.
    Record("create " + std::to_string(width) + " " + std::to_string(height));
    if (!project) return nullptr;
    Record(std::string("project assets=") + (project->assets_path ? project->assets_path : "(null)") +
           " icu=" + (project->icu_data_path ? project->icu_data_path : "(null)") +
           " app=" + (project->app_library_path ? project->app_library_path : "(null)") +
           " entry=" + (project->entrypoint ? project->entrypoint : "(null)") +
           " argc=" + std::to_string(project->entrypoint_argc));

    const std::string fail = Env(QSTUB_FAIL);
    auto controller = std::make_unique<QEngineViewController_>();
    // Under "controller", the library is never loaded, so the entry stays null. A missing library
    // or entry symbol takes the same failure path.
    if (fail != "controller") {
        controller->app = LoadLibraryW(FromProgramFolder(Utf8ToWide(project->app_library_path)).c_str());
        if (controller->app) {
            controller->entry = reinterpret_cast<QEngineAppEntry>(
                reinterpret_cast<void*>(GetProcAddress(controller->app, QENGINE_APP_ENTRY_SYMBOL)));
        }
    }
    if (!controller->entry) {
        Record("failed controller");
        std::fprintf(stderr, "Failed to create view controller.\n");
        return nullptr;
    }
    // The arguments are copied, so the caller's project may go away after this returns.
    for (int i = 0; i < project->entrypoint_argc; ++i) controller->args.emplace_back(project->entrypoint_argv[i]);
    // The "engine" and "view" modes still create the controller; they only fail the getter calls
    // later.
    controller->noEngine = fail == "engine";
    controller->noView = fail == "view";
    controller->view.window = CreateViewWindow(width, height);
    // The controller pointer is stored before the post, so the entry message always finds it. The
    // entry runs at the first dispatch after this function returns.
    SetWindowLongPtrW(controller->view.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(controller.get()));
    PostMessageW(controller->view.window, kRunEntry, 0, 0);
    return controller.release();
}

void QEngineViewControllerDestroy(QEngineViewControllerRef controller)
{
    if (!controller) return;
    Record("destroy");
    // Clearing the pointer first means any message the window handles while being destroyed no
    // longer reaches the controller that is about to be deleted.
    SetWindowLongPtrW(controller->view.window, GWLP_USERDATA, 0);
    DestroyWindow(controller->view.window);
    delete controller; // the application library stays loaded, as with the real engine
}

QEngineRef QEngineViewControllerGetEngine(QEngineViewControllerRef controller)
{
    // The failure is recorded on every call, not just the first.
    if (controller && controller->noEngine) Record("failed engine");
    return (controller && !controller->noEngine) ? &controller->engine : nullptr;
}

QEngineViewRef QEngineViewControllerGetView(QEngineViewControllerRef controller)
{
    if (controller && controller->noView) Record("failed view");
    return (controller && !controller->noView) ? &controller->view : nullptr;
}

void QEngineViewControllerForceRedraw(QEngineViewControllerRef controller)
{
    // Recorded even for a null controller, in which case no frame is posted.
    Record("force-redraw");
    if (controller) PostMessageW(controller->view.window, kRenderFrame, 0, 0);
}

void* QEngineViewGetNativeWindow(QEngineViewRef view)
{
    return view ? view->window : nullptr;
}

bool QEngineViewControllerHandleTopLevelWindowProc(QEngineViewControllerRef, void*, unsigned int message, uintptr_t,
                                                   intptr_t, intptr_t* result)
{
    // The variable is read on each call, so a test can change it between messages. Unset or
    // lacking '=' consumes nothing.
    const std::string consume = Env(QSTUB_CONSUME);
    const auto equals = consume.find('=');
    // With "16=7", strtoul reads 16 and stops at '=', and strtoll then reads 7. So message 16
    // returns true with result 7, and every other message returns false.
    if (equals == std::string::npos || std::strtoul(consume.c_str(), nullptr, 10) != message) return false;
    *result = static_cast<intptr_t>(std::strtoll(consume.c_str() + equals + 1, nullptr, 10));
    Record("consume " + std::to_string(message) + " " + std::to_string(*result));
    return true;
}

void QEngineSyncOutputStreams(void)
{
    Record("sync-output-streams");
}

void QEngineReloadSystemFonts(QEngineRef)
{
    Record("reload-fonts");
}

void QEngineSetNextFrameCallback(QEngineRef engine, QEngineNextFrameCallback callback, void* userData)
{
    Record("next-frame-callback");
    // The request is recorded even when nothing is stored. A stored callback runs once, on the
    // next rendered frame.
    if (engine && callback) engine->nextFrame.emplace_back(callback, userData);
}

unsigned int QEngineGetDpiForMonitor(void* monitor)
{
    // The first DPI query is where top-level window watching starts.
    WatchWindowsOnce();
    unsigned dpi = 96;
    const std::string forced = Env(QSTUB_DPI);
    UINT x = 0, y = 0;
    if (!forced.empty()) {
        // A forced value that is not a number parses to 0. If GetDpiForMonitor fails, the default
        // stays 96. Only the vertical DPI is used.
        dpi = static_cast<unsigned>(std::strtoul(forced.c_str(), nullptr, 10));
    } else if (SUCCEEDED(GetDpiForMonitor(static_cast<HMONITOR>(monitor), MDT_EFFECTIVE_DPI, &x, &y))) {
        dpi = y;
    }
    Record("dpi " + std::to_string(dpi));
    return dpi;
}

QEnginePluginRegistrarRef QEngineGetPluginRegistrar(QEngineRef engine, const char* pluginName)
{
    if (!engine || !pluginName) return nullptr;
    // Every request is recorded, repeats included.
    Record(std::string("registrar ") + pluginName);
    for (auto& r : engine->registrars) {
        if (r->name == pluginName) return r.get();
    }
    // Each registrar is held through a unique_ptr, so the returned pointers stay valid as the
    // vector grows. A repeated name returns the existing registrar.
    engine->registrars.push_back(std::make_unique<QEnginePluginRegistrar_>(QEnginePluginRegistrar_{pluginName}));
    return engine->registrars.back().get();
}

// Services are dropped, which is why every QEngineLookupService call finds nothing.
void QEnginePluginRegistrarPublishService(QEnginePluginRegistrarRef, const char*, void*, QEngineServiceRelease) {}

void* QEngineLookupService(QEngineRef, const char*)
{
    return nullptr;
}

int QEngineGetPluginCount(QEngineRef engine)
{
    return engine ? static_cast<int>(engine->registrars.size()) : 0;
}

const char* QEngineGetPluginName(QEngineRef engine, int index)
{
    // Indexes follow the order in which plugin names were first requested.
    if (!engine || index < 0 || index >= static_cast<int>(engine->registrars.size())) return nullptr;
    return engine->registrars[index]->name.c_str();
}

} // extern "C"
