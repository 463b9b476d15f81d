// The sign-in and sign-up screen: one card (at most 400 wide) in a scrolling column with the logo
// and the product name, the name field (sign-up only), e-mail, password with its show/hide
// button, the main button (a spinner while busy), the biometric button (sign-in only, when the
// switch is on) and the switch between the two modes. The rules are LoginController's; errors
// show in a red snack bar, the restore note in a plain one, and the question about other
// accounts' unsent bills in a confirmation dialog.
#pragma once

#include "core/widgets/screen.h"
#include "features/auth/controllers/login_controller.h"

class Form;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QAction;
class TextField;

class LoginScreen : public Screen {
    Q_OBJECT
public:
    explicit LoginScreen(AppScope& scope, LoginController::Limits limits = {}, LoginController::Hooks hooks = {},
        QWidget* parent = nullptr);

    LoginController& controller() { return _controller; }

    void retranslate() override;
    void refresh() override { _mirror(); }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void _mirror();
    void _applyTheme();
    void _askAboutOtherBills(int bills);

    LoginController _controller;
    Form* _form = nullptr;
    QFrame* _card = nullptr;
    QLabel* _logo = nullptr;
    QLabel* _title = nullptr;
    TextField* _name = nullptr;
    TextField* _email = nullptr;
    TextField* _password = nullptr;
    QAction* _visibility = nullptr;
    QPushButton* _submit = nullptr;
    QProgressBar* _busy = nullptr;
    QPushButton* _biometric = nullptr;
    QPushButton* _switchMode = nullptr;
};
