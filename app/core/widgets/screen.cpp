/*
 * Gives every screen its shared behaviour: leaving through the navigator, asking before unsaved
 * work is left, Escape as back, running actions with failures sent to the snack bar, and the page
 * column with its app bar. startPage() stores the column and bar that page() and _translateBar()
 * use later. The bar's back text is set when the bar is made and again on each LanguageChange,
 * before the screen's own retranslate(). Retranslation::broadcast sends that event to every
 * widget.
 */
#include "screen.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "core/async/app_error.h"
#include "core/async/futures.h"
#include "app_bar.h"
#include "confirm_dialog.h"
#include "generated/app_localizations_own.h"
#include "core/screen_controller.h"
#include "kit_texts.h"
#include "navigator.h"
#include "snack_bar.h"

Screen::Screen(AppScope& scope, QWidget* parent) : QWidget(parent), _scope(scope) {}

void Screen::finish(const QVariant& result)
{
    // When no navigator is found for this screen, the call does nothing.
    if (Navigator* nav = Navigator::of(this)) nav->popScreen(this, result);
}

QFuture<bool> Screen::mayLeave()
{
    if (!hasUnsavedWork()) return readyFuture(true);
    const AppLocalizationsOwn own(l10n());
    // Focus::Cancel puts the keyboard on the stay choice.
    return ConfirmDialog::ask(this, own.leaveFormTitle(), own.leaveFormMessage(), own.leave(), own.stay(), true,
        ConfirmDialog::Focus::Cancel);
}

void Screen::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Only the top screen of a stack deeper than one goes back. On the root screen, or with
        // any modifier held, Escape passes on to QWidget's handling.
        if (Navigator* nav = Navigator::of(this); nav && nav->top() == this && nav->depth() > 1) {
            nav->goBack();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

bool Screen::act(const char* what, const std::function<void()>& action, const QString& prefix)
{
    try {
        action();
        return true;
    } catch (...) {
        // Read inside the catch block, while the exception is still being handled.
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

QVBoxLayout* Screen::pageColumn(QWidget* owner)
{
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

AppBar* Screen::startPage(const QString& title, QWidget* owner)
{
    if (!owner) owner = this;
    // The column and bar are kept for page() and _translateBar(); a second startPage() replaces
    // both.
    _page = pageColumn(owner);
    _appBar = new AppBar(title, owner);
    _page->addWidget(_appBar);
    _translateBar();
    return _appBar;
}

void Screen::_translateBar()
{
    if (_appBar) _appBar->setBackText(KitTexts::text(KitTexts::Word::Back, l10n().languageCode()));
}

void Screen::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The bar is translated before retranslate(), so the screen's own texts and its bar change
        // together.
        _translateBar();
        retranslate();
    }
    QWidget::changeEvent(event);
}

void Screen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Focus moves only when nothing inside the screen holds it already, so a field the user was in
    // keeps it when the screen shows again.
    if (_defaultFocus && !isAncestorOf(QApplication::focusWidget())) _defaultFocus->setFocus();
}

void Retranslation::broadcast()
{
    // Pointers are gathered first because a LanguageChange handler may delete widgets; QPointer
    // turns those into null.
    QList<QPointer<QWidget>> widgets;
    for (QWidget* w : QApplication::allWidgets()) widgets << w;
    for (const QPointer<QWidget>& w : widgets) {
        if (!w) continue; // a retranslation may rebuild part of a screen
        QEvent event(QEvent::LanguageChange);
        QCoreApplication::sendEvent(w, &event);
    }
}
