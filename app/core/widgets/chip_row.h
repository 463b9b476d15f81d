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
//
// The row places its chips itself, one after the other, and a batch made is placed after the
// last chip without touching the ones before it: a layout over the row laid out every chip made
// so far at each batch, and a thousand chips along each step stalled the window for over a tenth
// of a second. The chips sit on a strip as wide as a row can ever be, anchored at the row's start,
// so that a row growing at its end (its left end in a right-to-left layout) moves the strip alone.
// Only a chip whose size may have changed (its font or style did) has the chips after it moved on.
#pragma once

#include <QHash>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QScrollArea>

#include <functional>

class QAbstractButton;

class ChipRow : public QScrollArea {
    Q_OBJECT
public:
    explicit ChipRow(const QString& objectName, QWidget* parent = nullptr);

    // The room around the chips (the start and the end of the row as the left and the right) and
    // between two of them.
    void setChipMargins(const QMargins& margins);
    void setChipSpacing(int spacing);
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
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void _step(int direction);
    void _mirrorEnds();
    // Makes the next batch when the end of the chips made is within a row's width of the view.
    void _fillNear();
    // Places the chips from the one at `from` on, along the row, and sizes the row to them.
    void _place(int from);
    // Places again from the first chip whose size changed since it was placed.
    void _placeChanged();
    void _sizeRow();
    static QSize _chipSize(const QWidget* chip);

    QWidget* _strip = nullptr;
    QMargins _margins{12, 4, 12, 4};
    int _spacing = 8;
    struct Placed {
        QPointer<QWidget> chip;
        int start = 0; // along the row from the end of the start margin
        QSize size{0, 0};
    };
    QList<Placed> _placed; // in the order added
    QHash<const QWidget*, int> _indexOf;
    int _changedFrom = -1; // the first chip whose size may have changed (-1: none)
    int _chipHeight = 0; // of the tallest chip
    int _line = 0; // the height of the row: its chips and the margins above and below them
    QAbstractButton* _left = nullptr;
    QAbstractButton* _right = nullptr;
    QPointer<QAbstractButton> _chosen;
    std::function<QWidget*(int)> _make;
    int _count = 0;
    int _made = 0;
    bool _filling = false; // a batch is being made
    QPointer<QWidget> _lastMade;
};
