#include "audit_logs_screen.h"

#include <QListView>
#include <QVBoxLayout>

#include "core/widgets/app_bar.h"
#include "core/widgets/row_list_model.h"
#include "core/widgets/state_view.h"
#include "features/settings/widgets/audit_entry_delegate.h"

AuditLogsScreen::AuditLogsScreen(AppScope& scope, QWidget* parent) : Screen(scope, parent), _controller(scope)
{
    setObjectName(QStringLiteral("auditLogsScreen"));
    showMessagesOf(&_controller);
    _appBar = startPage();
    QVBoxLayout* layout = page();

    _model = new RowListModel(this);
    _model->setDisplayText([this](const QVariantMap& row) {
        const AuditEntryText t = _controller.present(row);
        return t.title + QLatin1Char('\n') + t.action + QLatin1Char('\n') + t.time + QLatin1Char('\n') + t.by;
    });
    _list = new QListView(this);
    _list->setObjectName(QStringLiteral("auditList"));
    _list->setModel(_model);
    _list->setItemDelegate(new AuditEntryDelegate([this](const QVariantMap& row) { return _controller.present(row); }, _list));
    _list->setFrameShape(QFrame::NoFrame);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    _list->setUniformItemSizes(true);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _state = new StateView(_list, this);
    _state->setObjectName(QStringLiteral("auditState"));
    layout->addWidget(_state, 1);

    connect(&_controller, &ScreenController::changed, this, &AuditLogsScreen::_mirror);
    setDefaultFocus(_list);
    retranslate();
    _controller.load();
}

void AuditLogsScreen::retranslate()
{
    _appBar->setTitle(l10n().securityAuditLogs());
    _mirror();
}

void AuditLogsScreen::_mirror()
{
    if (_controller.isLoading()) {
        _state->showLoading(l10n().loading());
        return;
    }
    // Only a new read gives the list new rows: after a language change or a failure reported over
    // the rows shown, the entry the keys move from stays (a reset of the model would drop it). The
    // model holds a copy of the list the controller read, which shares its storage, so the two are
    // told apart without comparing the entries (the log grows with the shop's history).
    const QList<QVariantMap>& entries = _controller.entries();
    if (_model->rows().constData() != entries.constData() || _model->rows().size() != entries.size())
        _model->setRows(entries);
    if (entries.isEmpty())
        _state->showEmpty(l10n().noSecurityEvents());
    else
        _state->showContent();
}
