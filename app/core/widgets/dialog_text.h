// The parts dialogs have alike besides their title (DialogTitle): a wrapped plain-text message
// ("dialogMessage"), and for a long form a column that scrolls vertically between the title and
// the buttons.
#pragma once

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "plain_label.h"

namespace DialogText {

inline QLabel* message(QWidget* parent, const QString& text)
{
    QLabel* label = plainLabel(parent, "dialogMessage");
    label->setText(text);
    return label;
}

// Adds a vertically scrolling area to `outer` and returns the column to put the fields in.
inline QVBoxLayout* scrollingColumn(QWidget* dialog, QVBoxLayout* outer)
{
    auto* scroll = new QScrollArea(dialog);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(10);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);
    return column;
}

} // namespace DialogText
