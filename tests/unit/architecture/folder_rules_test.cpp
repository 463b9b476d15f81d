// The rooms of the source tree: core/ and models/ never include a widget; the records of models/
// are built on core/, never the other way; nothing in app/ comes from plugins/ or host/; a feature
// area includes nothing of another area; SQL is written only in the store (core/database/);
// controllers hold no widget; no test waits a fixed time. A rule broken names the file and the line.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

struct Finding {
    QString file;
    int line;
    QString text;
};

// Every line of every source file below <top>/<folder> that matches.
QList<Finding> scanBelow(const QString& top, const QString& folder, const QRegularExpression& pattern,
                         const QStringList& except = {})
{
    QList<Finding> found;
    const QString root = QStringLiteral(QUILLORA_SOURCE_DIR "/") + top + QLatin1Char('/') + folder;
    QDirIterator it(root, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(QStringLiteral(QUILLORA_SOURCE_DIR)).relativeFilePath(path);
        bool skipped = false;
        for (const QString& e : except) skipped = skipped || relative.startsWith(e);
        if (skipped) continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        QTextStream in(&f);
        int number = 0;
        while (!in.atEnd()) {
            const QString line = in.readLine();
            ++number;
            if (pattern.match(line).hasMatch()) found << Finding{relative, number, line.trimmed()};
        }
    }
    return found;
}

// Every line of every source file below app/<folder> that matches.
QList<Finding> scan(const QString& folder, const QRegularExpression& pattern, const QStringList& except = {})
{
    return scanBelow(QStringLiteral("app"), folder, pattern, except);
}

std::string report(const QList<Finding>& findings)
{
    QString out;
    for (const Finding& f : findings) out += QStringLiteral("\n  %1:%2: %3").arg(f.file).arg(f.line).arg(f.text);
    return out.toStdString();
}

const QRegularExpression kWidgetInclude(
    QStringLiteral("#include\\s*[<\"](QtWidgets/|QWidget|QLabel|QDialog|QPushButton|QLineEdit|QLayout|"
                   "QVBoxLayout|QHBoxLayout|QApplication|QMainWindow|QAbstractButton|QToolButton|QComboBox|"
                   "QListView|QTableView|QMessageBox|QStackedWidget|QScrollArea|QFrame|QCheckBox)"));

// What one feature area may still include of another, as "app/features/<from>/<file> ->
// app/features/<to>/<file>", each with the reason it cannot live in core/ or services/. Empty: what
// the areas share is in core/widgets (the kit) or services/, and each area registers its own routes.
const QStringList kCrossAreaIncludesAllowed = {};

// The area of a path below app/features/ ("parties" for app/features/parties/...), or nothing.
QString featureArea(const QString& relative)
{
    static const QString prefix = QStringLiteral("app/features/");
    if (!relative.startsWith(prefix)) return {};
    const qsizetype slash = relative.indexOf(QLatin1Char('/'), prefix.size());
    return slash < 0 ? QString() : relative.mid(prefix.size(), slash - prefix.size());
}

} // namespace

TEST(FolderRules, CoreAndModelsIncludeNoWidget)
{
    // core/widgets is the one part of core that is made of widgets.
    const QList<Finding> core = scan("core", kWidgetInclude, {"app/core/widgets/"});
    EXPECT_TRUE(core.isEmpty()) << report(core);
    const QList<Finding> models = scan("models", kWidgetInclude);
    EXPECT_TRUE(models.isEmpty()) << report(models);
}

TEST(FolderRules, CoreIncludesNoRecord)
{
    // The store takes and gives row maps; records convert themselves with core's dates and errors.
    const QList<Finding> found = scan("core", QRegularExpression(QStringLiteral("#include\\s*\"models/")));
    EXPECT_TRUE(found.isEmpty()) << report(found);
}

