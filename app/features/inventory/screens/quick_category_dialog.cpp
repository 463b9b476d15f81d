/*
 * A small dialog that creates a category by name under an optional parent. The static open()
 * builds it on the window of any given widget, shows it window-modal and focuses the name field.
 * _add asks the controller to create the category; on success it emits added() and closes. A
 * failure reaches the message line through the controller's failed signal, and the dialog stays
 * open with the name as typed.
 */
#include "quick_category_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/widgets/dialog_fit.h"
#include "core/widgets/dialog_text.h"
#include "core/widgets/dialog_title.h"
#include "core/widgets/form_field.h"
#include "features/inventory/controllers/add_item_controller.h"

QuickCategoryDialog* QuickCategoryDialog::open(
    QWidget* anywhere, AddItemController& controller, const std::optional<QString>& parentId)
{
    auto* dialog = new QuickCategoryDialog(anywhere, controller, parentId);
    // The call is qualified because the static open() hides QDialog::open. It returns at once and
    // makes the dialog modal to its window.
    dialog->QDialog::open();
    dialog->_name->setFocus();
    return dialog;
}

QuickCategoryDialog::QuickCategoryDialog(
    QWidget* anywhere, AddItemController& controller, const std::optional<QString>& parentId)
    : QDialog(anywhere ? anywhere->window() : nullptr), _controller(controller), _parentId(parentId)
{
    setObjectName(QStringLiteral("quickCategoryDialog"));
    // The dialog deletes itself when closed, so the returned pointer is only good while it is
    // open.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Quick Add Category"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new DialogTitle(windowTitle(), this));
    _name = new TextField(QStringLiteral("categoryNameField"), QStringLiteral("Name"), this);
    layout->addWidget(_name);
    _message = DialogText::errorLine(this, "quickCategoryMessage");
    layout->addWidget(_message);
    QPushButton* cancel = nullptr;
    QPushButton* add = nullptr;
    QHBoxLayout* buttons = DialogText::buttons(
        this, QStringLiteral("Cancel"), "cancelButton", &cancel, QStringLiteral("Add"), "addCategoryConfirmButton", &add);
    layout->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(add, &QPushButton::clicked, this, &QuickCategoryDialog::_add);
    // Enter in the name field adds, just as the Add button does.
    connect(_name, &FormField::submitted, this, &QuickCategoryDialog::_add);
    // A failed write is reported by the controller; while this dialog is open it shows here.
    connect(&_controller, &ScreenController::failed, this, [this](const QString& text) {
        _message->setText(text);
        _message->show();
    });
    DialogFit::toWindow(this, parentWidget());
}

void QuickCategoryDialog::_add()
{
    // Once accepted, a second trigger such as Enter together with a click does nothing. A blank
    // name also does nothing.
    if (result() == QDialog::Accepted || _name->lineEdit()->text().trimmed().isEmpty()) return;
    _message->hide();
    // The text is passed untrimmed. An empty result means the write failed, and the dialog stays
    // open.
    if (const std::optional<Category> category = _controller.quickCreateCategory(_parentId, _name->lineEdit()->text())) {
        // The signal is emitted before accept(), while the dialog still exists.
        emit added(*category);
        accept();
    }
}
