// One description of a failure, whatever raised it: the store's AppException (with SQLite's code),
// a standard exception, or anything else. Screens show `message`; logs use `logText`, which never
// carries more than a short prefix of text that came from outside.
#pragma once

#include <QString>

#include <exception>

#include "core/utils/app_exception.h"

class AppError {
public:
    AppError() = default;
    explicit AppError(const QString& message, int sqliteCode = 0) : _message(message), _sqliteCode(sqliteCode) {}

    // Describes the exception behind the pointer; an empty pointer describes "unknown error".
    static AppError from(const std::exception_ptr& error);
    // Describes the exception being handled (call only inside a catch block).
    static AppError current() { return from(std::current_exception()); }

    const QString& message() const { return _message; }
    // The message as the catalogue's language reads it, where the failure says (the English
    // message otherwise: a store's or a server's own text has no other).
    QString messageIn(const AppLocalizations& l10n) const { return _localized ? _localized(l10n) : _message; }
    // What a screen shows: a failure that says itself in the user's language stands alone, as one
    // sentence in that language; any other follows the screen's prefix ("Error: ").
    QString shownAs(const QString& prefix, const AppLocalizations& l10n) const
    {
        return _localized ? _localized(l10n) : prefix + _message;
    }
    // The failure says itself in the user's language (a refusal of the program's own).
    bool saysItself() const { return bool(_localized); }
    int sqliteCode() const { return _sqliteCode; }
    bool isCancellation() const { return _cancelled; }
    // "Exception: <message>", as the data layer's own toString reads.
    QString toString() const { return QStringLiteral("Exception: ") + _message; }
    // The message cut to a length fit for one log line.
    QString logText() const;

    static AppError cancelled();
    // Turns the description back into an exception (AppException), for futures.
    std::exception_ptr toException() const;

private:
    QString _message = QStringLiteral("unknown error");
    AppException::Localized _localized;
    int _sqliteCode = 0;
    bool _cancelled = false;
};
