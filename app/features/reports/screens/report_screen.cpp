// See report_screen.h.
#include "report_screen.h"

#include <QBoxLayout>
#include <QScrollArea>
#include <QToolButton>

#include "core/widgets/app_bar.h"
#include "core/widgets/kit_texts.h"
#include "core/widgets/state_view.h"
#include "features/reports/controllers/report_controller.h"
#include "providers/theme_provider.h"

// Stores only the reference, because the derived screen's controller is not yet constructed when
// this runs.
ReportScreen::ReportScreen(AppScope& scope, ReportController& report, QWidget* parent)
    : Screen(scope, parent), _report(report)
{
}

AppBar* ReportScreen::startReport(const QString& objectName)
{
    setObjectName(objectName);
    showMessagesOf(&_report);
    return startPage();
}

// Each call adds a new state view and a new pair of connections, so a screen calls it once. The
// state view is stretched to fill the layout's remaining height.
StateView* ReportScreen::stateOver(QWidget* content, QBoxLayout* into)
{
    if (!into) into = page();
    _state = new StateView(content, into->parentWidget());
    into->addWidget(_state, 1);
    connect(&_report, &ScreenController::changed, this, [this] { mirror(); });
    connect(&scope().themeProvider(), &ThemeProvider::changed, this, [this] { restyle(); });
    return _state;
}

QToolButton* ReportScreen::addBarButton(AppBar* bar, const QString& objectName)
{
    QToolButton* button = bar->addAction(objectName, QString());
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIconSize(QSize(22, 22));
    return button;
}

// The scroll area resizes its page to its own width. The caller lays out *page and must set it on
// the area.
QScrollArea* ReportScreen::scrollingPage(QWidget** page)
{
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    *page = new QWidget(scroll);
    return scroll;
}

// Loading takes precedence over an error left from an earlier read.
bool ReportScreen::showsReadState()
{
    if (_report.isLoading()) {
        _state->showLoading(KitTexts::text(KitTexts::Word::LoadingReport, l10n().languageCode()));
        return true;
    }
    if (!_report.error().isEmpty()) {
        _state->showError(
            _report.error(), KitTexts::text(KitTexts::Word::Retry, l10n().languageCode()), [this] { retry(); });
        return true;
    }
    return false;
}

// For example, with shown 0 and generation 1 it returns true and sets shown to 1; the next call
// returns false until another read completes.
bool ReportScreen::tookNewRead(int& shown) const
{
    if (shown == _report.generation()) return false;
    shown = _report.generation();
    return true;
}
