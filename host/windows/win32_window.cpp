// Win32Window: the window class, DPI scaling, message routing, child content and title-bar theme.
//
// Invariants, all on the one UI thread:
// (1) g_open_window_count is the number of live Win32Window objects; the window class is
//     unregistered only when it is 0, so a second object never loses the class under the first.
// (2) A window's GWLP_USERDATA holds its object from WM_NCCREATE on; messages that come before it
//     (WM_GETMINMAXINFO) and after the object is gone go to DefWindowProcW.
#include "win32_window.h"

#include <dwmapi.h>

#include "quillora_engine.h"

namespace {

constexpr int kIconResource = 101;
// DWMWA_USE_IMMERSIVE_DARK_MODE; older SDK headers do not name it.
constexpr DWORD kImmersiveDarkModeAttribute = 20;
// ApplySystemTheme reads this DWORD value under the current user; a value of 0 selects the dark
// title bar.
constexpr wchar_t kThemeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr wchar_t kLightThemeValue[] = L"AppsUseLightTheme";

int g_open_window_count = 0;

Win32Window::WindowAttributeSetter g_setWindowAttribute = DwmSetWindowAttribute;

// Created on first use and never freed: the class may outlive any one window object.
class WindowClassRegistry {
public:
    static WindowClassRegistry& Instance()
    {
        static auto* registry = new WindowClassRegistry;
        return *registry;
    }

    const wchar_t* ClassName()
    {
        // Registers on the first call and again after Unregister; other calls only return the
        // name.
        if (!_registered) {
            WNDCLASSW windowClass{};
            windowClass.style = CS_HREDRAW | CS_VREDRAW;
            windowClass.lpfnWndProc = Win32Window::WindowProcedure;
            windowClass.hInstance = GetModuleHandleW(nullptr);
            windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(kIconResource));
            windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            windowClass.lpszClassName = kWindowClassName;
            RegisterClassW(&windowClass);
            _registered = true;
        }
        return kWindowClassName;
    }

    void Unregister()
    {
        UnregisterClassW(kWindowClassName, nullptr);
        // Clearing the flag lets the next Open register the class again.
        _registered = false;
    }

private:
    bool _registered = false;
};

// Lets Windows scale the title bar and borders with the monitor's DPI where the system offers it.
void EnableFullDpiSupportIfAvailable(HWND window)
{
    // Looked up at run time so the program still starts where User32 lacks the function; it is
    // called from WM_NCCREATE, the only point at which it has an effect.
    HMODULE user32 = LoadLibraryA("User32.dll");
    if (!user32) return;
    using EnableNonClientDpiScaling = BOOL(WINAPI*)(HWND);
    auto enable = reinterpret_cast<EnableNonClientDpiScaling>(
        reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
    if (enable) enable(window);
    FreeLibrary(user32);
}

} // namespace

Win32Window::Win32Window()
{
    ++g_open_window_count;
}

Win32Window::~Win32Window()
{
    --g_open_window_count;
    // Inside a base destructor, Close's HandleDestroyed call reaches this class's empty version,
    // so derived classes release their state in their own destructors.
    Close();
}

bool Win32Window::Open(const wchar_t* title, InitialOrigin origin, InitialSize size)
{
    // A second Open first destroys the window it replaces.
    Close();
    const wchar_t* className = WindowClassRegistry::Instance().ClassName();

    const POINT target{static_cast<LONG>(origin.x), static_cast<LONG>(origin.y)};
    HMONITOR monitor = MonitorFromPoint(target, MONITOR_DEFAULTTONEAREST);
    // The request is in 96-DPI units of the monitor nearest the origin: origin (10, 10) and size
    // 1280 x 720 on a 144-DPI monitor give scale 1.5, so (15, 15) and 1920 x 1080 pixels.
    const ScaledWindowRect rect = ScaleWindowRequest(origin, size, QEngineGetDpiForMonitor(monitor));

    // Without WS_VISIBLE the window is created hidden; passing this lets WM_NCCREATE bind the
    // handle to the object before CreateWindowExW returns.
    HWND window = CreateWindowExW(0, className, title, WS_OVERLAPPEDWINDOW, rect.x, rect.y, rect.width,
                                  rect.height, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!window) return false;
    ApplySystemTheme(window);
    // Virtual, so a derived class's HandleCreated decides Open's result.
    return HandleCreated();
}

