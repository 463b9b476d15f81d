// Benchmarks of the home screen on the generated store of 200k bills, 100k payments, 5k parties:
//   - from the moment a sign-in makes the home screen the root (the business list read, the stack
//     replaced by route, over the sign-in screen) to the dashboard's figures shown, with the longest
//     stall of the event loop meanwhile (the goal: no stall above 50 ms), beside the same heartbeat
//     on an idle loop (the limit of the measure itself); the process's first sign-in, when nothing
//     of the home screen has been drawn yet, is reported on its own (first_ms, first_stall_ms);
//   - for contrast, the longest stall when the same four dashboard reads run on the UI thread.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include "bench_app.h"

#include "core/database/database_helper.h"
#include "core/settings/installation_settings.h"
#include "core/widgets/navigator.h"
#include "event_loop_stall.h"
#include "features/home/screens/home_screen.h"
#include "memory_preferences.h"
#include "my_app.h"
#include "platform/platform_services.h"
#include "providers/business_provider.h"
#include "scale_store.h"
#include "test_env.h"

namespace {

ScaleShape bigStore()
{
    ScaleShape s;
    s.name = QStringLiteral("store");
    return s; // 5k parties, 10k items, 200k bills of 5 lines, 100k payments
}

// The application's root over a copy of the big store in a desktop-sized window, as the program
// runs it after start-up.
struct Running {
    Running()
    {
        prefs.setValue(DatabaseHelper::kActiveBusinessPreference, QString::fromLatin1(ScaleStore::kBusinessId));
        prefs.setValue(QStringLiteral("isDarkMode"), false);
        platform.clock = &clock;
        platform.preferences = &prefs;
        window.resize(1280, 720);
        new QVBoxLayout(&window);
        window.layout()->setContentsMargins(0, 0, 0, 0);
        app = std::make_unique<MyApp>(&window, platform, settings, prefs, clock,
            ScaleStore::workingCopy(bigStore(), QStringLiteral("home-screen")));
        app->scope().db().database(); // the file is opened by start-up, not by the sign-in
        app->scope().nav().replaceAllNamed(QStringLiteral("LoginScreen"));
        window.show();
        QCoreApplication::processEvents(); // the sign-in screen is on screen
    }
    ~Running() { app.reset(); }

    MemoryPreferences prefs;
    SystemClock clock;
    PlatformServices platform;
    InstallationSettings settings;
    QWidget window;
    std::unique_ptr<MyApp> app;
};

void quietLog(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type >= QtCriticalMsg) fprintf(stderr, "%s\n", qPrintable(message));
}

void BM_IdleLoop_Heartbeat(benchmark::State& state)
{
    idleLoopHeartbeat(state);
}
BENCHMARK(BM_IdleLoop_Heartbeat)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SignInToDashboardFigures(benchmark::State& state)
{
    Running running;
    AppScope& scope = running.app->scope();
    double worstStall = 0;
    bool first = true;
    for (auto _ : state) {
        QElapsedTimer wall;
        HomeScreen* home = nullptr;
        // What the sign-in does once the account is known: read the businesses, replace the stack.
        QTimer::singleShot(0, [&] {
            wall.start();
            scope.businessProvider().loadBusinesses();
            scope.nav().replaceAllNamed(QStringLiteral("HomeScreen"));
            home = qobject_cast<HomeScreen*>(scope.nav().top());
        });
        double elapsed = 0;
        const double stall = longestStallMs(
            [&] {
                if (!home || !home->controller().hasFigures()) return false;
                if (elapsed == 0) elapsed = wall.nsecsElapsed() / 1e6;
                return true;
            },
            0);
        state.SetIterationTime(elapsed / 1000.0);
        worstStall = std::max(worstStall, stall);
        if (first) {
            // The process's first home screen: nothing of it has been drawn before.
            state.counters["first_ms"] = elapsed;
            state.counters["first_stall_ms"] = stall;
            first = false;
        }
        state.counters["recent_rows"] = double(home->controller().figures().recent.size());
        scope.nav().replaceAllNamed(QStringLiteral("LoginScreen")); // the next sign-in
        QCoreApplication::processEvents();
    }
    state.counters["max_stall_ms"] = worstStall;
}
BENCHMARK(BM_SignInToDashboardFigures)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_DashboardReads_OnTheUiThread(benchmark::State& state)
{
    Running running;
    DatabaseHelper& db = running.app->scope().db();
    double worst = 0;
    for (auto _ : state) {
        bool done = false;
        QTimer::singleShot(0, [&] {
            db.getMonthlySummary();
            db.getTotalSummary();
            db.getTodayPaymentSummary();
            db.getRecentTransactions(QStringLiteral("sale"));
            done = true;
        });
        worst = std::max(worst, longestStallMs([&] { return done; }, 0));
    }
    state.counters["max_stall_ms"] = worst;
}
BENCHMARK(BM_DashboardReads_OnTheUiThread)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TestEnv::pointHomeAt(QDir::temp().filePath(QStringLiteral("quillora-bench/home-screen")));
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("quillora-bench"));
    qInstallMessageHandler(quietLog);
    return runBenchmarks(argc, argv);
}
