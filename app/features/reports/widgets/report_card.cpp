/*
 * A clickable card that draws its own rounded box and tinted mark circle in paintEvent, and lays
 * out a title, a subtitle and a chevron (or a trailing tool button) in a row. The constructor
 * builds the labels; _placeMark reserves margin on whichever side the circle is painted; _restyle
 * recolours the chevron, the trailing icon and the subtitle from _dark and the layout direction.
 * Height follows width, so a wrapping subtitle makes the card taller. A change of layout direction
 * reruns both _placeMark and _restyle.
 */
#include "report_card.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>
#include <QToolButton>
#include <QTransform>
#include <QVBoxLayout>

#include "core/widgets/keyboard_focus.h"

namespace {
// Diameter in pixels of the painted mark circle, shared by _placeMark's margin, paintEvent's
// circle and heightForWidth's floor.
constexpr int kMarkCircle = 44;
// Corner radius of the card's rounded box in paintEvent.
constexpr int kRadius = 12;
} // namespace

ReportCard::ReportCard(const QString& objectName, ReportMarks::Mark mark, ReportPalette::Hue hue, QWidget* parent)
    : QAbstractButton(parent), _mark(mark), _hue(hue)
{
    setObjectName(objectName);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto* row = new QHBoxLayout(this);
    // Must follow the creation of the row layout, because _placeMark sets margins through
    // layout().
    _placeMark();
    row->setSpacing(8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    _title = new QLabel(this);
    _title->setObjectName(objectName + QStringLiteral("Title"));
    _title->setTextFormat(Qt::PlainText);
    _title->setWordWrap(true);
    QFont bold = _title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.05);
    _title->setFont(bold);
    _subtitle = new QLabel(this);
    _subtitle->setObjectName(objectName + QStringLiteral("Subtitle"));
    _subtitle->setTextFormat(Qt::PlainText);
    _subtitle->setWordWrap(true);
    QFont small = _subtitle->font();
    small.setPointSizeF(small.pointSizeF() * 0.88);
    _subtitle->setFont(small);
    // The labels let mouse presses fall through, so a press on the text reaches the card and
    // clicks it.
    for (QLabel* label : {_title, _subtitle}) label->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(_title);
    texts->addWidget(_subtitle);
    // Stretch 1 gives the text column all spare width, pushing the chevron to the row's end.
    row->addLayout(texts, 1);
    _chevron = new QLabel(this);
    _chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    _chevron->setFixedSize(20, 20);
    row->addWidget(_chevron, 0, Qt::AlignVCenter);
    // Runs last because it dereferences _chevron and _subtitle, which must already exist.
    _restyle();
}

// Besides the labels, the texts become the accessible name and description; updateGeometry is
// needed because new text changes the wrapped height.
void ReportCard::setTexts(const QString& title, const QString& subtitle)
{
    _title->setText(title);
    _subtitle->setText(subtitle);
    setAccessibleName(title);
    setAccessibleDescription(subtitle);
    updateGeometry();
}

QString ReportCard::title() const
{
    return _title->text();
}

QString ReportCard::subtitle() const
{
    return _subtitle->text();
}

// The mark and hue are kept so that _restyle can recolour the button's icon on a theme or
// direction change; the caller connects to the returned button, whose clicks are its own.
QToolButton* ReportCard::addTrailingButton(const QString& objectName, ReportMarks::Mark mark, ReportPalette::Hue hue)
{
    _trailingMark = mark;
    _trailingHue = hue;
    _trailing = new QToolButton(this);
    _trailing->setObjectName(objectName);
    _trailing->setAutoRaise(true);
    _trailing->setIconSize(QSize(24, 24));
    _trailing->setFocusPolicy(Qt::StrongFocus);
    layout()->replaceWidget(_chevron, _trailing);
    // replaceWidget takes the chevron out of the layout but leaves it a child of the card, so it
    // is hidden to keep it from showing at its old place.
    _chevron->hide();
    _restyle();
    return _trailing;
}

void ReportCard::setDark(bool dark)
{
    _dark = dark;
    _restyle();
}

