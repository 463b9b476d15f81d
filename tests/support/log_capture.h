// Collects the debug output (every message type) while it lives, for tests of log lines.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class LogCapture {
public:
    LogCapture()
    {
        s_lines.clear();
        _previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) { s_lines << message; });
    }
    ~LogCapture() { qInstallMessageHandler(_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QStringList& lines() const { return s_lines; }
    bool has(const QString& line) const { return s_lines.contains(line); }
    bool hasStarting(const QString& start) const
    {
        for (const QString& l : s_lines)
            if (l.startsWith(start)) return true;
        return false;
    }
    // The length of the longest line, for tests that outside text cannot make a huge line.
    qsizetype longest() const
    {
        qsizetype n = 0;
        for (const QString& l : s_lines) n = qMax(n, l.size());
        return n;
    }

private:
    static inline QStringList s_lines;
    QtMessageHandler _previous = nullptr;
};
