// The dialogs of the super administrator's dashboard, each opened with open() and deleting itself
// when closed:
//   AccountDialog       one account: its master record, the raw document, "IMPERSONATE USER", and
//                       its businesses as read from the cloud (each opens its edit);
//   EditAccountDialog   "Edit User": name and role;
//   EditBusinessDialog  "Edit Business Profile": name, phone, e-mail, address and GSTIN.
// The edit dialogs stay open on a failure and close themselves on success.
#pragma once

#include <QDialog>
#include <QFuture>
#include <QVariantMap>

#include "features/settings/controllers/super_admin_controller.h"

class Form;
class QLabel;
class QListView;
class QPushButton;
class QVBoxLayout;
class RowListModel;
class TextField;

class AccountDialog : public QDialog {
    Q_OBJECT
public:
    AccountDialog(QWidget* parent, SuperAdminController& controller, const AccountEntry& entry);

    const AccountEntry& entry() const { return _entry; }
    QString businessesText() const; // the message of the businesses part, empty when they are listed

signals:
    void editAccountAsked(const AccountEntry& entry);
    void editBusinessAsked(const QString& accountId, const QVariantMap& business);
    void actAsAsked(const QString& accountId);

private:
    AccountEntry _entry;
    QLabel* _businessesMessage = nullptr;
    QListView* _businesses = nullptr;
    RowListModel* _model = nullptr;
};

// The shape both edit dialogs share: a form whose save sends one cloud update; saved() and close
// on success, failed("Error: ...") and stay open on a failure.
class CloudEditDialog : public QDialog {
    Q_OBJECT
public:
    CloudEditDialog(QWidget* parent, SuperAdminController& controller, const QString& title, const char* objectName);

signals:
    void saved();
    void failed(const QString& message);

protected:
    // Adds the Cancel and save buttons under the fields; the form submits through `save`.
    void finishLayout(QVBoxLayout* layout, const QString& saveText, const char* saveName, const char* cancelName);
    void submit(const QFuture<void>& update);
    virtual void save() = 0;

    SuperAdminController& _controller;
    Form* _form = nullptr;
    QPushButton* _saveButton = nullptr;
};

class EditAccountDialog : public CloudEditDialog {
    Q_OBJECT
public:
    EditAccountDialog(QWidget* parent, SuperAdminController& controller, const AccountEntry& entry);

private:
    void save() override;

    AccountEntry _entry;
    TextField* _name = nullptr;
    TextField* _role = nullptr;
};

class EditBusinessDialog : public CloudEditDialog {
    Q_OBJECT
public:
    EditBusinessDialog(QWidget* parent, SuperAdminController& controller, const QString& accountId, const QVariantMap& business);

private:
    void save() override;

    QString _accountId;
    QString _businessId;
    QList<TextField*> _fields;
};
