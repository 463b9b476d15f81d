// The screenshot tool: renders screens of the gallery at phone (400 × 800), tablet (800 × 1000)
// and desktop (1280 × 720) sizes, light and dark, in one language, to PNG files.
//
//   screenshots [--lang <code>] [--only <part of a name>] <output folder>
//
// Files are named <screen>_<size>_<light|dark>_<lang>.png. Runs offscreen unless a display is
// chosen with QT_QPA_PLATFORM.
#include <QApplication>
#include <QDir>
#include <QPdfDocument>
#include <QPdfPageRenderer>
#include <QTemporaryDir>
#include <QTextStream>

#include "gallery.h"
#include "screen_harness.h"

QList<GalleryEntry>& galleryEntries()
{
    static QList<GalleryEntry> entries;
    return entries;
}

// The PDF views of a screen draw their pages on a thread of their own, each asked for as the view
// paints it. Watches the screen's views from before it is shown; firstPagesShown() waits for the
// first page of each to have come back, after which the next painting shows it.
class PageWatch {
public:
    explicit PageWatch(QWidget* screen)
    {
        for (QPdfPageRenderer* renderer : screen->findChildren<QPdfPageRenderer*>()) {
            if (renderer->renderMode() != QPdfPageRenderer::RenderMode::MultiThreaded) continue; // drawn as painted
            _waiting << renderer;
            _connections << QObject::connect(renderer, &QPdfPageRenderer::pageRendered, [this, renderer](int page) {
                if (page == 0) _waiting.removeAll(renderer);
            });
        }
    }
    ~PageWatch()
    {
        for (const QMetaObject::Connection& c : std::as_const(_connections)) QObject::disconnect(c);
    }
    bool firstPagesShown(ScreenHarness& h, bool settle)
    {
        const auto done = [this] {
            for (QPdfPageRenderer* r : std::as_const(_waiting))
                if (r->document() && r->document()->pageCount() > 0) return false;
            return true; // a view with nothing to draw asks for nothing
        };
        const bool back = TestEnv::waitUntil(done);
        if (settle) h.settle();
        return back;
    }

private:
    QList<QPdfPageRenderer*> _waiting;
    QList<QMetaObject::Connection> _connections;
};

int main(int argc, char** argv)
{
    QTemporaryDir home;
    TestEnv::pointHomeAt(home.path());
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("quillora"));

    QString language = QStringLiteral("en"), only, out;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--lang") && i + 1 < args.size())
            language = args[++i];
        else if (args[i] == QLatin1String("--only") && i + 1 < args.size())
            only = args[++i];
        else
            out = args[i];
    }
    QTextStream err(stderr);
    if (out.isEmpty()) {
        err << "usage: screenshots [--lang <code>] [--only <name part>] <output folder>\n";
        return 2;
    }
    QDir().mkpath(out);
    const QList<std::pair<const char*, QSize>> sizes = {
        {"phone", ScreenHarness::kPhone}, {"tablet", ScreenHarness::kTablet}, {"desktop", ScreenHarness::kDesktop}};
    int written = 0;
    for (const GalleryEntry& entry : galleryEntries()) {
        if (!only.isEmpty() && !entry.name.contains(only)) continue;
        for (const auto& [sizeName, size] : sizes) {
            for (bool dark : {false, true}) {
                ScreenHarness h(HarnessOptions{size, dark, language, true});
                QWidget* screen = entry.build(h);
                PageWatch pages(screen);
                h.show(screen);
                if (entry.ready && !TestEnv::waitUntil([&] { return entry.ready(h); }))
                    err << entry.name << ": not ready in time, photographed as it was\n";
                // Views that draw in the background (the PDF pages) are waited for, unless the entry
                // is photographed at once.
                if (entry.settleMs > 0 && !pages.firstPagesShown(h, entry.atRest))
                    err << entry.name << ": a PDF page did not come back in time, photographed as it was\n";
                // A screen the entry pushed on its way (a preview opened from a list) draws its pages
                // from the moment it is painted, which comes after it was found ready.
                if (entry.settleMs > 0 && h.top() != screen) {
                    PageWatch pushed(h.top());
                    h.top()->update();
                    if (!pushed.firstPagesShown(h, entry.atRest))
                        err << entry.name << ": a PDF page of the pushed screen did not come back in time\n";
                }
                const QString file = QDir(out).filePath(QStringLiteral("%1_%2_%3_%4.png")
                                                            .arg(entry.name, QLatin1String(sizeName),
                                                                 dark ? QStringLiteral("dark") : QStringLiteral("light"),
                                                                 language));
                if (!h.grab(entry.atRest).save(file)) {
                    err << "cannot write " << file << "\n";
                    return 1;
                }
                ++written;
            }
        }
    }
    err << written << " screenshots in " << out << "\n";
    return written > 0 ? 0 : 1;
}
