// The home screen: the root of the screen stack once a user is signed in with a business on the
// device. An app bar (the active business's logo and name, "Multi-business Active" under it when
// the account has several, a line that says how many changes wait for the cloud and since when
// while any do, and the salesman-mode button), the four tabs (dashboard, parties,
// items, More) with a bottom bar on a narrow window and a rail on a wide one, and the dialogs and
// flows the tabs start (salesman PIN, language, sign-out, end of acting as another account, the
// receipt preview). The rules are HomeController's and MoreController's; this view mirrors them
// and opens what they say.
//
// The parties and items tabs show the screens registered as "PartyListScreen" and
// "ItemListScreen", built afresh each time their tab is shown again.
#pragma once

#include <QPointer>

#include "core/widgets/screen.h"
#include "features/home/controllers/home_controller.h"
#include "features/home/controllers/more_controller.h"

class BusyDialog;
class DashboardTab;
class HomeNavigation;
class MoreTab;
class QFrame;
class QLabel;
class QStackedWidget;
class QToolButton;

class HomeScreen : public Screen {
    Q_OBJECT
public:
    explicit HomeScreen(AppScope& scope, QWidget* parent = nullptr);

    HomeController& controller() { return _controller; }
    MoreController& moreController() { return _more; }
    // The body the tab shows now (for the parties and items tabs, the screen built for it; for the
    // More tab, none until it has been shown).
    QWidget* tabBody(int tab) const;

    void retranslate() override;
    void refresh() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void _alignTitles();
    QWidget* _buildAppBar();
    void _mirror();
    void _mirrorBusiness();
    void _applyWidthClass();
    void _showTab(int tab);
    // Builds the parties or items tab's screen afresh.
    void _rebuildTab(int tab);
    // Another business became active: everything shown is read again for it.
    void _followActiveBusiness();
    // Bills of the account acted as would be lost by ending the acting as: the user decides.
    void _askAboutLoss(int bills);
    QString _activeBusinessId() const;
    void _open(const Destination& destination);
    void _toggleSalesmanMode();
    void _askLanguage();
    void _askLogout(int waitingChanges);
    void _buildMoreTab();

    HomeController _controller;
    MoreController _more;
    QWidget* _appBar = nullptr;
    QToolButton* _avatar = nullptr;
    QLabel* _title = nullptr;
    QLabel* _subtitle = nullptr;
    QLabel* _cloudLine = nullptr;
    QToolButton* _modeButton = nullptr;
    HomeNavigation* _rail = nullptr;
    QFrame* _railDivider = nullptr;
    HomeNavigation* _bottomBar = nullptr;
    QStackedWidget* _body = nullptr;
    DashboardTab* _dashboard = nullptr;
    QWidget* _partiesPage = nullptr;
    QWidget* _itemsPage = nullptr;
    QWidget* _morePage = nullptr;
    MoreTab* _moreTab = nullptr; // built when first shown
    QPointer<QWidget> _partiesBody;
    QPointer<QWidget> _itemsBody;
    QPointer<BusyDialog> _busy;
    int _shownTab = -1;
    QString _shownBusinessId; // the active business the screen shows (empty: none)
    bool _firstFrame = true;
};
