#include "app_style.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include "core/utils/bidi_text.h"
#include "keyboard_focus.h"

namespace {

// Set on a line edit whose alignment this style chose (the page's start), so that it is chosen
// again when the page turns round, and left alone where a screen chose one itself.
const char* const kStartAligned = "_appStyleStartAligned";

// A label that lays its text out as a document (rich text, or text the user may select) does not
// draw through drawItemText: it is placed at the page's start the way line edits are.
bool drawsAsDocument(const QLabel* label)
{
    const Qt::TextFormat format = label->textFormat();
    const bool rich = format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(label->text()));
    return rich || (label->textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard));
}

template <typename W>
void alignToPageStart(W* edit)
{
    const Qt::Alignment horizontal = edit->alignment() & Qt::AlignHorizontal_Mask;
    const bool leading = horizontal == Qt::AlignLeft;
    const bool ours = edit->property(kStartAligned).toBool() && horizontal == (Qt::AlignRight | Qt::AlignAbsolute);
    if (!leading && !ours) return;
    const Qt::Alignment side = edit->isRightToLeft() ? Qt::AlignRight | Qt::AlignAbsolute : Qt::AlignLeft;
    edit->setAlignment((edit->alignment() & Qt::AlignVertical_Mask) | side);
    edit->setProperty(kStartAligned, true);
}

// A tool button's focus ring (the style sheet's [focusMark="true"]) shows only for focus that
// came from the keyboard (keyboard_focus.h): the focus a screen or the window gives its first
// control as it opens leaves the button looking as it did.
void followFocusMark(QToolButton* button, const QFocusEvent* event)
{
    const bool before = button->property("focusMark").toBool();
    bool mark = false;
    if (event->type() == QEvent::FocusIn) {
        mark = KeyboardFocus::marks(event->reason(), before);
    } else if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) {
        mark = before; // comes back as it was with the window or after the popup
    }
    if (mark == before) return;
    button->setProperty("focusMark", mark);
    button->style()->unpolish(button);
    button->style()->polish(button);
    button->update();
}

} // namespace

AppStyle::AppStyle(QStyle* base) : QProxyStyle(base) {}

void AppStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->installEventFilter(this);
        alignToPageStart(edit);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->installEventFilter(this);
        if (drawsAsDocument(label)) alignToPageStart(label);
    } else if (qobject_cast<QToolButton*>(widget)) {
        widget->installEventFilter(this);
    }
}

void AppStyle::unpolish(QWidget* widget)
{
    if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QLabel*>(widget) || qobject_cast<QToolButton*>(widget))
        widget->removeEventFilter(this);
    QProxyStyle::unpolish(widget);
}

bool AppStyle::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::Show) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched)) alignToPageStart(edit);
        if (auto* label = qobject_cast<QLabel*>(watched); label && drawsAsDocument(label)) alignToPageStart(label);
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        if (auto* button = qobject_cast<QToolButton*>(watched)) followFocusMark(button, static_cast<QFocusEvent*>(event));
    return QProxyStyle::eventFilter(watched, event);
}

void AppStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal, bool enabled,
                            const QString& text, QPalette::ColorRole textRole) const
{
    // A label whose text reads left to right asks for that direction, and Qt has already turned
    // its alignment to the text's sides; on a right-to-left page they are turned round to the
    // page's, unless the label asked for an absolute side itself.
    const auto* label = painter ? dynamic_cast<const QLabel*>(painter->device()) : nullptr;
    if (label && label->isRightToLeft() && (flags & Qt::TextForceLeftToRight) && !(label->alignment() & Qt::AlignAbsolute)) {
        const int horizontal = flags & (Qt::AlignLeft | Qt::AlignRight);
        if (horizontal == Qt::AlignLeft || horizontal == Qt::AlignRight) flags ^= Qt::AlignLeft | Qt::AlignRight;
    }
    // A push button with an icon puts its label beside the icon by aligning it to the icon's side
    // of the rest of the button; on a right-to-left button the painter would turn that side round
    // again and leave the label at the button's far edge.
    const auto* button = painter ? dynamic_cast<const QPushButton*>(painter->device()) : nullptr;
    if (button && button->isRightToLeft() && !button->icon().isNull() && (flags & Qt::AlignRight)) flags |= Qt::AlignAbsolute;
    // Only a line laid out right to left moves the parts of a left-to-right run about.
    const bool rightToLeftLine = (flags & Qt::TextForceRightToLeft)
        || (!(flags & Qt::TextForceLeftToRight) && painter && painter->layoutDirection() == Qt::RightToLeft);
    QProxyStyle::drawItemText(painter, rect, flags, pal, enabled, rightToLeftLine ? BidiText::isolated(text) : text, textRole);
}
