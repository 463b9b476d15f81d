// ChipRow: a row of chips (category chips, filter chips, template tiles) one line high that
// scrolls sideways the way the application's lists scroll, without a scroll bar: by the wheel
// (sideways, or up and down while the row has more that way), by dragging, and by moving the
// focus along it. Where more chips lie beyond an end of the row, that end fades out and shows an
// arrow ("chipsBefore", "chipsAfter": the left and the right end as drawn) that brings the next
// chips in when pressed. The arrows take no focus; the keyboard reaches every chip by Tab.
#pragma once

#include <QPointer>
#include <QScrollArea>

class QAbstractButton;
class QHBoxLayout;

class ChipRow : public QScrollArea {
    Q_OBJECT
public:
    explicit ChipRow(const QString& objectName, QWidget* parent = nullptr);

    // The chips' layout: chips go in before its last item, the stretch that keeps them at the start.
    QHBoxLayout* chips() const { return _chips; }
    void addChip(QWidget* chip);
    // Removes and deletes every chip.
    void clearChips();

    // Whether chips lie beyond the left and the right end of the row as drawn.
    bool moreLeft() const;
    bool moreRight() const;
    // Scrolls the row so that the chip is shown whole, clear of the end hints. A checkable chip
    // that is checked (the chosen one) is revealed by the row itself, now and after each change
    // of the row's layout.
    void reveal(QWidget* chip);

    // As tall as its chips, and no taller: no room is kept for a scroll bar.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void _step(int direction);
    void _mirrorEnds();

    QHBoxLayout* _chips = nullptr;
    QAbstractButton* _left = nullptr;
    QAbstractButton* _right = nullptr;
    QPointer<QAbstractButton> _chosen;
};
