// A choice chip: icon and label in a rounded outline; the selected chip is filled with the primary
// colour with a white icon and bold white text, and shows no check mark.
#pragma once

#include <QAbstractButton>

#include "core/widgets/app_icons.h"

class ChipButton : public QAbstractButton {
    Q_OBJECT
public:
    ChipButton(const QString& objectName, AppIcons::Name icon, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppIcons::Name _glyph;
};
