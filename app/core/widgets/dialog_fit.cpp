#include "dialog_fit.h"

#include <QDialog>
#include <QLayout>
#include <QScrollArea>

#include <algorithm>

void DialogFit::toWindow(QDialog* dialog, QWidget* window, QScrollArea* scroll)
{
    if (!window) return;
    const QSize room(std::max(240, window->width() - 24), std::max(240, window->height() - 24));
    dialog->setMaximumSize(room);
    if (scroll && scroll->widget()) {
        // A scrolling body asks for no height of its own: it is given what its content needs,
        // as far as the window allows. Its part of the dialog's height counts the minimum an
        // earlier fit gave it, so a second fit (the content grew or shrank) measures the rest right.
        const int others = dialog->sizeHint().height() - scroll->sizeHint().expandedTo(scroll->minimumSize()).height();
        scroll->setMinimumHeight(std::min(scroll->widget()->sizeHint().height(), room.height() - others));
        scroll->setMinimumWidth(std::min(scroll->widget()->sizeHint().width() + 16, room.width() - 24));
    }
    dialog->setMinimumWidth(std::min(360, room.width()));
    // The layout's minimum is the dialog's floor: brought up to date first, so a body that
    // shrank lets the dialog shrink with it.
    if (dialog->layout()) dialog->layout()->activate();
    dialog->resize(
        std::min(dialog->sizeHint().width(), room.width()), std::min(dialog->sizeHint().height(), room.height()));
}
