/*
 * Converts any caught exception into an AppError, trims messages for log lines, and rebuilds an
 * AppException from an AppError so that futures can carry it.
 */
#include "app_error.h"

#include <QException>

#include "core/utils/app_exception.h"

namespace {
// For example, a 250-character message is logged as its first 200 characters followed by "… (250
// characters)".
constexpr int kLogLimit = 200;
}

AppError AppError::from(const std::exception_ptr& error)
{
    if (!error) return AppError();
    try {
        std::rethrow_exception(error);
    } catch (const AppException& e) {
        AppError described(e.message(), e.sqliteCode());
        described._localized = e.localized();
        return described;
    } catch (const QUnhandledException& e) {
        // Qt wraps foreign exceptions thrown inside its futures, so the inner one is unwrapped and
        // described.
        return e.exception() ? from(e.exception()) : AppError();
    } catch (const std::exception& e) {
        return AppError(QString::fromUtf8(e.what()));
    } catch (...) {
        return AppError();
    }
}

QString AppError::logText() const
{
    if (_message.size() <= kLogLimit) return _message;
    return _message.left(kLogLimit) + QStringLiteral("… (%1 characters)").arg(_message.size());
}

AppError AppError::cancelled()
{
    AppError e(QStringLiteral("Cancelled"));
    e._cancelled = true;
    return e;
}

std::exception_ptr AppError::toException() const
{
    // A localized failure is rebuilt with its localizer, and this constructor is not given the
    // SQLite code.
    if (_localized) return std::make_exception_ptr(AppException(_message, _localized));
    return std::make_exception_ptr(AppException(_message, _sqliteCode));
}