void ReportCard::_restyle()
{
    // One grey serves both the chevron and the subtitle.
    const QColor quiet = ReportPalette::color(ReportPalette::Hue::Grey, _dark);
    QPixmap chevron = ReportMarks::icon(ReportMarks::Mark::Chevron, quiet).pixmap(20, 20);
    // It points the way the page reads.
    if (isRightToLeft()) chevron = chevron.transformed(QTransform().scale(-1, 1));
    _chevron->setPixmap(chevron);
    if (_trailing) _trailing->setIcon(ReportMarks::icon(_trailingMark, ReportPalette::color(_trailingHue, _dark)));
    ReportPalette::setTextColor(_subtitle, quiet);
    // Repaints so paintEvent draws the circle and mark in the new theme's colours.
    update();
}

// Height is computed for at least 320 px of width: a layout hint 250 px wide still gets the height
// it would need at 320.
QSize ReportCard::sizeHint() const
{
    const QSize inner = layout()->sizeHint();
    return {inner.width(), heightForWidth(std::max(inner.width(), 320))};
}

// The floor is 44 + 24 = 68 px: the circle plus the 12 px top and bottom margins.
int ReportCard::heightForWidth(int width) const
{
    // The subtitle wraps: the card grows with it, never below the mark's circle.
    return std::max(layout()->totalHeightForWidth(width), kMarkCircle + 24);
}

void ReportCard::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    // paintEvent reads isEnabled() and the palette, so these changes need a repaint.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange) update();
    // Both the margin side and the chevron's mirroring depend on isRightToLeft().
    if (event->type() == QEvent::LayoutDirectionChange) {
        _placeMark();
        _restyle();
    }
}

// The circle's side gets 16 + 44 + 16 = 76 px of margin; the other sides get 12.
void ReportCard::_placeMark()
{
    // The mark's circle stands at the row's start; the texts keep clear of it. Margins of a
    // layout do not turn round with the page, so the room is given on the side the circle is on.
    const int room = 16 + kMarkCircle + 16;
    if (isRightToLeft())
        layout()->setContentsMargins(12, 12, room, 12);
    else
        layout()->setContentsMargins(room, 12, 12, 12);
}

void ReportCard::focusInEvent(QFocusEvent* event)
{
    // KeyboardFocus::marks gets the focus reason and the previous flag; paintEvent draws the
    // highlighted border only while this flag is set.
    _focusMark = KeyboardFocus::marks(event->reason(), _focusMark);
    QAbstractButton::focusInEvent(event);
}

void ReportCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    // Inset by 1 px so the 1 px border stays inside the widget.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QColor fill = pal.color(QPalette::Button);
    // A pressed card is shaded more than a hovered one; in the dark theme the factors are under
    // 100, so darker() makes the fill lighter instead (factor 80 gives a lighter colour).
    if (isDown()) fill = fill.darker(_dark ? 80 : 106);
    else if (underMouse() && isEnabled()) fill = fill.darker(_dark ? 90 : 102);
    QColor border = pal.color(QPalette::Mid);
    // Focus alone does not highlight the border; _focusMark must also be set.
    if (hasFocus() && _focusMark) border = pal.color(QPalette::Highlight);
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(box, kRadius, kRadius);

    // A disabled card draws its mark in grey instead of its hue.
    const QColor color = isEnabled() ? ReportPalette::color(_hue, _dark) : ReportPalette::color(ReportPalette::Hue::Grey, _dark);
    // Left to right, the circle sits at x = 16; right to left, at width − 60, so a 400 px card
    // puts it at 340. It is centred vertically: at a height of 68 its top is at 12.
    const QRectF circle(isRightToLeft() ? width() - 16 - kMarkCircle : 16, (height() - kMarkCircle) / 2.0, kMarkCircle,
                        kMarkCircle);
    p.setPen(Qt::NoPen);
    // The circle is filled with the colour at 12 % opacity.
    p.setBrush(ReportPalette::tint(color, 0.12));
    p.drawEllipse(circle);
    // The mark is inset 11 px per side, leaving a 22 px square inside the 44 px circle.
    ReportMarks::paint(p, circle.adjusted(11, 11, -11, -11), _mark, color);
}
