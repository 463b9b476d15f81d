// ChipRow: a row of chips (category chips, filter chips, template tiles) one line high that
// scrolls sideways the way the application's lists scroll, without a scroll bar: by the wheel
// (sideways, or up and down while the row has more that way), by dragging, and by moving the
// focus along it. Where more chips lie beyond an end of the row, that end fades out and shows an
// arrow ("chipsBefore", "chipsAfter": the left and the right end as drawn) that brings the next
// chips in when pressed. The arrows take no focus; the keyboard reaches every chip by Tab.
//
// A row of many chips (a shop's thousands of categories) is given as a count and a maker: chips
// are made a batch at a time as the row comes near the last one made (scrolled, or the focus on
// it), so a turn of the UI thread never builds or lays out more than a batch of them.
#pragma once

#include <QPointer>
#include <QScrollArea>

#include <functional>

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
    // Replaces the chips with `count` made on demand, chip i by make(i), which must not be called
    // back into the row; the first batch is made at once.
    void setChips(int count, std::function<QWidget*(int)> make);
    // The chips given to setChips, and how many of them have been made so far.
    int chipCount() const { return _count; }
    int chipsMade() const { return _made; }
    static constexpr int kBatch = 12; // about a desktop window's width of chips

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
    // Makes the next batch when the end of the chips made is within a row's width of the view.
    void _fillNear();

    QHBoxLayout* _chips = nullptr;
    QAbstractButton* _left = nullptr;
    QAbstractButton* _right = nullptr;
    QPointer<QAbstractButton> _chosen;
    std::function<QWidget*(int)> _make;
    int _count = 0;
    int _made = 0;
    QPointer<QWidget> _lastMade;
};
