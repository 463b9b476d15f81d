#include "dialog_text.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace DialogText {

QLabel* errorLine(QWidget* parent, const char* objectName)
{
    QLabel* label = plainLabel(parent, objectName);
    label->setProperty("role", "error");
    label->hide();
    return label;
}

QHBoxLayout* buttons(QDialog* dialog, const QString& cancelText, const char* cancelName, QPushButton** cancel,
    const QString& confirmText, const char* confirmName, QPushButton** confirm)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    *cancel = new QPushButton(cancelText, dialog);
    (*cancel)->setObjectName(QLatin1String(cancelName));
    (*cancel)->setFlat(true);
    (*cancel)->setAutoDefault(false);
    *confirm = new QPushButton(confirmText, dialog);
    (*confirm)->setObjectName(QLatin1String(confirmName));
    (*confirm)->setAutoDefault(false);
    row->addWidget(*cancel);
    row->addWidget(*confirm);
    return row;
}

} // namespace DialogText
