// A list beside a detail pane, or the list alone. On a wide window (600 logical pixels and more,
// ResponsiveLayout) the list pane is 400 pixels wide, then a thin divider, then the detail pane,
// which shows a hint until the screen gives it a detail view; on a narrow window the list pane
// fills the space and the detail pane is hidden. The width class is read again on every resize
// and widthChanged() tells the screen; until the first resize the layout is narrow. open() is
// what a tap on a row does in either case.
#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QStackedWidget;

class ListDetailLayout : public QWidget {
    Q_OBJECT
public:
    static constexpr int kListWidth = 400;

    ListDetailLayout(QWidget* listPane, QWidget* parent = nullptr);

    bool isWide() const { return _wide; }
    QLabel* hint() const { return _hint; }
    QStackedWidget* detailPane() const { return _detail; }
    // The detail view shown, or null while the hint shows.
    QWidget* detail() const { return _view; }
    // Shows the view in the detail pane in place of the one before, which is deleted.
    void setDetail(QWidget* view);
    void showHint();

    // Wide: beside() (the screen selects the row and shows its detail). Narrow: the page made by
    // page() is pushed, and afterPage() runs when it has been closed, whatever it returned.
    void open(const std::function<void()>& beside, const std::function<QWidget*()>& page,
        const std::function<void()>& afterPage);

signals:
    void widthChanged(bool wide);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _applyWidth();

    QWidget* _list = nullptr;
    QWidget* _divider = nullptr;
    QStackedWidget* _detail = nullptr;
    QLabel* _hint = nullptr;
    QWidget* _view = nullptr;
    bool _wide = false;
};
