// What the application shows instead of the splash when its local data cannot be opened: the
// reason, as the store gave it, and a button that ends the program. Nothing else can run without
// the store, so there is no way on from here.
#pragma once

#include <functional>

#include "core/widgets/screen.h"

class QLabel;
class QPushButton;

class StoreErrorScreen : public Screen {
    Q_OBJECT
public:
    StoreErrorScreen(AppScope& scope, const QString& reason, std::function<void()> close, QWidget* parent = nullptr);

    QString reason() const;
    void retranslate() override;

private:
    QLabel* _title = nullptr;
    QLabel* _reason = nullptr;
    QPushButton* _close = nullptr;
};
