// The marketing studio: "Marketing Corner" over three tabs, "Business Card", "Promo Posts" and
// "AI Post", starting on the first. Each tab is its tool; the tools keep their state while the
// studio is open and nothing of them is stored. Opened with no arguments; returns nothing.
#pragma once

#include <chrono>

#include "core/widgets/screen.h"

class AIPromoGenerator;
class PromoPostGenerator;
class QStackedWidget;
class QButtonGroup;
class VCardGenerator;

class MarketingCornerScreen : public Screen {
    Q_OBJECT
public:
    // The AI tab's time limit for one caption.
    explicit MarketingCornerScreen(AppScope& scope, std::chrono::milliseconds captionTimeLimit = std::chrono::seconds(90),
                                   QWidget* parent = nullptr);

    // The tab shown: 0 business card, 1 promotional posts, 2 AI captions.
    int currentTab() const;
    void showTab(int index);
    VCardGenerator* cardTab() const { return _card; }
    PromoPostGenerator* postTab() const { return _post; }
    AIPromoGenerator* aiTab() const { return _ai; }

private:
    QButtonGroup* _tabs = nullptr;
    QStackedWidget* _pages = nullptr;
    VCardGenerator* _card = nullptr;
    PromoPostGenerator* _post = nullptr;
    AIPromoGenerator* _ai = nullptr;
};
