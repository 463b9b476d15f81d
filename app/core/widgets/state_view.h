// The four states of anything that loads: loading, empty, failed (with a retry), and the content.
// A screen puts its content in a StateView and switches it as its controller's state changes.
#pragma once

#include <QStackedWidget>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;

class StateView : public QStackedWidget {
    Q_OBJECT
public:
    explicit StateView(QWidget* content, QWidget* parent = nullptr);

    void showLoading(const QString& text);
    void showEmpty(const QString& text);
    void showError(const QString& text, const QString& retryText, std::function<void()> retry);
    void showContent();

    enum class State { Loading, Empty, Error, Content };
    State state() const { return _state; }

private:
    QWidget* _page(const char* name, QLabel** label);

    State _state = State::Content;
    QWidget* _content = nullptr;
    QWidget* _loading = nullptr;
    QWidget* _empty = nullptr;
    QWidget* _error = nullptr;
    QLabel* _loadingText = nullptr;
    QLabel* _emptyText = nullptr;
    QLabel* _errorText = nullptr;
    QPushButton* _retry = nullptr;
    std::function<void()> _onRetry;
};
