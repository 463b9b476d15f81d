// See report_screen.h.
#include "report_screen.h"

#include <QBoxLayout>

#include "core/widgets/app_bar.h"
#include "core/widgets/kit_texts.h"
#include "core/widgets/state_view.h"
#include "features/reports/controllers/report_controller.h"
#include "providers/theme_provider.h"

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

StateView* ReportScreen::stateOver(QWidget* content, QBoxLayout* into)
{
    if (!into) into = page();
    _state = new StateView(content, into->parentWidget());
    into->addWidget(_state, 1);
    connect(&_report, &ScreenController::changed, this, [this] { mirror(); });
    connect(&scope().themeProvider(), &ThemeProvider::changed, this, [this] { restyle(); });
    return _state;
}

bool ReportScreen::showsReadState()
{
    if (_report.isLoading()) {
        _state->showLoading(QString());
        return true;
    }
    if (!_report.error().isEmpty()) {
        _state->showError(
            _report.error(), KitTexts::text(KitTexts::Word::Retry, l10n().languageCode()), [this] { retry(); });
        return true;
    }
    return false;
}

bool ReportScreen::tookNewRead(int& shown) const
{
    if (shown == _report.generation()) return false;
    shown = _report.generation();
    return true;
}
