// The heading of a dialog: its title in bold, a little larger than the text, as plain text.
#pragma once

#include <QLabel>

class DialogTitle : public QLabel {
    Q_OBJECT
public:
    DialogTitle(const QString& title, QWidget* parent);
};
