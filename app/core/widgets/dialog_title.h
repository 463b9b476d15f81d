// The heading of a dialog: its title in bold, a little larger than the text, as plain text. A title
// that names something the user typed (an item, a party) may wrap rather than widen the dialog.
#pragma once

#include <QLabel>

class DialogTitle : public QLabel {
    Q_OBJECT
public:
    enum Lines { OneLine, Wraps };

    DialogTitle(const QString& title, QWidget* parent, Lines lines = OneLine);
};
