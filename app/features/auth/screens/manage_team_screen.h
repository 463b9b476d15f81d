// Team management: the owner's members as a live list (a card per member with its name, e-mail
// and a settings button that opens the choice of its businesses), a spinner until the first
// answer, a grey group icon with "No team members added yet." when there are none, and a floating
// "Add Member" button that opens the add-member dialog. The rules are ManageTeamController's.
#pragma once

#include <QPointer>

#include "core/widgets/screen.h"
#include "features/auth/controllers/manage_team_controller.h"

class AddMemberDialog;
class AppBar;
class PermissionDialog;
class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;
class MemberDelegate;

class ManageTeamScreen : public Screen {
    Q_OBJECT
public:
    explicit ManageTeamScreen(AppScope& scope, QWidget* parent = nullptr);

    ManageTeamController& controller() { return _controller; }
    QListView* memberList() const { return _list; }
    // Where the settings button of a member's card is, in the list's viewport.
    QRect settingsButtonRect(int row) const;

    void retranslate() override;
    // Opens the add-member dialog (the floating button does this).
    void addMember();
    // Opens the choice of businesses of the member in that row (its settings button does this).
    void openPermissions(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void _mirror();
    void _placeFab();

    ManageTeamController _controller;
    AppBar* _appBar = nullptr;
    QStackedWidget* _pages = nullptr;
    QWidget* _loading = nullptr;
    QWidget* _empty = nullptr;
    QLabel* _emptyText = nullptr;
    QListView* _list = nullptr;
    MemberDelegate* _delegate = nullptr;
    QPushButton* _fab = nullptr;
    QPointer<AddMemberDialog> _addDialog;
    QPointer<PermissionDialog> _permissionDialog;
};
