// The snack bar: a short message along the bottom of the window for a few seconds, over whatever
// screen is showing. One per window; a new message replaces the one showing. Text is plain. A
// message may carry one action (a button "snackBarAction" at its end, "Retry" say): pressing it
// hides the message and runs the action. A message given by a screen not yet in a window shows
// once the screen is shown. On a right-to-left page the message is mirrored, its action at the left.
#pragma once

#include <QLabel>
#include <QString>

#include <functional>

class QTimer;
class QToolButton;

class SnackBar : public QLabel {
    Q_OBJECT
public:
    enum class Kind { Info, Success, Error };
    static constexpr int kShowMs = 4000;

    // Shows the message in the window that holds `anywhere`.
    static void show(QWidget* anywhere, const QString& text, Kind kind = Kind::Info);
    // The same for durationMs, with an action under that label (none when the label is empty).
    static void show(QWidget* anywhere, const QString& text, Kind kind, int durationMs, const QString& actionLabel,
                     std::function<void()> action);
    // The message showing in that window, empty when none.
    static QString current(QWidget* anywhere);
    // A screen's main button (the floating button, a confirm button along the bottom): a message
    // never covers it while it shows, but stands above it.
    static void keepClearOf(QWidget* mainButton);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SnackBar(QWidget* window);
    static SnackBar* _of(QWidget* window, bool create);
    void _place();

    QTimer* _timer = nullptr;
    QToolButton* _action = nullptr;
    std::function<void()> _onAction;
    QString _text; // as given; the label shows it with its left-to-right runs isolated
    bool _placeSoon = false;
};
