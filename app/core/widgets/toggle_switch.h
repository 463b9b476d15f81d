// An on/off switch: a rounded track with a round thumb, in the primary colour when on. A checkable
// button, so a click, Space or a test's click toggles it; a disabled switch cannot be moved.
#pragma once

#include <QAbstractButton>

class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(const QString& objectName, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {46, 28}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};
