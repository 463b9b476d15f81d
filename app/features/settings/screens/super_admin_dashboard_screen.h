// The super administrator's dashboard: "User Directory Query" with a search field and its button;
// under them, in this order of precedence, a progress text while a search runs, the search's
// message, or the accounts found (name, e-mail, role), each opening its AccountDialog. Acting as an
// account shows a dialog that cannot be dismissed until it ends; success makes the home screen the
// only screen, a failure is shown in red. The rules are SuperAdminController's.
#pragma once

#include <QPointer>

#include "core/widgets/screen.h"
#include "features/settings/controllers/super_admin_controller.h"

class AppBar;
class QDialog;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class RowListModel;

class SuperAdminDashboardScreen : public Screen {
    Q_OBJECT
public:
    explicit SuperAdminDashboardScreen(AppScope& scope, QWidget* parent = nullptr);

    SuperAdminController& controller() { return _controller; }
    void retranslate() override;

    void openAccount(int row);
    void editAccount(const AccountEntry& entry);
    void editBusiness(const QString& accountId, const QVariantMap& business);

private:
    void _mirror();
    void _search();
    void _actAs(const QString& accountId);

    SuperAdminController _controller;
    AppBar* _appBar = nullptr;
    QLineEdit* _field = nullptr;
    QPushButton* _button = nullptr;
    QStackedWidget* _area = nullptr;
    QLabel* _progress = nullptr;
    QLabel* _message = nullptr;
    QListView* _list = nullptr;
    RowListModel* _model = nullptr;
    QDialog* _actingDialog = nullptr;
    QPointer<QDialog> _accountDialog;
};
