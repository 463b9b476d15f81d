// The main window inside this process, on the stub engine: hidden until the first frame, scaled to
// the monitor's DPI, keeping the engine's view filling and focused, offering messages to the
// engine first, following the app theme in the title bar, and unregistering its class when the
// last window object is gone.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "engine_window.h"
#include "wine_test_support.h"

namespace {

using winetest::Contains;
using winetest::IndexOf;
using winetest::PumpPending;
using winetest::PumpUntil;
using winetest::ScopedEnv;

// These are the same 96-DPI origin and size that the geometry unit test scales, so the expected
// rectangles below follow ScaleWindowRequest.
constexpr InitialOrigin kOrigin{10, 10};
constexpr InitialSize kSize{1280, 720};

// Members initialise in declaration order. The scratch folder must exist before recordFile names a
// file in it, and recordFile before recordTo points QSTUB_RECORD at it. The stub engine appends
// one line per call to that file, and the tests compare the lines and their order.
class MainWindow : public ::testing::Test {
protected:
    winetest::ScratchFolder scratch;
    std::wstring recordFile = scratch.File(L"record.txt");
    ScopedEnv recordTo{QSTUB_RECORD, winetest::Narrow(recordFile)};

    // The file is reread on each call, so the result holds every line logged so far.
    std::vector<std::string> Record() const { return winetest::ReadLines(recordFile); }

    // The program's own project: the stub finds data\app.so beside this test program.
    static std::unique_ptr<EngineWindow> OpenWindow()
    {
        auto window = std::make_unique<EngineWindow>(MakeEngineProject(L"data"));
        EXPECT_TRUE(window->Open(L"Quillora", kOrigin, kSize));
        return window;
    }

    static std::unique_ptr<EngineWindow> OpenShownWindow()
    {
        auto window = OpenWindow();
        // Open returns before the first frame, and the window is shown only after it. The pump
        // therefore waits for visibility. EXPECT rather than ASSERT lets the window still be
        // returned and destroyed.
        EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(window->WindowHandle()) != FALSE; }))
            << "the window was not shown";
        return window;
    }

    // Reports whether the window class is still registered under this module.
    static bool ClassRegistered()
    {
        WNDCLASSEXW info{};
        info.cbSize = sizeof(info);
        return GetClassInfoExW(GetModuleHandleW(nullptr), kWindowClassName, &info) != FALSE;
    }
};

// GetWindowRect gives screen coordinates. Mapping its two corners as two POINTs into the parent
// turns them into parent client coordinates, which can be compared with InnerBounds.
RECT ContentInParent(HWND content)
{
    RECT rect{};
    GetWindowRect(content, &rect);
    MapWindowPoints(nullptr, GetParent(content), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The view must be a child of the main window and match all four edges of its client area.
void ExpectFillsClientArea(const EngineWindow& window)
{
    const RECT client = window.InnerBounds();
    const RECT content = ContentInParent(window.ContentHandle());
    EXPECT_EQ(GetParent(window.ContentHandle()), window.WindowHandle());
    EXPECT_EQ(content.left, client.left);
    EXPECT_EQ(content.top, client.top);
    EXPECT_EQ(content.right, client.right);
    EXPECT_EQ(content.bottom, client.bottom);
}

TEST_F(MainWindow, OpensHiddenWithPluginsAndShowsOnlyAfterTheFirstFrame)
{
    auto window = OpenWindow();
    HWND handle = window->WindowHandle();
    ASSERT_NE(handle, nullptr);
    EXPECT_FALSE(IsWindowVisible(handle));
    // No frame has been logged yet, because Open returns before the engine draws.
    EXPECT_FALSE(Contains(Record(), "frame"));
    ExpectFillsClientArea(*window);

    // the plug-ins were registered before the application's entry could run
    std::vector<std::string> registrars;
    for (const auto& line : Record()) {
        // rfind at position 0 is a prefix test, and substr(10) drops the 10 characters of
        // "registrar ".
        if (line.rfind("registrar ", 0) == 0) registrars.push_back(line.substr(10));
    }
    EXPECT_EQ(registrars, (std::vector<std::string>{"cloud_documents", "file_selector", "cloud_account", "cloud_app",
                                                    "cloud_files", "secure_store", "biometric", "printing", "share",
                                                    "url_launcher"}));

    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(handle) != FALSE; }));
    const auto record = Record();
    EXPECT_TRUE(Contains(record, "window-created visible=0"));
    ASSERT_NE(IndexOf(record, "frame"), -1);
    // The next-frame callback is registered before the redraw is forced, so the frame that redraw
    // produces cannot be missed.
    EXPECT_LT(IndexOf(record, "next-frame-callback"), IndexOf(record, "force-redraw"));
    // The application entry returned 0 before the first frame.
    EXPECT_LT(IndexOf(record, "entry 0"), IndexOf(record, "frame"));
    EXPECT_LT(IndexOf(record, "frame"), IndexOf(record, "shown"));
}

