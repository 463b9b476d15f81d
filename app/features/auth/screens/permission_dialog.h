// The choice of businesses for one team member: a tick row per business of the owner ("Unnamed
// Business" for one without a name), or a note when the owner has none in the cloud; Cancel drops
// the choice, Save stores it and closes on success (on failure the dialog stays with the ticks as
// they were). The working choice is the controller's. Opens with open(), never exec().
#pragma once

#include <QDialog>

class ManageTeamController;
class QLabel;
class QListView;
class QPushButton;
class QStandardItemModel;

class PermissionDialog : public QDialog {
    Q_OBJECT
public:
    PermissionDialog(ManageTeamController& controller, QWidget* parent);

    void retranslate();
    QListView* list() const { return _list; }

protected:
    void changeEvent(QEvent* event) override;

private:
    ManageTeamController& _controller;
    QLabel* _title = nullptr;
    QListView* _list = nullptr;
    QStandardItemModel* _model = nullptr;
    QLabel* _none = nullptr;
    QPushButton* _cancel = nullptr;
    QPushButton* _save = nullptr;
};
