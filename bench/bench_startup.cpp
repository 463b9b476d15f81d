// Start-up time on a fresh machine: from process start to the first frame of the sign-in screen,
// beside the floor of a bare Qt Widgets window started the same way. Each run is a new process
// (this program started again as a probe) with HOME and the XDG folders pointed at an empty folder,
// so the store, the preferences and the embedded cloud are made from nothing every time.
//
//   floor   --probe-bare: a QApplication and a hidden 1280 x 720 window at (10, 10) with one label,
//           rendered once and shown, as the host does; the time is that of its first paint while
//           shown.
//   app     --probe-app: the host's start (engine project in out/data, the ten plug-ins, the window
//           shown on the engine's first frame) with the application library. It reports the
//           engine's first frame, the first paint of the splash while shown, the moment the sign-in
//           check replaces the splash, and the first paint of the sign-in screen's card.
//
// The splash plays its animation for the animation's own length by design; the figure compared
// with the floor ("sign_in_less_splash_ms") is the time to the sign-in screen's first frame less
// the time the splash was on screen (from its first frame to the check). The time to the splash's
// own first frame (what the user sees first) is reported too.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include "bench_app.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <optional>
#include <vector>

#include "plugin_registrations.h"
#include "quillora_engine.h"

namespace {

qint64 monotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

void report(const char* what)
{
    QTextStream(stdout) << what << ' ' << monotonicNs() << Qt::endl;
}

bool shownOnScreen(QWidget* w)
{
    return w->isVisible() && w->window()->isVisible();
}

// Notes the first paint, while shown, of widgets by object name; quits after the last one.
class FramesSeen : public QObject {
public:
    explicit FramesSeen(QString last) : _last(std::move(last)) { }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(watched);
        const QString name = w->objectName();
        if (event->type() == QEvent::Show && name == QLatin1String("authCheck")
            && !_seen.count(QStringLiteral("check"))) {
            _seen[QStringLiteral("check")] = true;
            report("check");
        }
        if (event->type() == QEvent::Paint
            && (name == QLatin1String("splashScreen") || name == QLatin1String("loginCard")
                || name == QLatin1String("bareWindow"))
            && !_seen.count(name) && shownOnScreen(w)) {
            _seen[name] = true;
            report(name.toLatin1().constData());
            if (name == _last) QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }

private:
    QString _last;
    std::map<QString, bool> _seen;
};

int probeBare(int argc, char** argv)
{
    QApplication app(argc, argv);
    FramesSeen frames(QStringLiteral("bareWindow"));
    app.installEventFilter(&frames);
    QWidget window;
    window.setObjectName(QStringLiteral("bareWindow"));
    window.setWindowTitle(QStringLiteral("Quillora"));
    window.setGeometry(QRect(QPoint(10, 10), QSize(1280, 720)));
    // One line of text, as any first screen has: the fonts are found and a text is laid out.
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Quillora"), &window), 0, Qt::AlignCenter);
    QTimer::singleShot(0, &window, [&window] {
        window.grab(); // the host renders before it shows
        window.show();
    });
    return app.exec();
}

int probeApp(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("quillora"));
    FramesSeen frames(QStringLiteral("loginCard"));
    app.installEventFilter(&frames);

    const QString data = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
    const QByteArray assets = QDir(data).filePath(QStringLiteral("engine_assets")).toUtf8();
    const QByteArray library = QDir(data).filePath(QStringLiteral("libapp.so")).toUtf8();
    const QEngineProject project{assets.constData(), nullptr, library.constData(), nullptr, 0, nullptr};

