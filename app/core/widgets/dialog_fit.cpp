#include "dialog_fit.h"

#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {

void fit(QDialog* dialog, QWidget* window, QScrollArea* scroll);

// Fits the dialog again when its scrolling body asks for another size (an error line shows under a
// field, a panel comes or goes): the dialog grows by what its content gained, as far as the
// window allows, rather than leaving the new lines below the fold, and gives the room back when
// they go. Once per turn of the event loop, however many parts of the body changed.
class Refit : public QObject {
public:
    Refit(QDialog* dialog, QWidget* window, QScrollArea* scroll)
        : QObject(dialog), _dialog(dialog), _window(window), _scroll(scroll)
    {
        setObjectName(QStringLiteral("dialogRefit"));
        scroll->widget()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest && !_queued) {
            _queued = true;
            QMetaObject::invokeMethod(this, [this] {
                _queued = false;
                if (_dialog && _window && _scroll && _scroll->widget()) fit(_dialog, _window, _scroll);
            }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QPointer<QDialog> _dialog;
    QPointer<QWidget> _window;
    QPointer<QScrollArea> _scroll;
    bool _queued = false;
};

// The height the scrolling body needs at the width it is shown at: word-wrapped lines take more
// of it on a narrow window than their preferred width suggests.
int bodyHeight(QScrollArea* scroll)
{
    QWidget* body = scroll->widget();
    // From the area's own width (set by the dialog's layout even before it shows), less its frame
    // and the bar.
    const int width = scroll->width() - 2 * scroll->frameWidth() - scroll->verticalScrollBar()->sizeHint().width();
    const int height = body->hasHeightForWidth() && width > 0 ? body->heightForWidth(width) : -1;
    return std::max(height, body->sizeHint().height());
}

void fit(QDialog* dialog, QWidget* window, QScrollArea* scroll)
{
    const QSize before = dialog->size();
    const QSize room(std::max(240, window->width() - 24), std::max(240, window->height() - 24));
    dialog->setMaximumSize(room);
    // At least 360 pixels wide, or the width the dialog asked for itself, as far as the window allows.
    dialog->setMinimumWidth(std::min(std::max(360, dialog->minimumWidth()), room.width()));
    const auto size = [&] {
        // The layout's minimum is the dialog's floor: brought up to date first, so a body that
        // shrank lets the dialog shrink with it.
        if (dialog->layout()) dialog->layout()->activate();
        return QSize(std::min(dialog->sizeHint().width(), room.width()), std::min(dialog->sizeHint().height(), room.height()));
    };
    if (scroll && scroll->widget()) {
        // A scrolling body asks for no height of its own: it is given what its content needs, as
        // far as the window allows. The rest of the dialog is measured with the body's part set
        // aside, so a second fit (the content grew or shrank) measures it right; what is left for
        // the body never pushes the rest past the dialog's edge (under its buttons, say).
        const int bar = scroll->verticalScrollBar()->sizeHint().width();
        scroll->setMinimumWidth(std::min(scroll->widget()->sizeHint().width() + bar, room.width() - 24));
        scroll->setMinimumHeight(0);
        if (dialog->layout()) dialog->layout()->activate();
        const int others = dialog->sizeHint().height() - scroll->sizeHint().height();
        // Twice: the first size gives the body its width, at which its height is measured again.
        for (int pass = 0; pass < 2; ++pass) {
            scroll->setMinimumHeight(std::max(0, std::min(bodyHeight(scroll), room.height() - others)));
            dialog->resize(size());
            if (dialog->layout()) dialog->layout()->activate();
        }
    } else {
        // Wrapped lines need more height at a narrower width than the dialog's preferred one.
        QSize fitted = size();
        if (QLayout* layout = dialog->layout(); layout && layout->hasHeightForWidth())
            fitted.setHeight(std::min(std::max(fitted.height(), layout->totalHeightForWidth(fitted.width())), room.height()));
        dialog->resize(fitted);
    }
    // A dialog already showing stays over the middle of its window as it grows or shrinks.
    if (dialog->isVisible() && dialog->size() != before) {
        QRect frame = dialog->geometry();
        const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
        frame.moveCenter(area.center());
        dialog->move(frame.topLeft());
    }
}

} // namespace

void DialogFit::toWindow(QDialog* dialog, QWidget* window, QScrollArea* scroll)
{
    if (!window) return;
    if (scroll && scroll->widget() && !dialog->findChild<QObject*>(QStringLiteral("dialogRefit"), Qt::FindDirectChildrenOnly))
        new Refit(dialog, window, scroll);
    fit(dialog, window, scroll);
}
