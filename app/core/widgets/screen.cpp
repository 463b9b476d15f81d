#include "screen.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>

#include "core/async/app_error.h"
#include "core/screen_controller.h"
#include "navigator.h"
#include "snack_bar.h"

Screen::Screen(AppScope& scope, QWidget* parent) : QWidget(parent), _scope(scope) {}

void Screen::finish(const QVariant& result)
{
    if (Navigator* nav = Navigator::of(this)) nav->popScreen(this, result);
}

bool Screen::act(const char* what, const std::function<void()>& action, const QString& prefix)
{
    try {
        action();
        return true;
    } catch (...) {
        const AppError error = AppError::current();
        qWarning().noquote() << QLatin1String(what) + QStringLiteral(": ") + error.logText();
        SnackBar::show(this, prefix + error.message(), SnackBar::Kind::Error);
        return false;
    }
}

void Screen::showMessagesOf(ScreenController* controller)
{
    connect(controller, &ScreenController::failed, this,
            [this](const QString& message) { SnackBar::show(this, message, SnackBar::Kind::Error); });
    connect(controller, &ScreenController::notice, this,
            [this](const QString& message) { SnackBar::show(this, message, SnackBar::Kind::Success); });
}

void Screen::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

void Screen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (_defaultFocus && !isAncestorOf(QApplication::focusWidget())) _defaultFocus->setFocus();
}

void Retranslation::broadcast()
{
    QList<QPointer<QWidget>> widgets;
    for (QWidget* w : QApplication::allWidgets()) widgets << w;
    for (const QPointer<QWidget>& w : widgets) {
        if (!w) continue; // a retranslation may rebuild part of a screen
        QEvent event(QEvent::LanguageChange);
        QCoreApplication::sendEvent(w, &event);
    }
}
