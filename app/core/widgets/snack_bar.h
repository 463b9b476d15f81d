// The snack bar: a short message along the bottom of the window for a few seconds, over whatever
// screen is showing. One per window; a new message replaces the one showing. Text is plain.
#pragma once

#include <QLabel>
#include <QString>

class QTimer;

class SnackBar : public QLabel {
    Q_OBJECT
public:
    enum class Kind { Info, Success, Error };
    static constexpr int kShowMs = 4000;

    // Shows the message in the window that holds `anywhere`.
    static void show(QWidget* anywhere, const QString& text, Kind kind = Kind::Info);
    // The message showing in that window, empty when none.
    static QString current(QWidget* anywhere);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SnackBar(QWidget* window);
    static SnackBar* _of(QWidget* window, bool create);
    void _place();

    QTimer* _timer = nullptr;
};
