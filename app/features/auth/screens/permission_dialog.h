// The choice of businesses for one team member: a tick row per business of the owner ("Unnamed
// Business" for one without a name), or a note when the owner has none in the cloud; Cancel drops
// the choice, Save stores it and closes on success (on failure the dialog stays with the ticks as
// they were). The working choice is the controller's.
#pragma once

#include "team_dialog.h"

class ManageTeamController;
class QLabel;
class QListView;
class QStandardItemModel;

class PermissionDialog : public TeamDialog {
    Q_OBJECT
public:
    PermissionDialog(ManageTeamController& controller, QWidget* parent);

    void retranslate() override;
    QListView* list() const { return _list; }

private:
    ManageTeamController& _controller;
    QListView* _list = nullptr;
    QStandardItemModel* _model = nullptr;
    QLabel* _none = nullptr;
};
