/*
 * Builds the frame the team dialogs share: the title, an empty body layout for the subclass's
 * fields, and the Cancel and action button row. A language change calls the subclass's
 * retranslate().
 */
#include "team_dialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/widgets/dialog_title.h"

TeamDialog::TeamDialog(const QString& objectName, const QString& actionName, int minimumWidth, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(objectName);
    // The dialog deletes itself once closed, so callers must not use its pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumWidth(minimumWidth);
    auto* layout = new QVBoxLayout(this);
    _title = new DialogTitle(QString(), this);
    _title->setWordWrap(true);
    layout->addWidget(_title);
    _body = new QVBoxLayout;
    layout->addLayout(_body);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    _cancel = new QPushButton(this);
    _cancel->setObjectName(QStringLiteral("cancelButton"));
    _cancel->setFlat(true);
    // Only the action button answers Enter; Cancel does not become the default when it takes
    // focus.
    _cancel->setAutoDefault(false);
    _action = new QPushButton(this);
    _action->setObjectName(actionName);
    _action->setDefault(true);
    buttons->addWidget(_cancel);
    buttons->addWidget(_action);
    layout->addLayout(buttons);
    connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TeamDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) retranslate();
    QDialog::changeEvent(event);
}
