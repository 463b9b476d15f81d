#include "chip_row.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>
#include <QScroller>
#include <QWheelEvent>

#include <algorithm>

#include "app_icons.h"

namespace {

constexpr int kEndHint = 36; // the width of an end hint

// An end of the row with more chips beyond it: the row fades into the background there, and an
// arrow in a small round badge points the way the hidden chips lie.
class EndHint : public QAbstractButton {
public:
    EndHint(const QString& objectName, bool pointsLeft, QWidget* parent) : QAbstractButton(parent), _left(pointsLeft)
    {
        setObjectName(objectName);
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The window's colours: the row's own palette carries its transparent background.
        const QPalette pal = window()->palette();
        QColor solid = pal.color(QPalette::Window);
        QColor clear = solid;
        clear.setAlpha(0);
        QLinearGradient fade(_left ? QPointF(width(), 0) : QPointF(0, 0), _left ? QPointF(0, 0) : QPointF(width(), 0));
        fade.setColorAt(0, clear);
        fade.setColorAt(0.55, solid);
        fade.setColorAt(1, solid);
        p.fillRect(rect(), fade);
        const int d = 24;
        const QRectF badge(_left ? 2 : width() - d - 2, (height() - d) / 2.0, d, d);
        p.setPen(QPen(pal.color(QPalette::Mid), 1));
        p.setBrush(pal.color(QPalette::AlternateBase));
        p.drawEllipse(badge);
        QPixmap arrow = AppIcons::icon(AppIcons::Name::ChevronRight, pal.color(QPalette::WindowText)).pixmap(QSize(16, 16), devicePixelRatioF());
        if (_left) arrow = arrow.transformed(QTransform().scale(-1, 1));
        arrow.setDevicePixelRatio(devicePixelRatioF());
        p.drawPixmap(QPointF(badge.center().x() - 8, badge.center().y() - 8), arrow);
    }

private:
    bool _left;
};

} // namespace

namespace {

// As wide as a widget can be: the strip never needs to grow, whatever the number of chips.
constexpr int kStripWidth = QWIDGETSIZE_MAX;

} // namespace

ChipRow::ChipRow(const QString& objectName, QWidget* parent) : QScrollArea(parent)
{
    setObjectName(objectName);
    setFrameShape(QFrame::NoFrame);
    // The row is sized by the chips placed on it, not by a layout.
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    viewport()->setAutoFillBackground(false);
    viewport()->installEventFilter(this);
    QScroller::grabGesture(viewport(), QScroller::LeftMouseButtonGesture);

    auto* row = new QWidget(this);
    row->setObjectName(objectName + QStringLiteral("Row"));
    row->setAutoFillBackground(false);
    _strip = new QWidget(row);
    _strip->setObjectName(objectName + QStringLiteral("Strip"));
    _strip->installEventFilter(this);
    setWidget(row); // the scroll area watches the row's size and moves: so does eventFilter below
    _sizeRow();

    _left = new EndHint(QStringLiteral("chipsBefore"), true, this);
    _right = new EndHint(QStringLiteral("chipsAfter"), false, this);
    connect(_left, &QAbstractButton::clicked, this, [this] { _step(-1); });
    connect(_right, &QAbstractButton::clicked, this, [this] { _step(1); });
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &ChipRow::_mirrorEnds);
}

void ChipRow::setChipMargins(const QMargins& margins)
{
    _margins = margins;
    _place(0);
}

void ChipRow::setChipSpacing(int spacing)
{
    _spacing = spacing;
    _place(0);
}

void ChipRow::addChip(QWidget* chip)
{
    chip->setParent(_strip);
    chip->installEventFilter(this);
    _indexOf.insert(chip, int(_placed.size()));
    _placed.append({chip, 0, {}});
    _place(int(_placed.size()) - 1);
    chip->show();
    // The chosen chip is always shown whole: when it is chosen, and whenever the row is laid out
    // anew (a chip grows bold, the window narrows).
    if (auto* button = qobject_cast<QAbstractButton*>(chip)) {
        if (button->isChecked()) _chosen = button;
        connect(button, &QAbstractButton::toggled, this, [this, button](bool on) {
            if (on) {
                _chosen = button;
                reveal(button);
            } else if (_chosen == button) {
                _chosen = nullptr;
            }
        });
    }
}

void ChipRow::clearChips()
{
    _make = nullptr;
    _count = _made = 0;
    for (const Placed& placed : std::as_const(_placed))
        delete placed.chip.data();
    _placed.clear();
    _indexOf.clear();
    _changedFrom = -1;
    _chipHeight = 0;
    _sizeRow();
}

