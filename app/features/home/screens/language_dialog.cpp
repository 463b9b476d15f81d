/*
 * Builds the language picker as one flat MenuTile per entry of MoreController::languages(), in
 * that list's order, and returns its answer through a future instead of a blocking loop. A row
 * click stores its code in _chosen and accepts. Any close resolves the future with _chosen, so a
 * close without a click resolves with an empty code.
 */
#include "language_dialog.h"

#include <QVBoxLayout>

#include "core/widgets/dialog_title.h"

#include "features/home/controllers/more_controller.h"
#include "features/home/widgets/menu_tile.h"

LanguageDialog::LanguageDialog(QWidget* parent, const QString& title, const QString& currentCode) : QDialog(parent)
{
    setObjectName(QStringLiteral("languageDialog"));
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumWidth(320);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    layout->addWidget(new DialogTitle(title, this));
    layout->addSpacing(8);
    MenuTile* current = nullptr;
    for (const MoreController::Language& language : MoreController::languages()) {
        // Each row's object name is "language_" plus its code, which gives every language row a
        // distinct name.
        auto* row = new MenuTile(QStringLiteral("language_") + language.code, std::nullopt, false, this);
        row->setCard(false);
        row->setText(language.name);
        row->setAccessibleName(language.name);
        row->setTrailing(language.code == currentCode ? MenuTile::Trailing::Check : MenuTile::Trailing::None);
        row->setFixedHeight(44);
        // The current language's row is remembered so focus starts on it; if no code matches, no
        // row takes focus here.
        if (language.code == currentCode) current = row;
        connect(row, &MenuTile::clicked, this, [this, code = language.code] {
            _chosen = code;
            accept();
        });
        layout->addWidget(row);
    }
    // finished is emitted for accept, reject and Esc alike, so this one connection settles the
    // answer on every way out.
    connect(this, &QDialog::finished, this, [this](int) { _answer.resolve(_chosen); });
    if (current) current->setFocus();
}

QFuture<QString> LanguageDialog::ask(QWidget* parent, const QString& title, const QString& currentCode)
{
    // The dialog is parented to the top-level window of `parent`, and a null parent gives a
    // parentless dialog. The future is taken before open() because WA_DeleteOnClose destroys the
    // dialog once it closes.
    auto* dialog = new LanguageDialog(parent ? parent->window() : nullptr, title, currentCode);
    QFuture<QString> answer = dialog->_answer.future();
    dialog->open();
    return answer;
}
