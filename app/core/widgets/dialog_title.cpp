#include "dialog_title.h"

DialogTitle::DialogTitle(const QString& title, QWidget* parent) : QLabel(title, parent)
{
    setObjectName(QStringLiteral("dialogTitle"));
    setTextFormat(Qt::PlainText);
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.15);
    setFont(f);
}
