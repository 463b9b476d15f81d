// The audit log viewer: "Security Audit Logs" over the device's security events, newest first,
// one row per entry drawn by AuditEntryDelegate; a progress text while reading and "No security
// events recorded yet." when there are none. Tapping a row does nothing.
#pragma once

#include "core/widgets/screen.h"
#include "features/settings/controllers/audit_logs_controller.h"

class AppBar;
class QListView;
class RowListModel;
class StateView;

class AuditLogsScreen : public Screen {
    Q_OBJECT
public:
    explicit AuditLogsScreen(AppScope& scope, QWidget* parent = nullptr);

    AuditLogsController& controller() { return _controller; }
    void retranslate() override;

private:
    void _mirror();

    AuditLogsController _controller;
    AppBar* _appBar = nullptr;
    StateView* _state = nullptr;
    RowListModel* _model = nullptr;
    QListView* _list = nullptr;
};
