// The one exception type of the application's own code. It carries a user-readable text and,
// when SQLite raised it, SQLite's result code, so a caller can tell a busy database from a
// constraint failure. Screens show it as "Exception: " followed by the text (toString).
#pragma once

#include <QString>

#include <stdexcept>

class AppException : public std::runtime_error {
public:
    explicit AppException(const QString& message, int sqliteCode = 0)
        : std::runtime_error(message.toStdString()), _message(message), _sqliteCode(sqliteCode)
    {
    }

    const QString& message() const noexcept { return _message; }
    int sqliteCode() const noexcept { return _sqliteCode; } // 0 when SQLite was not involved
    QString toString() const { return QStringLiteral("Exception: ") + _message; }

private:
    QString _message;
    int _sqliteCode;
};
