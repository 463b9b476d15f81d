#include "form_dialog.h"

#include <QPointer>
#include <QShortcut>

#include "confirm_dialog.h"
#include "core/app_scope.h"
#include "core/async/futures.h"
#include "core/async/guarded.h"
#include "generated/app_localizations_own.h"

FormDialog::FormDialog(QWidget* parent, AppScope& scope) : QDialog(parent), _scope(scope)
{
    // Alt+Left goes back, here as on a page: out of the dialog. A shortcut, so that a field with
    // the focus does not take the key first.
    auto* back = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
    back->setContext(Qt::WindowShortcut);
    connect(back, &QShortcut::activated, this, &FormDialog::reject);
}

QFuture<bool> FormDialog::mayLeave()
{
    if (_agreed || !hasUnsavedWork()) return readyFuture(true);
    if (_asking) return readyFuture(false); // the question is open already
    _asking = true;
    const AppLocalizationsOwn own(_scope.l10n());
    const QFuture<bool> answer = ConfirmDialog::ask(this, own.leaveFormTitle(), own.leaveFormMessage(), own.leave(),
        own.stay(), true, ConfirmDialog::Focus::Cancel);
    const QPointer<FormDialog> self(this);
    const auto settle = [self](bool leave) {
        if (!self) return;
        self->_asking = false;
        if (!leave) return;
        self->_agreed = true;
        self->reject();
    };
    onSettled(answer, this, settle, [settle](const AppError&) { settle(false); });
    return answer;
}

void FormDialog::reject()
{
    if (_agreed || !hasUnsavedWork()) {
        QDialog::reject();
        return;
    }
    mayLeave();
}
