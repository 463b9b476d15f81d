// The floating action button: a push button that keeps itself in the bottom corner of its parent
// (bottom right, bottom left in a right-to-left language) above the parent's other children,
// however the parent is resized. Its text and icon are the screen's.
#pragma once

#include <QPushButton>

class FloatingButton : public QPushButton {
    Q_OBJECT
public:
    FloatingButton(const QString& objectName, QWidget* parent);

    void reposition();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
};
