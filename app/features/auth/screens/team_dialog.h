// What the two dialogs of team management share: a bold title (plain text) over the dialog's own
// fields, and a row of Cancel (flat, closes without an answer) and the dialog's action button.
// The dialog deletes itself when closed, opens with open(), and retranslates on a language
// change. Subclasses put their fields in body() and connect the action button.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QVBoxLayout;

class TeamDialog : public QDialog {
    Q_OBJECT
public:
    virtual void retranslate() = 0;

protected:
    TeamDialog(const QString& objectName, const QString& actionName, int minimumWidth, QWidget* parent);
    void changeEvent(QEvent* event) override;

    QVBoxLayout* body() const { return _body; }
    QLabel* title() const { return _title; }
    QPushButton* cancelButton() const { return _cancel; }
    QPushButton* actionButton() const { return _action; }

private:
    QVBoxLayout* _body = nullptr;
    QLabel* _title = nullptr;
    QPushButton* _cancel = nullptr;
    QPushButton* _action = nullptr;
};
