/*
 * Builds the non-blocking confirmation dialog and the two-step question asked before unsent
 * changes are lost. The constructor lays out a title, a message and a cancel and a confirm button,
 * and resolves the dialog's SettleOnce from finished(), so the answer arrives whichever way the
 * dialog closes. ask() creates the dialog, hands back its future and returns at once.
 * askAboutLoss() chains two ask() calls through onSettled and resolves its own SettleOnce from
 * them.
 */
#include "confirm_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <QPointer>

#include "core/async/guarded.h"
#include "dialog_fit.h"
#include "dialog_text.h"
#include "dialog_title.h"
#include "kit_texts.h"

ConfirmDialog::ConfirmDialog(QWidget* parent, const QString& title, const QString& message,
                             const QString& confirmText, const QString& cancelText, bool destructive, Focus focus)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("confirmDialog"));
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new DialogTitle(title, this, DialogTitle::Wraps);
    QLabel* text = DialogText::message(this, message);
    // A glyph's ink may reach past its advance and above the line (a matra over the last letter
    // of a Hindi line, the tail of an Urdu bari ye at the left end of a line); a label draws
    // nothing outside itself, so its text keeps that much room on every side.
    for (QLabel* label : {static_cast<QLabel*>(heading), text}) {
        // Both margins round up: a 16-pixel line height gives (16+2)/3 = 6 pixels at the sides and
        // (16+7)/8 = 2 above and below.
        const int room = (label->fontMetrics().height() + 2) / 3;
        const int above = (label->fontMetrics().height() + 7) / 8;
        label->setContentsMargins(room, above, room, above);
    }
    layout->addWidget(heading);
    layout->addWidget(text);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    _cancel = new QPushButton(cancelText, this);
    _cancel->setObjectName(QStringLiteral("cancelButton"));
    _cancel->setAutoDefault(false);
    _confirm = new QPushButton(confirmText, this);
    _confirm->setObjectName(QStringLiteral("confirmButton"));
    _confirm->setDefault(true);
    if (destructive) _confirm->setProperty("destructive", true);
    buttons->addWidget(_cancel);
    buttons->addWidget(_confirm);
    layout->addLayout(buttons);
    connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(_confirm, &QPushButton::clicked, this, &QDialog::accept);
    // finished() fires for accept and for reject (Esc and the cancel button both reject), so every
    // way the dialog closes settles the answer exactly once.
    connect(this, &QDialog::finished, this, [this](int result) { _answer.resolve(result == QDialog::Accepted); });
    // With Focus::Cancel the confirm button gives up the default and auto-default roles and cancel
    // takes them, so Enter rejects.
    if (focus == Focus::Cancel) {
        _confirm->setDefault(false);
        _confirm->setAutoDefault(false);
        _cancel->setDefault(true);
        _cancel->setFocus();
    } else {
        _confirm->setFocus();
    }
    // Never wider than the window it opens over (a phone's), its text wrapped to that width.
    DialogFit::toWindow(this, parent);
}

QFuture<bool> ConfirmDialog::ask(QWidget* parent, const QString& title, const QString& message,
                                 const QString& confirmText, const QString& cancelText, bool destructive, Focus focus)
{
    // The dialog opens over the top-level window, not the widget that asked. With no parent it has
    // no window to fit, and DialogFit::toWindow returns at once.
    auto* dialog = new ConfirmDialog(parent ? parent->window() : nullptr, title, message, confirmText, cancelText,
                                     destructive, focus);
    // The future is read before open(), because the dialog deletes itself once closed
    // (WA_DeleteOnClose).
    QFuture<bool> answer = dialog->_answer.future();
    dialog->open();
    return answer;
}

QFuture<bool> ConfirmDialog::askAboutLoss(QWidget* parent, const WaitingWork& changes, const QString& languageCode)
{
    using KitTexts::Word;
    const auto text = [languageCode](Word word) { return KitTexts::text(word, languageCode); };
    SettleOnce<bool> answer;
    QPointer<QWidget> owner(parent);
    const QFuture<bool> first = ask(parent, text(Word::UnpushedTitle), KitTexts::counted(Word::UnpushedMessage, changes, languageCode),
                                    text(Word::DiscardThem), text(Word::TryLater), true, Focus::Cancel);
    onSettled(
        first, parent,
        [answer, owner, changes, text, languageCode](bool discard) {
            // If the first answer is "try later", or the parent is gone by the time it comes, the
            // result is false and the second question is never asked.
            if (!discard || !owner) {
                answer.resolve(false);
                return;
            }
            // The second, confirming question's answer becomes the result, and an error from
            // either step settles it as false.
            onSettled(
                ask(owner, text(Word::DiscardConfirmTitle), KitTexts::counted(Word::DiscardConfirmMessage, changes, languageCode),
                    text(Word::DiscardThem), text(Word::Cancel), true, Focus::Cancel),
                owner.data(), [answer](bool sure) { answer.resolve(sure); },
                [answer](const AppError&) { answer.resolve(false); });
        },
        [answer](const AppError&) { answer.resolve(false); });
    return answer.future();
}
