/*
 * Builders for the widgets that dialogs share. Each builder creates its widget under the given
 * parent, sets its object name and style properties, and returns it. The row builders also return
 * the buttons they create through out-pointers. Labels are set to plain text and word wrap, and
 * lockedWarning builds on text(). setTone restyles a label after it is built. fitToWindow passes
 * straight through to DialogFit::toWindow.
 */
#include "dialog_parts.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>

#include <algorithm>

#include "core/widgets/app_icons.h"
#include "core/widgets/dialog_fit.h"

namespace DialogParts {

QLabel* title(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("dialogTitle"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont f = label->font();
    f.setBold(true);
    // The title is bold and 15% larger than the label's font: a 10-point font becomes 11.5 points.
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

// The line starts hidden and empty; the caller sets a text and shows it when there is an error to
// report.
QLabel* errorLine(QWidget* parent, const char* objectName)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(objectName));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setProperty("role", "error");
    label->hide();
    return label;
}

QFrame* lockedWarning(QWidget* parent, const char* objectName, const QString& text, const QColor& errorColor)
{
    auto* box = new QFrame(parent);
    box->setObjectName(QLatin1String(objectName));
    QColor fill = errorColor;
    // The fill is the error colour at 12% opacity, written as #AARRGGBB so the style sheet keeps
    // the alpha.
    fill.setAlphaF(0.12f);
    // The selector names this frame's object name, so the border and fill apply to the box itself.
    box->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid %2; border-radius: 8px; background-color: %3; }")
                           .arg(QLatin1String(objectName), errorColor.name(), fill.name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(8);
    auto* icon = new QLabel(box);
    // The pixmap is rendered at the box's device pixel ratio, so the 20×20 lock stays sharp on
    // high-density screens.
    icon->setPixmap(AppIcons::icon(AppIcons::Name::Lock, errorColor).pixmap(QSize(20, 20), box->devicePixelRatioF()));
    icon->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    row->addWidget(icon, 0, Qt::AlignTop);
    QLabel* label = DialogParts::text(box, text);
    label->setProperty("role", "error");
    label->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    row->addWidget(label, 1);
    return box;
}

QPushButton* toggle(QWidget* parent, const char* objectName, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(objectName));
    button->setCheckable(true);
    button->setAutoDefault(false);
    button->setMinimumWidth(44);
    // The chosen one is filled, the other plain.
    button->setFlat(true);
    // Flat means off: checking the button fills it, and unchecking flattens it again.
    QObject::connect(button, &QPushButton::toggled, button, [button](bool on) { button->setFlat(!on); });
    return button;
}

void setTone(QLabel* label, Tone tone)
{
    if (tone == Tone::bad) {
        label->setStyleSheet(QString());
        label->setProperty("role", "error");
    } else {
        label->setProperty("role", QVariant());
        // A window colour with a lightness under 128 counts as a dark theme and gets the lighter
        // green, so the text stays readable.
        const bool dark = label->palette().color(QPalette::Window).lightness() < 128;
        label->setStyleSheet(dark ? QStringLiteral("color: #81C784;") : QStringLiteral("color: #2E7D32;"));
    }
    // A changed dynamic property or style sheet does not restyle the label by itself; unpolishing
    // and polishing again applies the new role.
    label->style()->unpolish(label);
    label->style()->polish(label);
}

void fitToWindow(QDialog* dialog, QWidget* window, QScrollArea* scroll)
{
    DialogFit::toWindow(dialog, window, scroll);
}

QHBoxLayout* discountRow(QWidget* parent, QWidget* field, QPushButton** flat, QPushButton** percent)
{
    auto* row = new QHBoxLayout;
    // The field takes all the stretch, and the two toggles keep their own width at the bottom of
    // the row.
    row->addWidget(field, 1);
    *flat = toggle(parent, "discountFlatButton", QStringLiteral("₹"));
    *percent = toggle(parent, "discountPercentButton", QStringLiteral("%"));
    row->addWidget(*flat, 0, Qt::AlignBottom);
    row->addWidget(*percent, 0, Qt::AlignBottom);
    return row;
}

QHBoxLayout* buttons(QDialog* dialog, const QString& cancelText, const char* cancelName, QPushButton** cancel,
    const QString& confirmText, const char* confirmName, QPushButton** confirm)
{
    auto* row = new QHBoxLayout;
    // The leading stretch pushes both buttons to the right end, with cancel first.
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
