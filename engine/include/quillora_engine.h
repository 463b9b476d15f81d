/*
 * The UI engine's C interface: the only way a host program reaches the engine.
 *
 * A host describes the engine project (assets folder, optional ICU data, the application
 * library and the arguments for its entry), creates a view controller for a width and a height,
 * registers its platform plug-ins through named registrars, attaches the view's native window to
 * its own main window and shows that window once the engine reports its first frame.
 *
 * The engine loads the application library at creation and runs its one exported entry
 * (QENGINE_APP_ENTRY_SYMBOL) on the next turn of the event loop, so every plug-in registered right
 * after creation is there before the application's first line runs.
 *
 * All functions must be called on the thread that runs the UI event loop.
 */
#ifndef QUILLORA_ENGINE_H
#define QUILLORA_ENGINE_H

#include <stdbool.h>
#include <stdint.h>

#if defined(_WIN32)
#  if defined(QENGINE_BUILDING)
#    define QENGINE_EXPORT __declspec(dllexport)
#  else
#    define QENGINE_EXPORT __declspec(dllimport)
#  endif
#else
#  define QENGINE_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* On Windows the three paths may be relative; the engine takes them from the program's folder. */
typedef struct QEngineProject {
    const char* assets_path;       /* UTF-8, folder of the engine's assets */
    const char* icu_data_path;     /* UTF-8, may be NULL when the engine needs none */
    const char* app_library_path;  /* UTF-8, the application library */
    const char* entrypoint;        /* NULL or empty: the library's default entry */
    int entrypoint_argc;
    const char* const* entrypoint_argv; /* UTF-8, without the program name */
} QEngineProject;

typedef struct QEngineViewController_* QEngineViewControllerRef;
typedef struct QEngine_* QEngineRef;
typedef struct QEngineView_* QEngineViewRef;
typedef struct QEnginePluginRegistrar_* QEnginePluginRegistrarRef;

/* Creates the engine and its view. Returns NULL (and writes
 * "Failed to create view controller." to standard error) when the application library cannot be
 * loaded or has no entry. */
QENGINE_EXPORT QEngineViewControllerRef QEngineViewControllerCreate(int width, int height,
                                                                    const QEngineProject* project);
/* Stops the engine and releases the view, the registrars and every published service. */
QENGINE_EXPORT void QEngineViewControllerDestroy(QEngineViewControllerRef controller);
QENGINE_EXPORT QEngineRef QEngineViewControllerGetEngine(QEngineViewControllerRef controller);
QENGINE_EXPORT QEngineViewRef QEngineViewControllerGetView(QEngineViewControllerRef controller);
/* Asks for a new frame even when nothing changed; the next-frame callback fires after it. */
QENGINE_EXPORT void QEngineViewControllerForceRedraw(QEngineViewControllerRef controller);

/* The view's native window: a QWidget* on the Qt engine, an HWND on Windows. */
QENGINE_EXPORT void* QEngineViewGetNativeWindow(QEngineViewRef view);

#if defined(_WIN32)
/* Offers a top-level window message to the engine. Returns true when the engine consumed it;
 * its result is then in *result. */
QENGINE_EXPORT bool QEngineViewControllerHandleTopLevelWindowProc(QEngineViewControllerRef controller,
                                                                  void* hwnd, unsigned int message,
                                                                  uintptr_t wparam, intptr_t lparam,
                                                                  intptr_t* result);
/* Re-binds the engine's own output streams to the process's standard output and error, after the
 * host has given the process a new console. */
QENGINE_EXPORT void QEngineSyncOutputStreams(void);
#endif

/* Reloads the system fonts (and the engine's own font assets) and repaints. */
QENGINE_EXPORT void QEngineReloadSystemFonts(QEngineRef engine);

typedef void (*QEngineNextFrameCallback)(void* user_data);
/* One-shot: called once, on the UI thread, after the next frame has been rendered. */
QENGINE_EXPORT void QEngineSetNextFrameCallback(QEngineRef engine, QEngineNextFrameCallback callback,
                                                void* user_data);

/* DPI of a monitor (an HMONITOR on Windows, a QScreen* on Qt; NULL for the primary one). */
QENGINE_EXPORT unsigned int QEngineGetDpiForMonitor(void* monitor);

/* The registrar of one plug-in, made on first request and kept until the engine stops. The
 * engine remembers the order in which registrars were requested. */
QENGINE_EXPORT QEnginePluginRegistrarRef QEngineGetPluginRegistrar(QEngineRef engine,
                                                                  const char* plugin_name);

typedef void (*QEngineServiceRelease)(void* service);
/* Publishes one platform service under a service key. The engine owns it from then on and calls
 * release (if given) when it stops. A second publication under the same key replaces the first. */
QENGINE_EXPORT void QEnginePluginRegistrarPublishService(QEnginePluginRegistrarRef registrar,
                                                        const char* service_key, void* service,
                                                        QEngineServiceRelease release);
/* The service published under a key, or NULL. */
QENGINE_EXPORT void* QEngineLookupService(QEngineRef engine, const char* service_key);

/* Number of plug-in registrars requested so far and the name of the n-th, in request order
 * (NULL when out of range). */
QENGINE_EXPORT int QEngineGetPluginCount(QEngineRef engine);
QENGINE_EXPORT const char* QEngineGetPluginName(QEngineRef engine, int index);

/* What the engine hands to the application library's entry. */
typedef struct QEngineAppContext {
    int argc;
    const char* const* argv; /* UTF-8, without the program name */
    QEngineRef engine;
    void* view;              /* the native view the application fills (QWidget* on Qt) */
    const char* assets_path; /* UTF-8, the engine's assets folder */
} QEngineAppContext;

typedef int (*QEngineAppEntry)(const QEngineAppContext* context);
#define QENGINE_APP_ENTRY_SYMBOL "QuilloraAppMain"

#ifdef __cplusplus
}
#endif

#endif /* QUILLORA_ENGINE_H */
