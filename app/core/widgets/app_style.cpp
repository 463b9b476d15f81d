#include "app_style.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "core/utils/bidi_text.h"

AppStyle::AppStyle(QStyle* base) : QProxyStyle(base) {}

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
