#include "snack_bar.h"

#include <QEvent>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include "core/utils/bidi_text.h"

namespace {

const QString kPendingName = QStringLiteral("snackBarPending");

// A message given by a screen that does not stand in a window yet (it is still being built)
// waits until the screen is shown, so that it goes to the window and is placed in it.
class ShowWhenShown : public QObject {
public:
    ShowWhenShown(QWidget* screen, std::function<void()> show) : QObject(screen), _show(std::move(show))
    {
        setObjectName(kPendingName);
        screen->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::Show) {
            // After the Show event the window lays the screen out; the message follows that.
            QTimer::singleShot(0, parent(), std::move(_show));
            deleteLater();
            watched->removeEventFilter(this);
        }
        return false;
    }

private:
    std::function<void()> _show;
};

} // namespace

SnackBar::SnackBar(QWidget* window) : QLabel(window)
{
    setObjectName(QStringLiteral("snackBar"));
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    setAttribute(Qt::WA_StyledBackground);
    setMargin(12);
    _timer = new QTimer(this);
    _timer->setSingleShot(true);
    connect(_timer, &QTimer::timeout, this, [this] {
        hide();
        clear();
    });
    _action = new QToolButton(this);
    _action->setObjectName(QStringLiteral("snackBarAction"));
    _action->setAutoRaise(true);
    _action->setCursor(Qt::PointingHandCursor);
    _action->hide();
    connect(_action, &QToolButton::clicked, this, [this] {
        std::function<void()> action = std::move(_onAction);
        _onAction = nullptr;
        _timer->stop();
        hide();
        clear();
        if (action) action();
    });
    window->installEventFilter(this);
    hide();
}

SnackBar* SnackBar::_of(QWidget* window, bool create)
{
    if (!window) return nullptr;
    if (auto* bar = window->findChild<SnackBar*>(QStringLiteral("snackBar"), Qt::FindDirectChildrenOnly)) return bar;
    return create ? new SnackBar(window) : nullptr;
}

void SnackBar::show(QWidget* anywhere, const QString& text, Kind kind)
{
    show(anywhere, text, kind, kShowMs, QString(), nullptr);
}

void SnackBar::show(QWidget* anywhere, const QString& text, Kind kind, int durationMs, const QString& actionLabel,
                    std::function<void()> action)
{
    if (!anywhere) return;
    if (!anywhere->window()->isVisible()) {
        // Only the newest message waits: a later one replaces it, as it would on the screen.
        for (QObject* older : anywhere->findChildren<QObject*>(kPendingName, Qt::FindDirectChildrenOnly))
            delete older;
        QPointer<QWidget> screen(anywhere);
        new ShowWhenShown(anywhere, [screen, text, kind, durationMs, actionLabel, action = std::move(action)]() mutable {
            if (screen) show(screen, text, kind, durationMs, actionLabel, std::move(action));
        });
        return;
    }
    SnackBar* bar = _of(anywhere->window(), true);
    bar->_text = text;
    // Figures, bill numbers and English words keep their order inside a right-to-left message.
    bar->setText(BidiText::isolated(text, bar->layoutDirection()));
    bar->_onAction = actionLabel.isEmpty() ? nullptr : std::move(action);
    bar->_action->setText(actionLabel);
    bar->_action->setVisible(!actionLabel.isEmpty());
    bar->setProperty("kind", kind == Kind::Error ? "error" : kind == Kind::Success ? "success" : "info");
    for (QWidget* w : {static_cast<QWidget*>(bar), static_cast<QWidget*>(bar->_action)}) {
        w->style()->unpolish(w);
        w->style()->polish(w);
    }
    bar->_place();
    bar->QLabel::show();
    bar->raise();
    bar->_timer->start(durationMs);
}

QString SnackBar::current(QWidget* anywhere)
{
    SnackBar* bar = anywhere ? _of(anywhere->window(), false) : nullptr;
    return bar && bar->isVisible() ? bar->_text : QString();
}

void SnackBar::keepClearOf(QWidget* mainButton)
{
    mainButton->setProperty("snackBarKeepsClear", true);
}

bool SnackBar::eventFilter(QObject* watched, QEvent* event)
{
    // The window's own resize comes before its layouts move what they hold: the message is placed
    // again once they have, and again whenever a main button it keeps clear of moves or shows.
    const QEvent::Type type = event->type();
    const bool geometry = type == QEvent::Resize || type == QEvent::Move || type == QEvent::Show || type == QEvent::Hide;
    if (geometry && isVisible() && (watched == parent() || watched->property("snackBarKeepsClear").toBool())) {
        if (!_placeSoon) {
            _placeSoon = true;
            QTimer::singleShot(0, this, [this] {
                _placeSoon = false;
                if (isVisible()) _place();
            });
        }
    }
    if (watched == parent() && type == QEvent::Resize) _place();
    return QLabel::eventFilter(watched, event);
}

void SnackBar::_place()
{
    auto* window = parentWidget();
    const int margin = 16;
    const int width = std::min(window->width() - 2 * margin, 560);
    setFixedWidth(std::max(width, 100));
    // The action stands at the end of the message, which wraps before it: at the right, or at the
    // left on a right-to-left page.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int actionWidth = _action->isVisibleTo(this) ? _action->sizeHint().width() + 8 : 0;
    setContentsMargins(rtl ? actionWidth : 0, 0, rtl ? 0 : actionWidth, 0);
    adjustSize();
    if (actionWidth > 0) {
        const QSize hint = _action->sizeHint();
        const int x = rtl ? QLabel::margin() : this->width() - QLabel::margin() - hint.width();
        _action->setGeometry(x, (height() - hint.height()) / 2, hint.width(), hint.height());
    }
    QRect place((window->width() - this->width()) / 2, window->height() - height() - margin, this->width(), height());
    // Above every main button it would cover; once moved up it may meet another one higher up.
    QList<QWidget*> keepClear = window->findChildren<QWidget*>();
    keepClear.removeIf([this](QWidget* w) { return w == this || !w->property("snackBarKeepsClear").toBool(); });
    for (QWidget* w : keepClear) w->installEventFilter(this); // a second install changes nothing
    for (bool moved = true; moved;) {
        moved = false;
        for (QWidget* w : keepClear) {
            if (!w->isVisible()) continue;
            const QRect button(w->mapTo(window, QPoint(0, 0)), w->size());
            if (!button.intersects(place)) continue;
            place.moveBottom(button.top() - margin / 2);
            moved = true;
        }
    }
    move(place.topLeft());
}
