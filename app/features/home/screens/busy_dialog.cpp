/*
 * A modal spinner dialog that only dismiss() can close. reject() ignores Esc, closeEvent refuses
 * any close not preceded by dismiss, and WA_DeleteOnClose deletes the dialog once it is dismissed.
 */
#include "busy_dialog.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

BusyDialog::BusyDialog(QWidget* parent, const QString& text) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("busyDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    auto* spinner = new QProgressBar(this);
    spinner->setObjectName(QStringLiteral("busySpinner"));
    spinner->setRange(0, 0); // runs without a known end
    spinner->setTextVisible(false);
    spinner->setFixedWidth(160);
    layout->addWidget(spinner, 0, Qt::AlignCenter);
    layout->addSpacing(12);
    auto* label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("busyText"));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    layout->addWidget(label);
}

void BusyDialog::dismiss()
{
    _closing = true;
    close();
}

void BusyDialog::closeEvent(QCloseEvent* event)
{
    // Any close request other than one made through dismiss is ignored, so the dialog stays until
    // the waited-for work ends.
    if (_closing)
        event->accept();
    else
        event->ignore();
}
