/*
 * Runs the sqlite3 command-line shell as a child process on a database file and feeds it a script
 * with ".timer on" in front. It parses the "Run Time" lines the shell prints into wall and CPU
 * times, one per timed line. `literal` writes values as SQL text for such scripts.
 */
#include "sqlite_shell.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QVariant>

#include <stdexcept>

bool SqliteShell::available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty();
}

QList<SqliteShell::Time> SqliteShell::timeLines(const QString& databasePath, const QString& script)
{
    QProcess shell;
    // With -bail the shell stops at the first failing statement and exits nonzero, which the
    // exit-code check below turns into an exception.
    shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), QStringLiteral("-bail"), databasePath});
    if (!shell.waitForStarted()) throw std::runtime_error("sqlite3 shell did not start");
    // Query results go to /dev/null so they do not fill standard output; the pattern below picks
    // the timer lines out of whatever remains.
    shell.write(QStringLiteral(".timer on\n.output /dev/null\n").toUtf8());
    shell.write(script.toUtf8());
    shell.closeWriteChannel();
    // No timeout (-1), since a benchmark script may run for a long time.
    shell.waitForFinished(-1);
    if (shell.exitCode() != 0)
        throw std::runtime_error(("sqlite3 shell failed: " + shell.readAllStandardError()).toStdString());
    QList<Time> times;
    static const QRegularExpression line(QStringLiteral("^Run Time: real ([0-9.]+) user ([0-9.]+) sys ([0-9.]+)"),
                                         QRegularExpression::MultilineOption);
    auto it = line.globalMatch(QString::fromUtf8(shell.readAllStandardOutput()));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // CPU time is user plus sys: "real 0.120 user 0.080 sys 0.010" gives {0.120, 0.090}.
        times << Time{m.captured(1).toDouble(), m.captured(2).toDouble() + m.captured(3).toDouble()};
    }
    return times;
}

QString SqliteShell::literal(const QVariant& value)
{
    if (!value.isValid()) return QStringLiteral("NULL");
    switch (value.typeId()) {
    case QMetaType::Double:
        // 17 significant digits, so the double reads back unchanged from the SQL text.
        return QString::number(value.toDouble(), 'g', 17);
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    default:
        // Any other type becomes quoted text with quotes doubled: O'Brien becomes 'O''Brien'.
        return QLatin1Char('\'') + value.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    }
}
