// What a list shows when it has nothing to show: a large faded mark, a line of text and, where the
// screen wants one, a button that starts the first entry.
#pragma once

#include <QWidget>

#include "app_icons.h"

class QLabel;
class QPushButton;

class EmptyNotice : public QWidget {
    Q_OBJECT
public:
    EmptyNotice(const QString& objectName, AppIcons::Name icon, int markSize, QWidget* parent = nullptr);

    QLabel* text() const { return _text; }
    QPushButton* addButton(const QString& objectName);

private:
    QLabel* _text = nullptr;
};
