// A message with one button (OK): a failure the user must acknowledge before going on, such as a
// save that did not happen. Opens with open(), never exec(); the future settles when it is closed.
// Title and message are plain text.
#pragma once

#include <QDialog>
#include <QFuture>

#include "core/async/futures.h"
#include "core/row_card.h"

class QPushButton;

class NoticeDialog : public QDialog {
    Q_OBJECT
public:
    // Opens over the window of `parent`; deletes itself once closed.
    static QFuture<void> show(QWidget* parent, const QString& title, const QString& message, const QString& okText,
        AppIcons::Name icon = AppIcons::Name::Warning);

    QPushButton* okButton() const { return _ok; }

private:
    NoticeDialog(
        QWidget* parent, const QString& title, const QString& message, const QString& okText, AppIcons::Name icon);

    QPushButton* _ok = nullptr;
    SettleOnce<void> _closed;
};
