// The sqlite3 command-line shell as the yardstick of the store's benchmarks: it runs a script on
// a file and reports the wall time of each input line that it timed (".timer on"), so a script
// that puts one whole unit of work on one line gets one time per unit.
#pragma once

#include <QList>
#include <QString>

class SqliteShell {
public:
    static bool available();
    struct Time {
        double real; // wall seconds
        double cpu;  // user + system seconds of the shell
    };
    // Runs the script (".timer on" is put in front) and returns the times of each timed line, in
    // order. Throws std::runtime_error when the shell fails.
    static QList<Time> timeLines(const QString& databasePath, const QString& script);
    // SQL text of a value for a script: numbers as they are, text quoted with '' doubled.
    static QString literal(const QVariant& value);
};
