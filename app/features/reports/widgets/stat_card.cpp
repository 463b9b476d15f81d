/*
 * A framed figure card with a mark, a small title and a large bold value in one column. setLook
 * colours the frame, mark and texts from a hue and theme; setValue and resizeEvent both call _fit,
 * which shrinks the value's font so the text fits the card's width.
 */
#include "stat_card.h"

#include <QLabel>
#include <QVBoxLayout>

StatCard::StatCard(const QString& objectName, QWidget* parent) : QFrame(parent)
{
    setObjectName(objectName);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(6);
    _markLabel = new QLabel(this);
    _markLabel->setFixedSize(26, 26);
    column->addWidget(_markLabel);
    _title = new QLabel(this);
    _title->setObjectName(objectName + QStringLiteral("Title"));
    _title->setTextFormat(Qt::PlainText);
    _title->setWordWrap(true);
    QFont small = _title->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    _title->setFont(small);
    column->addWidget(_title);
    _value = new QLabel(this);
    _value->setObjectName(objectName + QStringLiteral("Value"));
    _value->setTextFormat(Qt::PlainText);
    _value->setMinimumWidth(0);
    // Ignoring the horizontal hint means a long value cannot widen the card; _fit shrinks the font
    // instead.
    _value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont big = _value->font();
    big.setBold(true);
    // The full size is kept so that each _fit starts from it, not from an already shrunk font.
    _baseSize = big.pointSizeF() * 1.45;
    big.setPointSizeF(_baseSize);
    _value->setFont(big);
    column->addWidget(_value);
}

void StatCard::setLook(ReportMarks::Mark mark, ReportPalette::Hue hue, bool dark)
{
    _mark = mark;
    _hue = hue;
    const QColor color = ReportPalette::color(hue, dark);
    _markLabel->setPixmap(ReportMarks::icon(mark, color).pixmap(26, 26));
    // The selector names the card's own objectName, so the tint, border and radius do not spread
    // to its child labels.
    setStyleSheet(QStringLiteral("QFrame#%1 { background-color: %2; border: 1px solid %3; border-radius: 12px; }")
                      .arg(objectName(), ReportPalette::css(ReportPalette::tint(color, 0.10)),
                           ReportPalette::css(ReportPalette::tint(color, 0.30))));
    ReportPalette::setTextColor(_value, color);
    ReportPalette::setTextColor(_title, ReportPalette::color(ReportPalette::Hue::Grey, dark));
}

void StatCard::setTitle(const QString& title)
{
    _title->setText(title);
}

void StatCard::setValue(const QString& value)
{
    _value->setText(value);
    _fit();
}

QString StatCard::title() const
{
    return _title->text();
}

QString StatCard::value() const
{
    return _value->text();
}

void StatCard::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    _fit();
}

void StatCard::_fit()
{
    QFont f = _value->font();
    f.setPointSizeF(_baseSize);
    // The 28 px are the column's 14 px left and right margins; the minimum of 1 keeps the division
    // in the next steps away from zero.
    const int room = std::max(1, contentsRect().width() - 28);
    const int wide = QFontMetrics(f).horizontalAdvance(_value->text());
    // The size is scaled by room over width, with a floor of 6 pt: base 14.5, room 200 and text
    // 290 px wide give 10 pt.
    if (wide > room) f.setPointSizeF(std::max(6.0, _baseSize * room / wide));
    _value->setFont(f);
}
