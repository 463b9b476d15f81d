#include "team_dialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TeamDialog::TeamDialog(const QString& objectName, const QString& actionName, int minimumWidth, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(objectName);
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumWidth(minimumWidth);
    auto* layout = new QVBoxLayout(this);
    _title = new QLabel(this);
    _title->setObjectName(QStringLiteral("dialogTitle"));
    _title->setTextFormat(Qt::PlainText);
    _title->setWordWrap(true);
    QFont font = _title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.15);
    _title->setFont(font);
    layout->addWidget(_title);
    _body = new QVBoxLayout;
    layout->addLayout(_body);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    _cancel = new QPushButton(this);
    _cancel->setObjectName(QStringLiteral("cancelButton"));
    _cancel->setFlat(true);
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