void ChipRow::setChips(int count, std::function<QWidget*(int)> make)
{
    clearChips();
    _make = std::move(make);
    _count = count;
    horizontalScrollBar()->setValue(isRightToLeft() ? horizontalScrollBar()->maximum() : 0);
    _fillNear();
}

QSize ChipRow::_chipSize(const QWidget* chip)
{
    return chip->sizeHint().expandedTo(chip->minimumSize()).boundedTo(chip->maximumSize()).expandedTo(QSize(0, 0));
}

void ChipRow::_place(int from)
{
    if (from < 0 || from >= _placed.size()) return _sizeRow();
    int start = from == 0 ? 0 : _placed.at(from - 1).start + _placed.at(from - 1).size.width() + _spacing;
    // From the first chip, the row's line is measured anew (a chip may have grown shorter).
    int tallest = from == 0 ? 0 : _chipHeight;
    for (int i = from; i < _placed.size(); ++i) {
        Placed& placed = _placed[i];
        placed.start = start;
        if (placed.chip) {
            placed.size = _chipSize(placed.chip);
            tallest = std::max(tallest, placed.size.height());
        }
        start += placed.size.width() + _spacing;
    }
    if (tallest != _chipHeight) {
        // A taller chip: every chip is centred on the row's new line.
        _chipHeight = tallest;
        from = 0;
    }
    const bool rtl = isRightToLeft();
    for (int i = from; i < _placed.size(); ++i) {
        const Placed& placed = _placed.at(i);
        if (!placed.chip) continue;
        const int y = _margins.top() + (_chipHeight - placed.size.height()) / 2;
        // The strip's start is its right end in a right-to-left layout.
        const int along = _margins.left() + placed.start;
        const int x = rtl ? kStripWidth - along - placed.size.width() : along;
        placed.chip->setGeometry(x, y, placed.size.width(), placed.size.height());
    }
    if (_changedFrom >= from) _changedFrom = -1;
    _sizeRow();
}

void ChipRow::_placeChanged()
{
    if (_changedFrom < 0) return;
    int from = _changedFrom;
    _changedFrom = -1;
    // Only a chip whose size did change moves the chips after it.
    const auto unchanged = [this](int i) {
        const Placed& placed = _placed.at(i);
        return !placed.chip || _chipSize(placed.chip) == placed.size;
    };
    while (from < _placed.size() && unchanged(from))
        ++from;
    if (from >= _placed.size()) return;
    // A chip as tall as the row's line that grew shorter may leave the line shorter.
    const bool shorter = _chipSize(_placed.at(from).chip).height() < _placed.at(from).size.height()
        && _placed.at(from).size.height() == _chipHeight;
    _place(shorter ? 0 : from);
}

void ChipRow::_sizeRow()
{
    const Placed* last = _placed.isEmpty() ? nullptr : &_placed.last();
    const int along = last ? last->start + last->size.width() : 0;
    const int width = std::max(viewport()->width(), _margins.left() + along + _margins.right());
    const int line = _margins.top() + _chipHeight + _margins.bottom();
    const int height = std::max(viewport()->height(), line);
    _strip->setGeometry(isRightToLeft() ? width - kStripWidth : 0, (height - line) / 2, kStripWidth, line);
    widget()->resize(width, height);
    if (line != _line) {
        _line = line;
        updateGeometry();
    }
}

void ChipRow::_fillNear()
{
    // Placing a chip resizes the row, which comes back here: the batch under way is made first.
    if (!_make || _made >= _count || _filling) return;
    // How far along the row the part shown and the chips made reach, from the row's start.
    const int view = viewport()->width();
    const int shownEnd = horizontalScrollBar()->value() + view;
    const int madeEnd = _placed.isEmpty() ? 0 : _margins.left() + _placed.last().start + _placed.last().size.width();
    const bool focusAtEnd = _lastMade && _lastMade->hasFocus();
    if (_made > 0 && !focusAtEnd && madeEnd - shownEnd > view) return;
    const int upTo = std::min(_count, _made + kBatch);
    _filling = true;
    for (; _made < upTo; ++_made) {
        QWidget* chip = _make(_made);
        addChip(chip);
        _lastMade = chip;
    }
    _filling = false;
    _mirrorEnds();
}

QSize ChipRow::sizeHint() const
{
    return {QScrollArea::sizeHint().width(), _line};
}

QSize ChipRow::minimumSizeHint() const
{
    return {0, _line};
}

bool ChipRow::moreLeft() const
{
    return widget()->x() < 0 || (_made < _count && isRightToLeft());
}