TEST_F(MainWindow, ScalesTheRequestToTheMonitorsDpi)
{
    const struct {
        const char* dpi;
        RECT expected; // left, top, right, bottom
    } cases[] = {
        {"96", {10, 10, 10 + 1280, 10 + 720}},
        {"120", {12, 12, 12 + 1600, 12 + 900}},
        {"144", {15, 15, 15 + 1920, 15 + 1080}},
        {"168", {17, 17, 17 + 2240, 17 + 1260}}, // 17.5 truncated
    };
    for (const auto& c : cases) {
        // QSTUB_DPI sets the DPI the stub reports for the monitor. At 168 DPI, 10 × 1.75 = 17.5 is
        // truncated to 17.
        ScopedEnv dpi(QSTUB_DPI, c.dpi);
        auto window = OpenWindow();
        RECT rect{};
        GetWindowRect(window->WindowHandle(), &rect);
        EXPECT_EQ(rect.left, c.expected.left) << c.dpi;
        EXPECT_EQ(rect.top, c.expected.top) << c.dpi;
        EXPECT_EQ(rect.right, c.expected.right) << c.dpi;
        EXPECT_EQ(rect.bottom, c.expected.bottom) << c.dpi;
        // the engine's view was made for the client area of that window
        const RECT client = window->InnerBounds();
        // The record's create line carries the view size, which must equal the client rectangle's
        // right and bottom.
        EXPECT_TRUE(Contains(Record(), "create " + std::to_string(client.right) + " " + std::to_string(client.bottom)))
            << c.dpi;
    }
}

TEST_F(MainWindow, KeepsTheViewFillingTheClientAreaAndFocusedOnActivation)
{
    auto window = OpenShownWindow();
    // Only the outer size changes; SWP_NOMOVE keeps the position. The view must follow the new
    // client area.
    SetWindowPos(window->WindowHandle(), nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER);
    PumpPending();
    EXPECT_EQ(window->InnerBounds().right, ContentInParent(window->ContentHandle()).right);
    ExpectFillsClientArea(*window);

    // Another top-level window takes activation and focus. Reactivating the main window must then
    // move focus back into the view.
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                 nullptr, nullptr, nullptr);
    SetActiveWindow(other);
    SetFocus(other);
    PumpPending();
    ASSERT_NE(GetFocus(), window->ContentHandle());
    SetActiveWindow(window->WindowHandle());
    PumpPending();
    EXPECT_EQ(GetFocus(), window->ContentHandle());
    DestroyWindow(other);
}