void Win32Window::Close()
{
    // Runs before DestroyWindow so a derived class lets go of its resources while the window still
    // exists.
    HandleDestroyed();
    if (_window) {
        // DestroyWindow sends WM_DESTROY at once; its handler clears _window and calls Close
        // again, which then finds no handle and only repeats HandleDestroyed and the class check.
        DestroyWindow(_window);
        _window = nullptr;
    }
    // The destructor has already decremented the count when it gets here, so the last object's
    // Close unregisters the class.
    if (g_open_window_count == 0) WindowClassRegistry::Instance().Unregister();
}

bool Win32Window::ShowNormal()
{
    return ShowWindow(_window, SW_SHOWNORMAL);
}

void Win32Window::AttachContent(HWND content)
{
    _content = content;
    // The content becomes a child filling the client area and takes the keyboard focus; WM_SIZE
    // and WM_ACTIVATE keep both true afterwards.
    SetParent(content, _window);
    const RECT frame = InnerBounds();
    MoveWindow(content, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
    SetFocus(content);
}

void Win32Window::SetExitOnClose(bool exitOnClose)
{
    _quitOnClose = exitOnClose;
}

RECT Win32Window::InnerBounds() const
{
    RECT frame{};
    GetClientRect(_window, &frame);
    return frame;
}

void Win32Window::ApplySystemTheme(HWND window)
{
    // Defaults to light; if the value cannot be read, the title bar is left as it is.
    DWORD light = 1;
    DWORD size = sizeof(light);
    const LSTATUS read = RegGetValueW(HKEY_CURRENT_USER, kThemeKey, kLightThemeValue, RRF_RT_REG_DWORD, nullptr,
                                      &light, &size);
    if (read != ERROR_SUCCESS) return;
    const BOOL dark = light == 0;
    g_setWindowAttribute(window, kImmersiveDarkModeAttribute, &dark, sizeof(dark));
}

Win32Window::WindowAttributeSetter Win32Window::ReplaceWindowAttributeSetter(WindowAttributeSetter setter)
{
    const WindowAttributeSetter previous = g_setWindowAttribute;
    g_setWindowAttribute = setter;
    return previous;
}

LRESULT CALLBACK Win32Window::WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
        // From here on GetWindowLongPtrW finds the object, and its HandleMessage receives the
        // window's messages.
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        EnableFullDpiSupportIfAvailable(window);
        // Set here because Open keeps CreateWindowExW's result only in a local.
        static_cast<Win32Window*>(create->lpCreateParams)->_window = window;
        return DefWindowProcW(window, message, wparam, lparam);
    }
    if (auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
        return self->HandleMessage(window, message, wparam, lparam);
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_DESTROY:
        // Cleared first, so the Close below does not call DestroyWindow on a window that is
        // already being destroyed.
        _window = nullptr;
        Close();
        // Only with exit-on-close set does this end main's GetMessageW loop.
        if (_quitOnClose) PostQuitMessage(0);
        return 0;
    case WM_SIZE: {
        const RECT frame = InnerBounds();
        if (_content) {
            MoveWindow(_content, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
        }
        return 0;
    }
    case WM_ACTIVATE:
        if (_content) SetFocus(_content);
        return 0;
    case WM_DPICHANGED: {
        // lparam carries the rectangle, in pixels, that Windows suggests for the new DPI; the
        // window takes it whole.
        const auto* suggested = reinterpret_cast<const RECT*>(lparam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        // Reapplies the theme, so the title bar can follow a switch between light and dark.
        ApplySystemTheme(_window);
        return 0;
    }
    return DefWindowProcW(_window, message, wparam, lparam);
}

bool Win32Window::HandleCreated()
{
    return true;
}

void Win32Window::HandleDestroyed() {}
