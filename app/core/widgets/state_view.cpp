/*
 * Stacks the caller's content with three built pages (loading, empty and error) and shows one at a
 * time. Each built page is a centred, word-wrapped label between two stretches. Every show method
 * records the state, fills that page's text and switches the stack, so state() matches the page
 * showing. The content page is showing at the start.
 */
#include "state_view.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

StateView::StateView(QWidget* content, QWidget* parent) : QStackedWidget(parent), _content(content)
{
    setObjectName(QStringLiteral("stateView"));
    _loading = _page("stateLoading", &_loadingText);
    auto* spinner = new QProgressBar(_loading);
    spinner->setObjectName(QStringLiteral("loadingIndicator"));
    spinner->setRange(0, 0); // busy, no figure
    spinner->setTextVisible(false);
    spinner->setMaximumWidth(160);
    // Index 1 falls between the top stretch and the label, so the busy bar stands above the text.
    static_cast<QVBoxLayout*>(_loading->layout())->insertWidget(1, spinner, 0, Qt::AlignHCenter);
    _empty = _page("stateEmpty", &_emptyText);
    _error = _page("stateError", &_errorText);
    _retry = new QPushButton(_error);
    _retry->setObjectName(QStringLiteral("retryButton"));
    // Index 2 is after the label, so the button sits below the message and above the bottom
    // stretch.
    static_cast<QVBoxLayout*>(_error->layout())->insertWidget(2, _retry, 0, Qt::AlignHCenter);
    // _onRetry is read at click time, so the click calls the function from the latest showError().
    connect(_retry, &QPushButton::clicked, this, [this] {
        if (_onRetry) _onRetry();
    });
    addWidget(_content);
    addWidget(_loading);
    addWidget(_empty);
    addWidget(_error);
    setCurrentWidget(_content);
}

QWidget* StateView::_page(const char* name, QLabel** label)
{
    auto* page = new QWidget(this);
    page->setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(page);
    layout->addStretch(1);
    *label = new QLabel(page);
    (*label)->setObjectName(QLatin1String(name) + QStringLiteral("Text"));
    (*label)->setTextFormat(Qt::PlainText);
    (*label)->setWordWrap(true);
    (*label)->setAlignment(Qt::AlignCenter);
    layout->addWidget(*label);
    layout->addStretch(1);
    return page;
}

void StateView::showLoading(const QString& text)
{
    _state = State::Loading;
    _loadingText->setText(text);
    setCurrentWidget(_loading);
}

void StateView::showEmpty(const QString& text)
{
    _state = State::Empty;
    _emptyText->setText(text);
    setCurrentWidget(_empty);
}

void StateView::showError(const QString& text, const QString& retryText, std::function<void()> retry)
{
    _state = State::Error;
    _errorText->setText(text);
    _retry->setText(retryText);
    // An empty retry function hides the button and leaves only the message.
    _retry->setVisible(bool(retry));
    _onRetry = std::move(retry);
    setCurrentWidget(_error);
}

void StateView::showContent()
{
    _state = State::Content;
    setCurrentWidget(_content);
}