// QSTUB_CONSUME "message=result" makes the stub claim that message and return the result. The
// window must then return it and skip its own handling.
TEST_F(MainWindow, MessageTheEngineConsumesNeverReachesTheBaseHandler)
{
    auto window = OpenShownWindow();
    HWND handle = window->WindowHandle();
    // A private message that neither the window nor the default handler acts on.
    constexpr UINT kPrivate = WM_APP + 7;

    // not consumed: the base handler answers (DefWindowProcW gives 0 for a private message)
    EXPECT_EQ(SendMessageW(handle, kPrivate, 0, 0), 0);
    {
        ScopedEnv consume(QSTUB_CONSUME, std::to_string(kPrivate) + "=42");
        EXPECT_EQ(SendMessageW(handle, kPrivate, 0, 0), 42);
    }
    {
        // With WM_SIZE consumed, the view keeps its old size. The last check proves that the
        // window itself was still resized.
        ScopedEnv consume(QSTUB_CONSUME, std::to_string(WM_SIZE) + "=0");
        const RECT before = ContentInParent(window->ContentHandle());
        SetWindowPos(handle, nullptr, 0, 0, 640, 480, SWP_NOMOVE | SWP_NOZORDER);
        PumpPending();
        const RECT after = ContentInParent(window->ContentHandle());
        EXPECT_EQ(after.right, before.right) << "the view was resized";
        EXPECT_EQ(after.bottom, before.bottom) << "the view was resized";
        EXPECT_NE(window->InnerBounds().right, after.right);
    }
    {
        ScopedEnv consume(QSTUB_CONSUME, std::to_string(WM_FONTCHANGE) + "=0");
        SendMessageW(handle, WM_FONTCHANGE, 0, 0);
        EXPECT_FALSE(Contains(Record(), "reload-fonts"));
    }
    {
        // With WM_ACTIVATE consumed, focus stays cleared instead of moving to the view.
        ScopedEnv consume(QSTUB_CONSUME, std::to_string(WM_ACTIVATE) + "=0");
        SetFocus(nullptr);
        SendMessageW(handle, WM_ACTIVATE, WA_ACTIVE, 0);
        EXPECT_NE(GetFocus(), window->ContentHandle());
    }
    // and once nothing is consumed any more, the same messages act again
    SendMessageW(handle, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(GetFocus(), window->ContentHandle());
    // The stub logged the consumed WM_SIZE with its result.
    EXPECT_TRUE(Contains(Record(), "consume " + std::to_string(WM_SIZE) + " 0"));
}

TEST_F(MainWindow, FontChangeReloadsTheEnginesFonts)
{
    auto window = OpenShownWindow();
    SendMessageW(window->WindowHandle(), WM_FONTCHANGE, 0, 0);
    const auto record = Record();
    // Exactly one reload per WM_FONTCHANGE.
    EXPECT_EQ(std::count(record.begin(), record.end(), "reload-fonts"), 1);
}

TEST_F(MainWindow, DpiChangeMovesTheWindowToTheSuggestedRectangle)
{
    auto window = OpenShownWindow();
    // The suggested size is the 1280 × 720 request at 125 %. WM_DPICHANGED passes the rectangle's
    // address in lParam.
    RECT suggested{40, 30, 40 + 1600, 30 + 900};
    SendMessageW(window->WindowHandle(), WM_DPICHANGED, MAKEWPARAM(120, 120), reinterpret_cast<LPARAM>(&suggested));
    PumpPending();
    RECT rect{};
    GetWindowRect(window->WindowHandle(), &rect);
    EXPECT_EQ(rect.left, suggested.left);
    EXPECT_EQ(rect.top, suggested.top);
    EXPECT_EQ(rect.right, suggested.right);
    EXPECT_EQ(rect.bottom, suggested.bottom);
    ExpectFillsClientArea(*window);
}

// The title-bar attribute calls that ApplySystemTheme makes, caught instead of reaching DWM.
struct AttributeCall {
    HWND window;
    DWORD attribute;
    BOOL value;
    DWORD size;
};
// A global collects the calls, because the setter is a plain function pointer that carries no
// context.
std::vector<AttributeCall> g_attributeCalls;

// Reads the value as a BOOL and reports success without touching the window.
HRESULT WINAPI CatchAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size)
{
    g_attributeCalls.push_back({window, attribute, *static_cast<const BOOL*>(value), size});
    return S_OK;
}

// SetUp swaps in CatchAttribute and TearDown restores the previous setter. TearDown also removes
// the theme value written to the current user's Personalize key.
class SystemTheme : public MainWindow {
protected:
    static constexpr wchar_t kKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

    void SetUp() override
    {
        g_attributeCalls.clear();
        _previous = Win32Window::ReplaceWindowAttributeSetter(CatchAttribute);
    }
    void TearDown() override
    {
        Win32Window::ReplaceWindowAttributeSetter(_previous);
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"AppsUseLightTheme");
    }

    static void SetLightTheme(DWORD value)
    {
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"AppsUseLightTheme", REG_DWORD, &value, sizeof(value)),
                  ERROR_SUCCESS);
    }

private:
    Win32Window::WindowAttributeSetter _previous = nullptr;
};

// 0 means dark apps and gives TRUE; any other number gives FALSE. An absent value or one that is
// not a DWORD leads to no attribute call at all.
TEST_F(SystemTheme, AppThemeValueDecidesTheDarkTitleBar)
{
    HWND window = CreateWindowExW(0, L"STATIC", L"theme", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                                  nullptr);
    const struct {
        const char* what;
        int value; // -1: absent, -2: a text value instead of a number
        int expectedCalls;
        BOOL dark;
    } cases[] = {
        {"dark apps", 0, 1, TRUE},
        {"light apps", 1, 1, FALSE},
        {"unusual number", 7, 1, FALSE},
        {"absent", -1, 0, FALSE},
        {"wrong type", -2, 0, FALSE},
    };
    for (const auto& c : cases) {
        // Each row starts with no calls and no value, so rows cannot see each other's state.
        g_attributeCalls.clear();
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"AppsUseLightTheme");
        if (c.value >= 0) SetLightTheme(static_cast<DWORD>(c.value));
        if (c.value == -2) {
            // The 4 bytes are the wide character "0" and its terminator, stored as text rather
            // than a DWORD.
            RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"AppsUseLightTheme", REG_SZ, L"0", 4);
        }
        Win32Window::ApplySystemTheme(window);
        ASSERT_EQ(static_cast<int>(g_attributeCalls.size()), c.expectedCalls) << c.what;
        if (c.expectedCalls == 1) {
            EXPECT_EQ(g_attributeCalls[0].window, window) << c.what;
            EXPECT_EQ(g_attributeCalls[0].attribute, 20u) << c.what;
            EXPECT_EQ(g_attributeCalls[0].value, c.dark) << c.what;
            EXPECT_EQ(g_attributeCalls[0].size, sizeof(BOOL)) << c.what;
        }
    }
    DestroyWindow(window);
}

