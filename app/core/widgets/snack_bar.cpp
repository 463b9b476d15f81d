#include "snack_bar.h"

#include <QEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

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
    SnackBar* bar = _of(anywhere->window(), true);
    bar->setText(text);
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
    return bar && bar->isVisible() ? bar->text() : QString();
}

void SnackBar::keepClearOf(QWidget* mainButton)
{
    mainButton->setProperty("snackBarKeepsClear", true);
}

bool SnackBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize) _place();
    return QLabel::eventFilter(watched, event);
}

void SnackBar::_place()
{
    auto* window = parentWidget();
    const int margin = 16;
    const int width = std::min(window->width() - 2 * margin, 560);
    setFixedWidth(std::max(width, 100));
    // The action stands at the end of the message, which wraps before it.
    const int actionWidth = _action->isVisibleTo(this) ? _action->sizeHint().width() + 8 : 0;
    setContentsMargins(0, 0, actionWidth, 0);
    adjustSize();
    if (actionWidth > 0) {
        const QSize hint = _action->sizeHint();
        _action->setGeometry(this->width() - QLabel::margin() - hint.width(), (height() - hint.height()) / 2, hint.width(), hint.height());
    }
    QRect place((window->width() - this->width()) / 2, window->height() - height() - margin, this->width(), height());
    // Above every main button it would cover; once moved up it may meet another one higher up.
    const QList<QWidget*> keepClear = window->findChildren<QWidget*>();
    for (bool moved = true; moved;) {
        moved = false;
        for (QWidget* w : keepClear) {
            if (w == this || !w->property("snackBarKeepsClear").toBool() || !w->isVisible()) continue;
            const QRect button(w->mapTo(window, QPoint(0, 0)), w->size());
            if (!button.intersects(place)) continue;
            place.moveBottom(button.top() - margin / 2);
            moved = true;
        }
    }
    move(place.topLeft());
}
