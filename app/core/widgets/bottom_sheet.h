// BottomSheet: a modal panel that rises from the bottom of the window and covers a share of its
// height (at most 720 pixels wide, centred on a wide window). A header holds the title, the
// sheet's own buttons and a close button; the body below is the caller's. Esc or the close button
// closes it; it follows the window when the window is resized. Opened with open(), so tests can
// drive it; sheets opened over a sheet stack on top of each other.
#pragma once

#include <QDialog>

class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;

class BottomSheet : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 720;

    // Over the window that holds `anywhere`; heightShare is the part of the window's height.
    BottomSheet(QWidget* anywhere, double heightShare, const QString& title, const QString& closeText);

    QString title() const;
    QVBoxLayout* body() const { return _body; }
    // Adds a button to the header, before the close button.
    void addHeaderButton(QToolButton* button);
    // The area the sheet takes inside a window of that size.
    static QRect placeIn(const QRect& window, double heightShare);
    // Places a sheet (this kit's or a dialog that rises from the bottom the same way) over the
    // window it belongs to: centred, at most kMaxWidth wide, on the window's bottom edge, its
    // share of the height or what its content needs, whichever is more.
    static void placeOver(QDialog* sheet, double heightShare);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _place();

    double _share;
    QLabel* _title = nullptr;
    QHBoxLayout* _header = nullptr;
    QVBoxLayout* _body = nullptr;
};
