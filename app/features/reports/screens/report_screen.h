// ReportScreen: the skeleton of the report screens. Each is a page with an app bar, the report's
// content under a StateView, and a ReportController whose reads the page mirrors:
//   the controller is loading  -> the state view's indicator
//   its last read failed       -> the failure and "Retry", which reads again (retry())
//   otherwise                  -> the screen's own content (an empty notice, or the figures)
// From stateOver() on, the screen mirrors the controller on every changed() and restyles on every
// theme change. A report's rows are handed to its model once per read (tookNewRead()), so a
// search, a theme or a language change only redraws them.
#pragma once

#include "core/widgets/screen.h"

class AppBar;
class QBoxLayout;
class QScrollArea;
class QToolButton;
class ReportController;
class StateView;

class ReportScreen : public Screen {
    Q_OBJECT
protected:
    // `report` is the screen's own controller, a member of the screen: it is used from
    // startReport() on, once it has been made.
    ReportScreen(AppScope& scope, ReportController& report, QWidget* parent);

    // Starts the page: its object name, the controller's failures and notices in the snack bar,
    // and the app bar, which it returns.
    AppBar* startReport(const QString& objectName);
    // Puts `content` under the state view, which fills the rest of `into` (the page unless given).
    StateView* stateOver(QWidget* content, QBoxLayout* into = nullptr);
    StateView* state() const { return _state; }
    // A button on the bar that shows its 22-pixel icon alone, as the reports' bar buttons do.
    QToolButton* addBarButton(AppBar* bar, const QString& objectName);
    // A scrolling page for content taller than the window: the page in *page, to lay out and then
    // set on the scroll area returned, which goes under the state view.
    QScrollArea* scrollingPage(QWidget** page);

    // Shows the indicator while the report loads, or the failure of its last read with "Retry";
    // false when neither holds and the screen is to show its content.
    bool showsReadState();
    // True once for every read whose value was taken since `shown`, which it brings up to date.
    bool tookNewRead(int& shown) const;

    virtual void mirror() = 0;
    virtual void retry() = 0;
    virtual void restyle() { }

private:
    ReportController& _report;
    StateView* _state = nullptr;
};
