// The AI caption tab of the marketing studio: the target platform, the product (picked from a
// sheet), the occasion, "Generate AI Caption" ("AI is thinking..." with a spinner, disabled,
// while a caption is being written), and, once a caption is there, "AI Draft:" with the caption
// in an editable box that grows with its text and "Share to Platform", which shares the text as
// it stands. A failure shows "Error: " and its message in red for 15 s with "Retry".
#pragma once

#include <QWidget>

#include <chrono>

#include "features/marketing/controllers/ai_promo_controller.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

class AIPromoGenerator : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFailureShowMs = 15000;

    explicit AIPromoGenerator(AppScope& scope, std::chrono::milliseconds timeLimit = std::chrono::seconds(90),
                              QWidget* parent = nullptr);

    AIPromoController& controller() { return _controller; }
    void showItemPicker();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _mirror();
    void _mirrorBusy(bool busy);
    void _fitCaption();

    AIPromoController _controller;
    QComboBox* _platform = nullptr;
    QPushButton* _itemCard = nullptr;
    QLabel* _itemTitle = nullptr;
    QLabel* _itemSubtitle = nullptr;
    QPlainTextEdit* _occasion = nullptr;
    QPushButton* _generate = nullptr;
    QTimer* _spinner = nullptr;
    int _spinnerStep = 0;
    QWidget* _draft = nullptr;
    QPlainTextEdit* _caption = nullptr;
    QPushButton* _share = nullptr;
};