    QWidget window;
    window.setWindowTitle(QStringLiteral("Quillora"));
    window.setGeometry(QRect(QPoint(10, 10), QSize(1280, 720)));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    QEngineViewControllerRef controller = QEngineViewControllerCreate(1280, 720, &project);
    if (!controller) return 2;
    QEngineRef engine = QEngineViewControllerGetEngine(controller);
    RegisterAllPlugins(engine);
    layout->addWidget(static_cast<QWidget*>(QEngineViewGetNativeWindow(QEngineViewControllerGetView(controller))));
    QEngineSetNextFrameCallback(
        engine,
        [](void* w) {
            report("frame");
            static_cast<QWidget*>(w)->show();
        },
        &window);
    QEngineViewControllerForceRedraw(controller);
    const int rc = app.exec();
    QEngineViewControllerDestroy(controller);
    return rc;
}

// Runs this program as a probe on a fresh home; the reported times in ms after the start.
std::map<QString, double> runProbe(const char* mode)
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    for (const char* sub : {"config", "data", "cache", "state"}) {
        const QString dir = home.filePath(QStringLiteral(".") + QLatin1String(sub));
        QDir().mkpath(dir);
        env.insert(QStringLiteral("XDG_%1_HOME").arg(QString::fromLatin1(sub).toUpper()), dir);
    }
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")) && !env.contains(QStringLiteral("DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.setProcessChannelMode(QProcess::SeparateChannels);
    const qint64 start = monotonicNs();
    probe.start(QCoreApplication::applicationFilePath(), {QLatin1String(mode)});
    std::map<QString, double> times;
    if (!probe.waitForFinished(60000)) {
        probe.kill();
        probe.waitForFinished();
        return times;
    }
    for (const QByteArray& line : probe.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 2) times[QString::fromLatin1(parts[0])] = (parts[1].toLongLong() - start) / 1e6;
    }
    return times;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
}

// Each iteration starts the bare window and then the application, one after the other, so both
// meet the same load of the machine; the figures are medians over the iterations.
void BM_SignInFirstFrame(benchmark::State& state)
{
    std::vector<double> floor, splash, frame, toSignIn, lessSplash;
    for (auto _ : state) {
        const auto bare = runProbe("--probe-bare");
        const auto t = runProbe("--probe-app");
        if (!bare.count(QStringLiteral("bareWindow"))) {
            state.SkipWithError("the bare window never painted");
            return;
        }
        for (const char* key : {"frame", "splashScreen", "check", "loginCard"})
            if (!t.count(QLatin1String(key))) {
                state.SkipWithError(QStringLiteral("no %1 time: the sign-in screen was not reached")
                                        .arg(QLatin1String(key))
                                        .toStdString()
                                        .c_str());
                return;
            }
        const double onScreen = t.at(QStringLiteral("check")) - t.at(QStringLiteral("splashScreen"));
        floor.push_back(bare.at(QStringLiteral("bareWindow")));
        frame.push_back(t.at(QStringLiteral("frame")));
        splash.push_back(t.at(QStringLiteral("splashScreen")));
        toSignIn.push_back(t.at(QStringLiteral("loginCard")));
        lessSplash.push_back(t.at(QStringLiteral("loginCard")) - onScreen);
        state.SetIterationTime(lessSplash.back() / 1000.0);
    }
    state.counters["floor_ms"] = median(floor);
    state.counters["engine_first_frame_ms"] = median(frame);
    state.counters["splash_first_paint_ms"] = median(splash);
    state.counters["sign_in_first_paint_ms"] = median(toSignIn);
    state.counters["sign_in_less_splash_ms"] = median(lessSplash);
    state.counters["limit_ms"] = 400;
    state.counters["ratio_to_floor"] = median(lessSplash) / median(floor);
    state.counters["ratio_limit"] = 1.5;
    state.counters["splash_ratio_to_floor"] = median(splash) / median(floor);
}

} // namespace

BENCHMARK(BM_SignInFirstFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (argc > 1 && QLatin1String(argv[1]) == QLatin1String("--probe-bare")) return probeBare(argc, argv);
    if (argc > 1 && QLatin1String(argv[1]) == QLatin1String("--probe-app")) return probeApp(argc, argv);
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
