// The Linux host as a whole program: a copy of it is started in a folder of its own whose data/
// holds the probe library as the application library.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "probe_report.h"

namespace {

// A throwaway installation: the host program and the engine library are copied from the build
// output, a data/engine_assets folder is made, and, when withApp is set, the probe is copied as
// data/libapp.so. The report file lives in the same temporary folder.
struct Install {
    QTemporaryDir dir;
    QString report = dir.filePath("report.txt");

    explicit Install(bool withApp)
    {
        const QDir out(QUILLORA_OUT_DIR);
        QFile::copy(out.filePath("quillora"), dir.filePath("quillora"));
        QFile::copy(out.filePath("libquillora_engine.so"), dir.filePath("libquillora_engine.so"));
        QDir(dir.path()).mkpath("data/engine_assets");
        if (withApp) QFile::copy(PROBE_APP_PATH, dir.filePath("data/libapp.so"));
    }

    // Starts the copied host and waits up to 30 seconds. It returns -1 after killing the host on a
    // timeout, -2 when the host crashed, and otherwise its exit code; standard error goes into err
    // when err is given.
    int run(const QStringList& args, QByteArray* err = nullptr)
    {
        QProcess p;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("PROBE_REPORT", report);
        // Makes the probe close the window once it is shown, so the program ends without a user.
        env.insert("PROBE_CLOSE", "1");
        // Lets the host run with no display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(dir.filePath("quillora"), args);
        if (!p.waitForFinished(30000)) {
            p.kill();
            return -1;
        }
        if (err) *err = p.readAllStandardError();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    }
};

} // namespace

TEST(LinuxHost, StartsTheApplicationHiddenAndShowsAfterTheFirstFrame)
{
    Install install(true);
    const int rc = install.run({"one", "two words", "बिल संख्या 7"});
    EXPECT_EQ(rc, 0) << "closing the window ends the program with 0";

    const ProbeReport report(install.report);
    EXPECT_EQ(report.values("arg"), (std::vector<std::string>{"one", "two words", "बिल संख्या 7"}));
    // The host's own registration order, as the entry saw it.
    EXPECT_EQ(report.values("plugin"),
              (std::vector<std::string>{"cloud_documents", "file_selector", "cloud_account", "cloud_app",
                                        "cloud_files", "secure_store", "biometric", "printing", "share",
                                        "url_launcher"}));
    EXPECT_EQ(report.value("visible_at_entry"), "0");
    EXPECT_EQ(report.value("shown"), "1");
}

TEST(LinuxHost, NoArgumentsGiveAnEmptyList)
{
    Install install(true);
    EXPECT_EQ(install.run({}), 0);
    // The program's own name is not passed on, so no arguments give argc 0.
    EXPECT_EQ(ProbeReport(install.report).value("argc"), "0");
}

TEST(LinuxHost, MissingApplicationLibraryEndsWithExitCodeOne)
{
    Install install(false);
    QByteArray err;
    EXPECT_EQ(install.run({}, &err), 1);
    EXPECT_TRUE(err.contains("Failed to create view controller.")) << err.constData();
    // The probe creates the report on its first write, so a missing file shows that the entry
    // never ran.
    EXPECT_FALSE(QFile::exists(install.report)) << "no application code may have run";
}
