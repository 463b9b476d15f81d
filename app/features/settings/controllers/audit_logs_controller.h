// The rules of the audit log viewer: it reads every entry of the device's audit log once, off the
// UI thread, newest first, and says how each entry reads. Only reads; a reply that arrives after
// the screen closed is dropped (the controller is the guard).
//
// An entry reads as: a badge by action ("delete" red, "returnTx" orange, "edit" blue, anything
// else grey); the description, or "No description"; "Action: <ACTION> • Target: <TARGET>"; the
// time as "dd MMM yyyy, hh:mm AM" (the present time when the stored text is not a date); and
// "BY: " with the first four characters of the acting account's id and "...".
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include "core/screen_controller.h"

struct AuditEntryText {
    enum class Badge { Delete, Return, Edit, Other };
    Badge badge = Badge::Other;
    QString title;
    QString action;
    QString time;
    QString by;
};

class AuditLogsController : public ScreenController {
    Q_OBJECT
public:
    using ScreenController::ScreenController;

    void load();
    bool isLoading() const { return _loading; }
    const QList<QVariantMap>& entries() const { return _entries; }

    // How an entry reads, with `now` for a time stamp that is not a date.
    static AuditEntryText present(const QVariantMap& entry, const QDateTime& now);
    AuditEntryText present(const QVariantMap& entry) const;

private:
    bool _loading = true;
    QList<QVariantMap> _entries;
};
