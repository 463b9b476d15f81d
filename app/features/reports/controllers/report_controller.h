// ReportController: the base of the report screens' rules. A report is read off the UI thread
// through the store reader and comes back on the event loop; meanwhile the controller is loading.
//
// States of one read:   loading --value--> loaded        (error() empty)
//                              \--failure--> failed       (error() holds the text to show)
// (1) The newest read wins: a read asked while another runs supersedes it, and the answer of the
//     superseded one is dropped, so a slow earlier read never overwrites a later one.
// (2) A controller that is gone (its screen closed) is never called back (onSettled's guard).
// (3) What a read returns is applied inside run(): a value the controller cannot use fails the
//     read like a failed query, never escapes as an exception.
#pragma once

#include <QDebug>
#include <QString>

#include <functional>
#include <utility>

#include "core/database/store_reader.h"
#include "core/screen_controller.h"

class ReportController : public ScreenController {
    Q_OBJECT
public:
    ReportController(AppScope& scope, bool loadingAtFirst, QObject* parent = nullptr)
        : ScreenController(scope, parent), _loading(loadingAtFirst)
    {
    }

    bool isLoading() const { return _loading; }
    // The failure of the last read, empty when it worked (or none has ended yet).
    const QString& error() const { return _error; }
    // Counts the reads whose value was taken: a view hands rows to its model when this moves.
    int generation() const { return _generation; }

protected:
    // Runs the query on the store reader; `apply` takes the value on the UI thread. Emits
    // changed() when the read starts and when it ends.
    template <typename T, typename Apply>
    void read(const char* what, std::function<T(DatabaseHelper&)> query, Apply apply)
    {
        const int ticket = ++_ticket;
        _loading = true;
        _error.clear();
        emit changed();
        onSettled(
            scope().storeReader().read<T>(std::move(query)), this,
            [this, ticket, what, apply = std::move(apply)](T value) mutable {
                if (ticket != _ticket) return;
                _loading = false;
                try {
                    apply(std::move(value));
                    ++_generation;
                } catch (...) {
                    _fail(what, AppError::current());
                }
                emit changed();
            },
            [this, ticket, what](const AppError& error) {
                if (ticket != _ticket) return;
                _loading = false;
                _fail(what, error);
                emit changed();
            });
    }

private:
    void _fail(const char* what, const AppError& error)
    {
        qWarning().noquote() << QLatin1String(what) + QStringLiteral(": ") + error.logText();
        _error = error.message();
    }

    int _ticket = 0;
    int _generation = 0;
    bool _loading = false;
    QString _error;
};
