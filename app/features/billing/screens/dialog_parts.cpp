/*
 * Builds the small pieces that dialogs share: a bold wrapping title, a wrapping line of plain
 * text, a hidden error line, a checkable toggle button, and a row that pushes a cancel button and
 * a confirm button to the right. Each function creates its widgets with the given parent and hands
 * them back for the caller to place.
 */
#include "dialog_parts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace DialogParts {

QLabel* title(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("dialogTitle"));
    // Plain text, so a title holding markup characters is shown as typed and never read as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont f = label->font();
    f.setBold(true);
    // The title is 15% larger than the inherited font; a 10 pt font becomes 11.5 pt.
    f.setPointSizeF(f.pointSizeF() * 1.15);
    label->setFont(f);
    return label;
}

QLabel* text(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QLabel* errorLine(QWidget* parent, const char* objectName)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(objectName));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // The "role" property lets a style sheet pick out error lines; the line stays hidden until a
    // caller gives it text and shows it.
    label->setProperty("role", "error");
    label->hide();
    return label;
}

QPushButton* toggle(QWidget* parent, const char* objectName, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(objectName));
    button->setCheckable(true);
    // Without this, a focused button inside a QDialog becomes the default, and Enter would press
    // it.
    button->setAutoDefault(false);
    button->setMinimumWidth(44);
    return button;
}

// The cancel and confirm buttons come back through the two out-pointers, which must be valid; the
// leading stretch right-aligns them, with cancel left of confirm.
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

} // namespace DialogParts
