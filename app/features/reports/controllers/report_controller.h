// ReportController: the base of the report screens' rules. A report is read off the UI thread
// through the store reader and comes back on the event loop; meanwhile the controller is loading.
//
// The state of its reads is a ReadState (core/read_state.h): the newest read wins, a closed
// screen is never called back, and a value the controller cannot use fails the read like a
// failed query. error() holds the reason alone, without a prefix.
#pragma once

#include <QString>

#include <functional>
#include <utility>

#include "core/database/store_reader.h"
#include "core/read_state.h"
#include "core/screen_controller.h"

class ReportController : public ScreenController {
    Q_OBJECT
public:
    ReportController(AppScope& scope, bool loadingAtFirst, QObject* parent = nullptr)
        : ScreenController(scope, parent), _read(loadingAtFirst, QString())
    {
    }

    bool isLoading() const { return _read.isLoading(); }
    // The failure of the last read, empty when it worked (or none has ended yet).
    const QString& error() const { return _read.error(); }
    // Counts the reads whose value was taken: a view hands rows to its model when this moves.
    int generation() const { return _read.taken(); }

protected:
    // Runs the query on the store reader; `apply` takes the value on the UI thread. Emits
    // changed() when the read starts and when it ends.
    template <typename T, typename Apply>
    void read(const char* what, std::function<T(DatabaseHelper&)> query, Apply apply)
    {
        follow(what, scope().storeReader().read<T>(std::move(query)), std::move(apply));
    }
    // The same for work already under way off the UI thread.
    template <typename T, typename Apply>
    void follow(const char* what, const QFuture<T>& future, Apply apply)
    {
        _read.start(this, what, future, std::move(apply));
    }

private:
    ReadState _read;
};
