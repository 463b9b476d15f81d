// The one exception type of the application's own code. It carries a user-readable text and,
// when SQLite raised it, SQLite's result code, so a caller can tell a busy database from a
// constraint failure. Screens show it as "Exception: " followed by the text (toString).
//
// A refusal of the program's own (not SQLite's, not the cloud's) may also say how it reads in the
// user's language: `localized` gives the text for a catalogue, and screens show that one. The
// English message stays what logs and other callers see.
#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

class AppLocalizations;

class AppException : public std::runtime_error {
public:
    using Localized = std::function<QString(const AppLocalizations&)>;

    explicit AppException(const QString& message, int sqliteCode = 0)
        : std::runtime_error(message.toStdString()), _message(message), _sqliteCode(sqliteCode)
    {
    }
    AppException(const QString& message, Localized localized)
        : std::runtime_error(message.toStdString()), _message(message), _localized(std::move(localized))
    {
    }

    const QString& message() const noexcept { return _message; }
    int sqliteCode() const noexcept { return _sqliteCode; } // 0 when SQLite was not involved
    const Localized& localized() const noexcept { return _localized; } // empty: the message in every language
    QString toString() const { return QStringLiteral("Exception: ") + _message; }

private:
    QString _message;
    int _sqliteCode = 0;
    Localized _localized;
};
