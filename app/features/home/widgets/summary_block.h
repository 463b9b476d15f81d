// The dashboard's six money cards. Narrow (a window below 600): three sections, each a heading
// with a small button at its end over a row of two equal cards (all-time, this month, today).
// Wide: no headings; the cards flow left to right and wrap, centred, 16 pixels apart, in the order
// monthly sales, monthly purchases, today in, today out, total sales, total purchases; n cards a
// line (4 above 900 pixels of available width, 3 above 600, else 2), each
// (available − (n − 1) × 16) / n − 0.1 wide and 2.5 times as wide as it is tall.
// The block lays its children out itself and takes the height they need.
#pragma once

#include <QHash>
#include <QWidget>

#include "core/widgets/app_icons.h"
#include "features/home/controllers/home_controller.h"

class AppLocalizations;
class QLabel;
class QPushButton;
class SummaryCard;

class SummaryBlock : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMargin = 16;
    static constexpr int kSpacing = 16;

    explicit SummaryBlock(QWidget* parent = nullptr);

    static int cardsPerLine(double available);
    static double cardWidth(double available);

    void setNarrow(bool narrow);
    bool isNarrow() const { return _narrow; }
    void setFigures(const DashboardFigures& figures);
    // Every card says that its figure is coming.
    void showLoading();
    void retranslate(const AppLocalizations& l10n);
    SummaryCard* card(HomeController::Card card) const { return _cards.value(card); }

signals:
    void cardClicked(HomeController::Card card);
    void sectionClicked(HomeController::Section section);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Section {
        QLabel* heading = nullptr;
        QPushButton* button = nullptr;
        AppIcons::Name icon;
        HomeController::Card left;
        HomeController::Card right;
    };
    void _paintIcons();
    void _place();
    int _placeNarrow();
    int _placeWide();

    bool _narrow = true;
    QHash<HomeController::Card, SummaryCard*> _cards;
    QList<Section> _sections;
};