TEST(FolderRules, ControllersIncludeNoWidget)
{
    QList<Finding> found;
    const QString features = QStringLiteral(QUILLORA_SOURCE_DIR "/app/features");
    for (const QString& area : QDir(features).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        found += scan("features/" + area + "/controllers", kWidgetInclude);
    EXPECT_TRUE(found.isEmpty()) << report(found);
}

TEST(FolderRules, NoFeatureAreaIncludesAnother)
{
    // An include is looked up as the compiler does: beside the including file, then from app/.
    const QDir source(QStringLiteral(QUILLORA_SOURCE_DIR));
    const QString app = source.filePath(QStringLiteral("app"));
    const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""));
    QList<Finding> found;
    const QList<Finding> includes = scan("features", include);
    for (const Finding& f : includes) {
        const QString included = include.match(f.text).captured(1);
        const QString besideFile = QDir::cleanPath(QFileInfo(source.filePath(f.file)).absolutePath() + '/' + included);
        const QString target = QFileInfo::exists(besideFile) ? besideFile : QDir::cleanPath(app + '/' + included);
        const QString targetRelative = source.relativeFilePath(target);
        const QString to = featureArea(targetRelative);
        if (to.isEmpty() || to == featureArea(f.file)) continue;
        if (kCrossAreaIncludesAllowed.contains(f.file + QStringLiteral(" -> ") + targetRelative)) continue;
        found << f;
    }
    EXPECT_TRUE(found.isEmpty()) << "a feature area includes another area's file; move what they share to core/ or "
                                    "services/:" << report(found);
}

TEST(FolderRules, NothingInTheAppComesFromPluginsOrHosts)
{
    const QList<Finding> found =
        scan("", QRegularExpression(QStringLiteral("#include\\s*[<\"](\\.\\./)*(plugins|host)/")));
    EXPECT_TRUE(found.isEmpty()) << report(found);
}

TEST(FolderRules, SqlIsWrittenOnlyInTheStore)
{
    const QRegularExpression sql(QStringLiteral(
        "\"\\s*(SELECT\\s.+\\sFROM|INSERT\\s+INTO|UPDATE\\s+\\w+\\s+SET|DELETE\\s+FROM|CREATE\\s+(TABLE|INDEX)|"
        "ALTER\\s+TABLE|DROP\\s+TABLE|PRAGMA\\s)"));
    const QList<Finding> found = scan("", sql, {"app/core/database/"});
    EXPECT_TRUE(found.isEmpty()) << report(found);
}

TEST(FolderRules, NoTestWaitsAFixedTime)
{
    // A test waits for the condition it checks, with a generous bound (TestEnv::waitUntil, the
    // harness's settle() and control waits): a span of time passes or fails with the machine's
    // load. Sleeps, QTest's waits and a wait for a condition that never holds are spans of time.
    const QRegularExpression fixed(QStringLiteral(
        "\\bqWait(For\\w*)?\\s*\\(|\\bsleep_for\\s*\\(|\\busleep\\s*\\(|\\b[mu]?sleep\\s*\\(\\s*\\d|"
        "QThread::[mu]?sleep\\s*\\(|return\\s+false\\s*;\\s*\\}\\s*,\\s*\\d|\\bsettle\\s*\\(\\s*\\d"));
    // The kill tests kill their worker at a random moment on purpose: their pause picks the
    // moment, it waits for nothing. This file names the patterns.
    const QList<Finding> found = scanBelow(QStringLiteral("tests"), QString(), fixed,
        {"tests/unit/database/crash_safety_test.cpp", "tests/unit/history/return_kill_test.cpp", "tests/unit/architecture/"});
    EXPECT_TRUE(found.isEmpty()) << report(found);
}

// Nothing the device has not pushed is wiped blind: the store's wipe and replace are called only by
// the guard (the sync service), and whoever else starts a restore first goes through the guard's
// wipe in the same file.
TEST(FolderRules, OnlyTheGuardWipesOrReplacesTheStore)
{
    const QRegularExpression primitive(
        QStringLiteral(R"(\b(clearAllData|replaceWithCloudStage|replaceWithCloudStageInBackground|insertCloudData|forgetAllDeletedBills)\s*\()"));
    const QList<Finding> outside =
        scan(QString(), primitive, {QStringLiteral("app/core/database/"), QStringLiteral("app/services/sync_service")});
    EXPECT_TRUE(outside.isEmpty()) << report(outside);

    const QList<Finding> restores = scan(QString(), QRegularExpression(QStringLiteral(R"(\brestoreDataDown\s*\()")),
                                         {QStringLiteral("app/services/sync_service")});
    QList<Finding> unguarded;
    for (const Finding& f : restores) {
        QFile file(QStringLiteral(QUILLORA_SOURCE_DIR "/") + f.file);
        if (!file.open(QIODevice::ReadOnly) || !QString::fromUtf8(file.readAll()).contains(QStringLiteral("wipeStore(")))
            unguarded << f;
    }
    EXPECT_TRUE(unguarded.isEmpty()) << report(unguarded);
}