// The theme is applied once during Open. WM_DWMCOLORIZATIONCOLORCHANGED reads the value again, so
// the change from 0 to 1 turns the second call to FALSE.
TEST_F(SystemTheme, AppliedAtOpenAndAgainOnColourisationChange)
{
    SetLightTheme(0);
    auto window = OpenWindow();
    ASSERT_EQ(g_attributeCalls.size(), 1u);
    EXPECT_EQ(g_attributeCalls[0].window, window->WindowHandle());
    EXPECT_TRUE(g_attributeCalls[0].value);

    SetLightTheme(1);
    SendMessageW(window->WindowHandle(), WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
    ASSERT_EQ(g_attributeCalls.size(), 2u);
    EXPECT_FALSE(g_attributeCalls[1].value);
}

TEST_F(SystemTheme, ColourisationChangeTheEngineConsumesAppliesNothing)
{
    SetLightTheme(0);
    auto window = OpenWindow();
    g_attributeCalls.clear();
    // Once the engine consumes the colourisation message, the window does not apply the theme.
    ScopedEnv consume(QSTUB_CONSUME, std::to_string(WM_DWMCOLORIZATIONCOLORCHANGED) + "=0");
    SendMessageW(window->WindowHandle(), WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
    EXPECT_TRUE(g_attributeCalls.empty());
}

TEST_F(MainWindow, DestroyingTheWindowReleasesTheEngineAndQuitsOnlyWhenAsked)
{
    // WM_QUIT is expected only in the exitOnClose case, and the handle is cleared once the window
    // is destroyed.
    for (bool exitOnClose : {false, true}) {
        auto window = OpenShownWindow();
        window->SetExitOnClose(exitOnClose);
        DestroyWindow(window->WindowHandle());
        EXPECT_EQ(window->WindowHandle(), nullptr);
        EXPECT_TRUE(Contains(Record(), "destroy"));
        MSG quit;
        EXPECT_EQ(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE, exitOnClose);
        // Removing the record keeps the second pass from finding the first pass's "destroy" line.
        DeleteFileW(recordFile.c_str());
    }
}

// The class is tied to the lifetime of window objects, not of windows. Here second's window is
// already gone, yet the class must stay until second is released.
TEST_F(MainWindow, WindowClassLivesAsLongAsAWindowObject)
{
    auto first = OpenWindow();
    auto second = OpenWindow();
    EXPECT_TRUE(ClassRegistered());
    // the second object outlives its window: the class must stay for it even with no window left
    DestroyWindow(second->WindowHandle());
    HWND handle = first->WindowHandle();
    first.reset();
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_TRUE(ClassRegistered()) << "unregistered while a window object is alive";
    second.reset();
    EXPECT_FALSE(ClassRegistered());

    // and a later window registers it again
    auto third = OpenWindow();
    EXPECT_TRUE(ClassRegistered());
}

TEST_F(MainWindow, EngineFailureFailsOpenAndNothingIsEverShown)
{
    // The stub can fail at three steps. In each case Open fails and the window stays hidden.
    // Leaving the scope destroys it and unregisters the class, and plug-ins are never registered.
    for (const char* failure : {"controller", "engine", "view"}) {
        ScopedEnv fail(QSTUB_FAIL, failure);
        HWND handle = nullptr;
        {
            EngineWindow window(MakeEngineProject(L"data"));
            EXPECT_FALSE(window.Open(L"Quillora", kOrigin, kSize)) << failure;
            handle = window.WindowHandle();
            PumpPending();
            EXPECT_FALSE(IsWindowVisible(handle)) << failure;
        }
        EXPECT_FALSE(IsWindow(handle)) << failure;
        EXPECT_FALSE(ClassRegistered()) << failure;
        const auto record = Record();
        EXPECT_TRUE(Contains(record, std::string("failed ") + failure));
        EXPECT_FALSE(Contains(record, "shown")) << failure;
        EXPECT_FALSE(Contains(record, "registrar cloud_documents")) << failure;
        // Clears the record so the next failure's checks see only its own lines.
        DeleteFileW(recordFile.c_str());
    }
}

} // namespace
