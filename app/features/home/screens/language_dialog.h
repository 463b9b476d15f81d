// "Select Language": the twelve interface languages in a fixed order, by their shown names; the
// current one carries a check mark. Choosing a row answers its code and closes the dialog; Esc
// closes it without an answer (an empty code). Opens with open(), never exec().
#pragma once

#include <QDialog>
#include <QFuture>

#include "core/async/futures.h"

class LanguageDialog : public QDialog {
    Q_OBJECT
public:
    // Opens over the window of `parent`; it deletes itself once answered.
    static QFuture<QString> ask(QWidget* parent, const QString& title, const QString& currentCode);

private:
    LanguageDialog(QWidget* parent, const QString& title, const QString& currentCode);

    QString _chosen;
    SettleOnce<QString> _answer;
};
