#include "chip_row.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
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

ChipRow::ChipRow(const QString& objectName, QWidget* parent) : QScrollArea(parent)
{
    setObjectName(objectName);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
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
    _chips = new QHBoxLayout(row);
    _chips->setContentsMargins(12, 4, 12, 4);
    _chips->setSpacing(8);
    _chips->addStretch(1);
    setWidget(row); // the scroll area watches the row's size and moves: so does eventFilter below

    _left = new EndHint(QStringLiteral("chipsBefore"), true, this);
    _right = new EndHint(QStringLiteral("chipsAfter"), false, this);
    connect(_left, &QAbstractButton::clicked, this, [this] { _step(-1); });
    connect(_right, &QAbstractButton::clicked, this, [this] { _step(1); });
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &ChipRow::_mirrorEnds);
}

void ChipRow::addChip(QWidget* chip)
{
    chip->setParent(widget());
    chip->installEventFilter(this);
    _chips->insertWidget(_chips->count() - 1, chip);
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
    while (_chips->count() > 1) {
        QLayoutItem* item = _chips->takeAt(0);
        delete item->widget();
        delete item;
    }
}

void ChipRow::setChips(int count, std::function<QWidget*(int)> make)
{
    clearChips();
    _make = std::move(make);
    _count = count;
    horizontalScrollBar()->setValue(isRightToLeft() ? horizontalScrollBar()->maximum() : 0);
    _fillNear();
}

void ChipRow::_fillNear()
{
    if (!_make || _made >= _count) return;
    // How far the chips made reach beyond the part shown, along the row.
    const QScrollBar* bar = horizontalScrollBar();
    const int shownEnd = (isRightToLeft() ? bar->maximum() - bar->value() : bar->value()) + viewport()->width();
    const int madeEnd = _lastMade ? _lastMade->mapTo(widget(), QPoint(_lastMade->width(), 0)).x() : 0;
    const bool focusAtEnd = _lastMade && _lastMade->hasFocus();
    if (_made > 0 && !focusAtEnd && madeEnd - shownEnd > viewport()->width()) return;
    const int upTo = std::min(_count, _made + kBatch);
    for (; _made < upTo; ++_made) {
        QWidget* chip = _make(_made);
        addChip(chip);
        _lastMade = chip;
    }
    _mirrorEnds();
}

QSize ChipRow::sizeHint() const
{
    return {QScrollArea::sizeHint().width(), widget()->sizeHint().height()};
}

QSize ChipRow::minimumSizeHint() const
{
    return {0, widget()->sizeHint().height()};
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

void ChipRow::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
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
    if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
    if (event->type() == QEvent::FocusIn && watched != viewport() && watched != widget()) {
        reveal(static_cast<QWidget*>(watched));
        // Tab from the last chip made goes on to the next batch.
        if (watched == _lastMade) _fillNear();
    }
    const bool handled = QScrollArea::eventFilter(watched, event); // the scroll bar's range follows the row
    const bool moved = event->type() == QEvent::Resize || event->type() == QEvent::Move;
    if (watched == widget() && (moved || event->type() == QEvent::LayoutRequest)) {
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
