#include "app_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

#include "navigator.h"

namespace {
// The navigator's screen that holds the widget: its ancestor right below the navigator.
QWidget* screenOf(QWidget* widget, Navigator* nav)
{
    QWidget* w = widget;
    while (w && w->parentWidget() && w->parentWidget() != nav && w->parentWidget()->parentWidget() != nav)
        w = w->parentWidget();
    return w;
}
} // namespace

AppBar::AppBar(const QString& title, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("appBar"));
    setAttribute(Qt::WA_StyledBackground);
    setProperty("appBar", true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    _back = new QToolButton(this);
    _back->setObjectName(QStringLiteral("backButton"));
    _back->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    _back->setToolTip(QStringLiteral("Back"));
    _back->setAccessibleName(QStringLiteral("Back"));
    _back->setAutoRaise(true);
    _back->hide();
    connect(_back, &QToolButton::clicked, this, [this] {
        if (Navigator* nav = Navigator::of(this)) nav->popScreen(screenOf(this, nav));
    });
    row->addWidget(_back);
    _title = new QLabel(title, this);
    _title->setObjectName(QStringLiteral("appBarTitle"));
    _title->setTextFormat(Qt::PlainText);
    _title->setProperty("appBarTitle", true);
    _title->setMinimumWidth(0);
    _title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(_title, 1);
    _actions = new QHBoxLayout;
    _actions->setSpacing(4);
    row->addLayout(_actions);
}

void AppBar::setTitle(const QString& title)
{
    _title->setText(title);
}

QString AppBar::title() const
{
    return _title->text();
}

QToolButton* AppBar::addAction(const QString& objectName, const QString& text)
{
    auto* button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setText(text);
    button->setToolTip(text);
    button->setAccessibleName(text);
    button->setAutoRaise(true);
    _actions->addWidget(button);
    return button;
}

void AppBar::setBackText(const QString& text)
{
    _back->setToolTip(text);
    _back->setAccessibleName(text);
}

void AppBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Navigator* nav = Navigator::of(this);
    _back->setVisible(nav && nav->depth() > 1 && nav->screens().constFirst() != screenOf(this, nav));
}
