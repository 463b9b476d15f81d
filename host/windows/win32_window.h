// A DPI-aware top-level Win32 window: it registers its window class on first use, scales the
// requested rectangle to the monitor, routes window messages to a per-object handler, keeps one
// child content window filling its client area and focused, follows the user's light or dark app
// theme in its title bar and can end the message loop when it is destroyed.
//
// States: constructed (no window) -> Open: window created hidden, theme applied, HandleCreated ->
// running -> WM_DESTROY: handle cleared, HandleDestroyed, quit posted with quit-on-close ->
// object destroyed: class unregistered once no Win32Window object is left.
#pragma once

#include <windows.h>

#include "window_geometry.h"

class Win32Window {
public:
    Win32Window();
    virtual ~Win32Window();

    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Creates the window hidden and returns HandleCreated's result; false when the window cannot
    // be created.
    bool Open(const wchar_t* title, InitialOrigin origin, InitialSize size);
    // Runs HandleDestroyed, destroys the window if there is one, and unregisters the window class
    // when no Win32Window object is alive.
    void Close();
    // True when the window was visible before.
    bool ShowNormal();
    void AttachContent(HWND content);
    void SetExitOnClose(bool exitOnClose);
    RECT InnerBounds() const;

    HWND WindowHandle() const { return _window; }
    HWND ContentHandle() const { return _content; }

    // Sets the title bar's dark mode from the user's app theme; needs no object.
    static void ApplySystemTheme(HWND window);
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

    // Where ApplySystemTheme sends the title-bar attribute: DwmSetWindowAttribute unless replaced.
    // Returns the setter it replaces.
    using WindowAttributeSetter = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
    static WindowAttributeSetter ReplaceWindowAttributeSetter(WindowAttributeSetter setter);

protected:
    virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    virtual bool HandleCreated();
    virtual void HandleDestroyed();

private:
    bool _quitOnClose = false;
    HWND _window = nullptr;
    HWND _content = nullptr;
};

inline constexpr wchar_t kWindowClassName[] = L"ENGINE_RUNNER_WIN32_WINDOW";