bool ChipRow::moreRight() const
{
    // Chips not made yet lie beyond the end of the row (its left end in a right-to-left layout).
    if (_made < _count && !isRightToLeft()) return true;
    return widget()->geometry().right() > viewport()->width() - 1;
}

void ChipRow::reveal(QWidget* chip)
{
    if (!chip || !widget()->isAncestorOf(chip)) return;
    const int view = viewport()->width();
    const int row = widget()->width();
    // Clear of the end hint, so the chip is not under its fade and arrow.
    const int room = kEndHint + 4;
    const QRect box(chip->mapTo(widget(), QPoint(0, 0)), chip->size());
    // The part of the row shown, in the row's own coordinates: now, and as it should be.
    int start = -widget()->x();
    if (box.width() + 2 * room >= view)
        start = box.center().x() - view / 2;
    else if (box.right() + 1 + room > start + view)
        start = box.right() + 1 + room - view;
    else if (box.left() - room < start)
        start = box.left() - room;
    start = std::clamp(start, 0, std::max(0, row - view));
    // The bar counts from the start of the row, which is its right end in a right-to-left layout.
    horizontalScrollBar()->setValue(isRightToLeft() ? row - view - start : start);
}

void ChipRow::_step(int direction)
{
    // Most of a row's width: the chip that was cut at the end comes in whole.
    const int step = std::max(40, viewport()->width() * 3 / 4);
    QScrollBar* bar = horizontalScrollBar();
    // The bar counts from the start of the row, which is its right end in a right-to-left layout.
    const int sign = isRightToLeft() ? -1 : 1;
    bar->setValue(bar->value() + direction * sign * step);
    // At the end of the chips made so far the bar does not move: the next ones are made instead.
    if (direction > 0) _fillNear();
}

void ChipRow::_mirrorEnds()
{
    const int w = kEndHint;
    const QRect area = viewport()->geometry();
    _left->setGeometry(area.left(), area.top(), w, area.height());
    _right->setGeometry(area.right() - w + 1, area.top(), w, area.height());
    _left->setVisible(moreLeft());
    _right->setVisible(moreRight());
    _left->raise();
    _right->raise();
}

void ChipRow::changeEvent(QEvent* event)
{
    QScrollArea::changeEvent(event);
    // The chips are placed from the other end.
    if (event->type() == QEvent::LayoutDirectionChange) {
        _place(0);
        // The row keeps its size: the scroll area is told to place it from the other end too.
        QEvent request(QEvent::LayoutRequest);
        QScrollArea::event(&request);
        _mirrorEnds();
    }
}

void ChipRow::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    _sizeRow();
    _mirrorEnds();
    reveal(_chosen);
    _fillNear();
}

void ChipRow::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    _mirrorEnds();
    _fillNear();
}

bool ChipRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        QScrollBar* bar = horizontalScrollBar();
        // Sideways turns scroll the row; up and down do while the row has more that way, and then
        // go on to the page around it.
        const int along = delta.x() != 0 ? delta.x() : delta.y();
        const int before = bar->value();
        bar->setValue(before - along / 2);
        if (along < 0) _fillNear();
        return bar->value() != before || delta.x() != 0;
    }
    // A chip's font or style changed (it was chosen and grew bold, the theme changed): its size is
    // looked at again, with those of the chips after it, once the change is done.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        const auto at = _indexOf.constFind(static_cast<const QWidget*>(watched));
        if (at != _indexOf.cend() && (_changedFrom < 0 || *at < _changedFrom)) _changedFrom = *at;
    }
    if (watched == _strip && event->type() == QEvent::LayoutRequest) _placeChanged();
    if (event->type() == QEvent::FocusIn && watched != viewport() && watched != widget()) {
        reveal(static_cast<QWidget*>(watched));
        // Tab from the last chip made goes on to the next batch.
        if (watched == _lastMade) _fillNear();
    }
    const bool handled = QScrollArea::eventFilter(watched, event); // the scroll bar's range follows the row
    const bool moved = event->type() == QEvent::Resize || event->type() == QEvent::Move;
    if (watched == widget() && moved) {
        _mirrorEnds();
        // The row laid out its last batch: it may still end within reach of the view.
        if (event->type() == QEvent::Resize) _fillNear();
    }
    // The chosen chip moved along the row, or the row grew or shrank around it: shown whole again.
    // (Scrolling moves the row, never a chip within it.)
    if (moved && _chosen && (watched == _chosen || (watched == widget() && event->type() == QEvent::Resize)))
        reveal(_chosen);
    return handled;
}
