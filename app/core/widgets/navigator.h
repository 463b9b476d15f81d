// Navigator: the stack of screens in the main window. A screen is pushed and its caller gets the
// screen's result back as a future (settled when the screen leaves the stack: with the value it
// popped with, or an empty QVariant when it was closed by going back or by a replace of the whole
// stack); replaceAll puts one screen in place of the whole stack (sign-in, sign-out, restore).
// Screens can also be pushed by route name; each feature area registers its screens with the
// RouteRegistry, so no file builds them all.
//
// The navigator owns its screens: a screen leaving the stack is deleted on the next turn of the
// event loop, after its result has been delivered to its caller. Results reach a caller only while
// the caller lives (onSettled with the caller as guard). Alt+Left and the app bar's back button go
// back one screen; the root screen is never popped. Going back as the user does, and closing the
// window, first asks the screens (Screen::mayLeave) so that one holding work not saved can ask the
// user; closing the window asks the form dialogs open over it (FormDialog) before them. When the
// answer is no, everything stays as it was.
#pragma once

#include <QFuture>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStackedWidget>
#include <QVariant>
#include <QVariantMap>

#include <memory>

#include "core/async/futures.h"

struct AppScope;

class Navigator : public QStackedWidget {
    Q_OBJECT
public:
    explicit Navigator(AppScope& scope, QWidget* parent = nullptr);
    ~Navigator() override;

    // The navigator that shows the widget (the nearest above it), or null.
    static Navigator* of(const QWidget* widget);

    QFuture<QVariant> push(QWidget* screen);
    // Builds the screen registered under the route with the arguments; an unknown route throws.
    QFuture<QVariant> pushNamed(const QString& route, const QVariantMap& arguments = {});
    // Takes the top screen off with its result; the root stays.
    void pop(const QVariant& result = {});
    // Pops this screen when it is the top one (a screen finishing itself); false otherwise.
    bool popScreen(QWidget* screen, const QVariant& result = {});
    // The user goes back from the top screen: popped with no result once it agrees to be left.
    void goBack();
    void replaceAll(QWidget* screen);
    void replaceAllNamed(const QString& route, const QVariantMap& arguments = {});

    // A screen built ahead of time, unseen (the splash builds the sign-in check while it plays),
    // kept for its route until it is taken; the navigator owns it until then. Built as a hidden
    // child of the navigator, it joins the stack without being styled again.
    void keepPrepared(const QString& route, QWidget* screen);
    // The screen kept for the route, now the caller's; null when none was. A kept screen of another
    // route is dropped: it was prepared for a way the program did not go. replaceAllNamed takes the
    // screen kept for its route when it is given no arguments.
    QWidget* takePrepared(const QString& route);

    QWidget* top() const;
    int depth() const { return _stack.size(); }
    QList<QWidget*> screens() const;

signals:
    void stackChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Entry {
        QPointer<QWidget> screen;
        SettleOnce<QVariant> result;
    };
    void _show(QWidget* screen);
    void _remove(Entry entry, const QVariant& result);

    // The first open form dialog, else the first screen from the top, that does not agree at once
    // to be left, with its pending answer; null when every one agrees.
    QWidget* _askToLeave(QFuture<bool>* answer);
    void _watchWindow();

    AppScope& _scope;
    QList<Entry> _stack;
    QPointer<QWidget> _watchedWindow;
    bool _asking = false;       // a screen is asking the user whether to leave
    bool _closeAgreed = false;  // the user agreed to close the window
    QString _preparedRoute;
    std::unique_ptr<QWidget> _prepared;
};
