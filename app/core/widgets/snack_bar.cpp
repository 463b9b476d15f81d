#include "snack_bar.h"

#include <QEvent>
#include <QStyle>
#include <QTimer>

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
    if (!anywhere) return;
    SnackBar* bar = _of(anywhere->window(), true);
    bar->setText(text);
    bar->setProperty("kind", kind == Kind::Error ? "error" : kind == Kind::Success ? "success" : "info");
    bar->style()->unpolish(bar);
    bar->style()->polish(bar);
    bar->_place();
    bar->QLabel::show();
    bar->raise();
    bar->_timer->start(kShowMs);
}

QString SnackBar::current(QWidget* anywhere)
{
    SnackBar* bar = anywhere ? _of(anywhere->window(), false) : nullptr;
    return bar && bar->isVisible() ? bar->text() : QString();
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
    adjustSize();
    move((window->width() - this->width()) / 2, window->height() - height() - margin);
}
