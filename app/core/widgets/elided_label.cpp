/*
 * Keeps the whole text and elides it at the right to the contents width on every paint. The size
 * hint asks for the full text's width, but the minimum is only two ellipsis widths, so a layout
 * may squeeze it.
 */
#include "elided_label.h"

#include <QPainter>

#include "core/utils/bidi_text.h"

ElidedLabel::ElidedLabel(QWidget* parent) : QFrame(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void ElidedLabel::setText(const QString& text)
{
    // Unchanged text returns early, skipping the geometry update and repaint.
    if (text == _text) return;
    _text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

QString ElidedLabel::shownText() const
{
    return fontMetrics().elidedText(_text, Qt::ElideRight, contentsRect().width());
}

void ElidedLabel::setAlignment(Qt::Alignment alignment)
{
    _alignment = alignment;
    update();
}

QSize ElidedLabel::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(_text), fontMetrics().height()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")) * 2, fontMetrics().height()};
}

void ElidedLabel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    // The elided text is isolated in the painter's direction before it is drawn.
    painter.drawText(contentsRect(), int(_alignment), BidiText::isolated(shownText(), painter.layoutDirection()));
}
