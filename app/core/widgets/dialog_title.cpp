/*
 * Builds the bold, 1.15-times-larger plain-text dialog heading, which wraps only when Wraps is
 * passed.
 */
#include "dialog_title.h"

DialogTitle::DialogTitle(const QString& title, QWidget* parent, Lines lines) : QLabel(title, parent)
{
    setObjectName(QStringLiteral("dialogTitle"));
    setTextFormat(Qt::PlainText);
    setWordWrap(lines == Wraps);
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.15);
    setFont(f);
}
