// The sign-in check's screen: a spinner while it asks, the sign-in screen or the home screen shown
// in place (this screen stays at the bottom of the stack), "Restoring your workspace..." under a
// spinner while the account is restored, and the business set-up in place of the whole stack when
// the account has no business after all. The rules are AuthCheckController's.
#pragma once

#include <QPointer>

#include "core/widgets/screen.h"
#include "features/auth/controllers/auth_check_controller.h"

class QLabel;
class QStackedWidget;

class AuthCheck : public Screen {
    Q_OBJECT
public:
    explicit AuthCheck(AppScope& scope, AuthCheckController::Limits limits = {}, AuthCheckController::Hooks hooks = {},
        QWidget* parent = nullptr);

    AuthCheckController& controller() { return _controller; }
    // The screen shown in place (the sign-in or the home screen), null while none is.
    QWidget* content() const { return _content; }

    void retranslate() override;
    // Builds the screen of a route in place and draws it once, unseen, ahead of the check (the
    // splash does so while it plays): when the check comes to that route, it shows at once.
    void prepare(const QString& route);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void _mirror();
    void _showInPlace(const QString& route);

    AuthCheckController _controller;
    QStackedWidget* _pages = nullptr;
    QWidget* _loading = nullptr;
    QWidget* _restoring = nullptr;
    QLabel* _restoringText = nullptr;
    QPointer<QWidget> _content;
    QString _contentRoute;
    bool _errorShown = false;
};
