/*
 * Builds the super administrator's account search screen and keeps it in step with a
 * SuperAdminController it owns. The field and button call the controller's search. Every changed
 * signal runs _mirror, which copies the results into a RowListModel drawn by AccountDelegate and
 * picks one of three pages in a stacked area. Choosing an account opens one AccountDialog at a
 * time, whose requests lead to the edit dialogs or to acting as that account. Acting is bracketed
 * by a blocking ActingDialog: it opens on actingStarted and is removed on actingDone, actingFailed
 * or confirmLoss, the last of which asks whether unsent changes may be discarded.
 */
#include "super_admin_dashboard_screen.h"

#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "core/utils/bidi_text.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/navigator.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/row_list_model.h"
#include "core/widgets/settings_colors.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/confirm_dialog.h"
#include "core/widgets/kit_texts.h"
#include "features/settings/screens/super_admin_dialogs.h"
#include "core/database/pending_kinds.h"

namespace {

// Route name passed to replaceAllNamed once acting as an account succeeds.
const QString kHomeRoute = QStringLiteral("HomeScreen");

// One account: a person icon, the name, the e-mail and the role in capitals.
class AccountDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // Three text lines plus 12 px above and below. With a 16 px font height this gives 3 * 16
        // + 24 = 72 px; the width of 300 is only a hint.
        return {300, 3 * QFontMetrics(option.font).height() + 24};
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Each row comes whole through RowRole as the map built by rowOf, so the delegate reads
        // name, email and role by key.
        const QVariantMap row = index.data(RowListModel::RowRole).toMap();
        const QRect r = option.rect;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        // Focused or selected rows get a tinted rounded background, inset 4 px at the sides and 2
        // px at top and bottom.
        if (option.state & QStyle::State_HasFocus || option.state & QStyle::State_Selected) {
            p->setPen(Qt::NoPen);
            p->setBrush(SettingsColors::faint(SettingsColors::teal(), 0.08));
            p->drawRoundedRect(r.adjusted(4, 2, -4, -2), 10, 10);
        }
        // Laid out from the left, then mirrored across the row on a right-to-left page; the texts'
        // start alignment is turned round by the painter itself.
        const auto place = [&](const QRect& box) { return QStyle::visualRect(option.direction, r, box); };
        // The icon is 32 px square, 16 px from the start edge and centred vertically in the row.
        const QRect icon(r.left() + 16, r.top() + (r.height() - 32) / 2, 32, 32);
        AppIcons::paint(*p, place(icon), AppIcons::Name::Person, SettingsColors::teal());
        const QFontMetrics fm(option.font);
        // The text gets what is left after a 16 px margin, the 32 px icon, a 14 px gap and 16 px
        // on the far side; on a 300 px row that is 300 - 78 = 222 px.
        const int textWidth = r.width() - 16 - 32 - 14 - 16;
        const int x = icon.right() + 14;
        const int align = Qt::AlignLeft | Qt::AlignVCenter;
        QFont bold = option.font;
        bold.setBold(true);
        int y = r.top() + 12;
        p->setPen(SettingsColors::text());
        p->setFont(bold);
        // Name and e-mail are elided to the text width first, so a long value ends in an ellipsis
        // inside the row. The result is then passed through BidiText::isolated with the painter's
        // layout direction.
        p->drawText(place(QRect(x, y, textWidth, fm.height())), align, BidiText::isolated(fm.elidedText(row.value("name").toString(), Qt::ElideRight, textWidth), p->layoutDirection()));
        y += fm.height();
        p->setFont(option.font);
        p->setPen(SettingsColors::grey());
        p->drawText(place(QRect(x, y, textWidth, fm.height())), align, BidiText::isolated(fm.elidedText(row.value("email").toString(), Qt::ElideRight, textWidth), p->layoutDirection()));
        y += fm.height();
        p->setPen(SettingsColors::teal());
        // The role is not elided; it is drawn in capitals and in teal.
        p->drawText(place(QRect(x, y, textWidth, fm.height())), align, BidiText::isolated(row.value("role").toString().toUpper(), p->layoutDirection()));
        p->setPen(QPen(SettingsColors::divider(), 1));
        // A 1 px divider runs along the bottom of the row, 16 px in from each side.
        p->drawLine(r.left() + 16, r.bottom(), r.right() - 16, r.bottom());
        p->restore();
    }
};

// The wait while acting as an account: neither Esc nor the window's close button ends it.
class ActingDialog : public QDialog {
public:
    ActingDialog(QWidget* parent, const QString& text) : QDialog(parent)
    {
        setObjectName(QStringLiteral("actingDialog"));
        // This removes the title bar's close button hint; closeEvent below still refuses any close
        // that arrives.
        setWindowFlag(Qt::WindowCloseButtonHint, false);
        auto* box = new QVBoxLayout(this);
        box->setContentsMargins(32, 32, 32, 32);
        auto* bar = new QProgressBar(this);
        // A range of 0 to 0 turns the bar into a busy indicator with no value.
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->setFixedWidth(160);
        box->addWidget(bar, 0, Qt::AlignCenter);
        box->addSpacing(12);
        auto* label = new QLabel(text, this);
        label->setObjectName(QStringLiteral("actingText"));
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        box->addWidget(label);
    }
    // An empty reject() makes Esc do nothing.
    void reject() override {}

protected:
    // Ignoring every close event keeps the dialog up; it leaves only when the screen hides it and
    // deletes it.
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// Turns an entry into the map that the model and the delegate read by key; the id is carried but
// never drawn.
QVariantMap rowOf(const AccountEntry& e)
{
    return {{"id", e.id}, {"email", e.email}, {"name", e.name}, {"role", e.role}};
}

QLabel* centred(QWidget* parent, const char* objectName)
{
    // Used for the progress and message pages: the text is centred horizontally at the top, with a
    // 24 px margin.
    QLabel* label = plainLabel(parent, objectName, Qt::AlignHCenter | Qt::AlignTop);
    label->setMargin(24);
    return label;
}

} // namespace

SuperAdminDashboardScreen::SuperAdminDashboardScreen(AppScope& scope, QWidget* parent)
    : Screen(scope, parent), _controller(scope)
{
    setObjectName(QStringLiteral("superAdminDashboardScreen"));
    showMessagesOf(&_controller);
    _appBar = startPage(QStringLiteral("Super Admin Dashboard"));
    QVBoxLayout* layout = page();

    auto* form = new QWidget(this);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(16, 16, 16, 8);
    auto* heading = new QLabel(QStringLiteral("User Directory Query"), form);
    heading->setObjectName(QStringLiteral("directoryHeading"));
    heading->setTextFormat(Qt::PlainText);
    heading->setProperty("headline", true);
    column->addWidget(heading);
    auto* row = new QHBoxLayout;
    _field = new QLineEdit(form);
    _field->setObjectName(QStringLiteral("accountSearchField"));
    _field->setPlaceholderText(QStringLiteral("Search by Email or Name..."));
    _field->setClearButtonEnabled(true);
    row->addWidget(_field, 1);
    _button = new QPushButton(QStringLiteral("Search"), form);
    _button->setObjectName(QStringLiteral("accountSearchButton"));
    row->addWidget(_button);
    column->addLayout(row);
    layout->addWidget(form);
    // Both the button and Return go through _search, which passes the field's text as it is.
    connect(_button, &QPushButton::clicked, this, &SuperAdminDashboardScreen::_search);
    connect(_field, &QLineEdit::returnPressed, this, &SuperAdminDashboardScreen::_search);

    _area = new QStackedWidget(this);
    // The stacked area holds three pages, and in this file only _mirror chooses among them.
    _progress = centred(_area, "searchProgress");
    _message = centred(_area, "searchMessage");
    _model = new RowListModel(this);
    // The display text joins the name, the e-mail and the role in capitals with newlines, the same
    // content the delegate paints.
    _model->setDisplayText([](const QVariantMap& r) {
        return r.value("name").toString() + QLatin1Char('\n') + r.value("email").toString() + QLatin1Char('\n')
            + r.value("role").toString().toUpper();
    });
    _list = new QListView(_area);
    _list->setObjectName(QStringLiteral("accountList"));
    _list->setModel(_model);
    _list->setItemDelegate(new AccountDelegate(_list));
    _list->setFrameShape(QFrame::NoFrame);
    _list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both activated and clicked open the account. When one click fires both signals, openAccount
    // ignores the second call because a dialog is already open.
    connect(_list, &QListView::activated, this, [this](const QModelIndex& index) { openAccount(index.row()); });
    connect(_list, &QListView::clicked, this, [this](const QModelIndex& index) { openAccount(index.row()); });
    _area->addWidget(_progress);
    _area->addWidget(_message);
    _area->addWidget(_list);
    layout->addWidget(_area, 1);

    connect(&_controller, &ScreenController::changed, this, &SuperAdminDashboardScreen::_mirror);
    // The acting dialog is opened window-modal and kept in _actingDialog so that closeActing can
    // remove it.
    connect(&_controller, &SuperAdminController::actingStarted, this, [this] {
        _actingDialog = new ActingDialog(this, KitTexts::text(KitTexts::Word::SwitchingAccount, l10n().languageCode()));
        _actingDialog->open();
    });
    // Shared by every way acting can end; the null check makes a call with no dialog do nothing.
    // The dialog is hidden at once because it refuses to close, and deleteLater leaves the
    // deletion to the event loop.
    auto closeActing = [this] {
        if (_actingDialog) {
            _actingDialog->deleteLater();
            _actingDialog->hide();
            _actingDialog = nullptr;
        }
    };
    connect(&_controller, &SuperAdminController::actingDone, this, [this, closeActing] {
        closeActing();
        // On success the navigation stack is replaced by the home screen alone.
        this->scope().nav().replaceAllNamed(kHomeRoute);
    });
    connect(&_controller, &SuperAdminController::actingFailed, this, [this, closeActing](const QString& message) {
        closeActing();
        SnackBar::show(this, message, SnackBar::Kind::Error);
    });
    // The acting dialog comes down first, since it cannot be closed and would otherwise stay up
    // under the question. The count shown comes from PendingKinds::countOr with the controller's
    // change count. The answer goes back through answerLossQuestion, and an error from the dialog
    // counts as not discarding.
    connect(&_controller, &SuperAdminController::confirmLoss, this, [this, closeActing](int changes) {
        closeActing();
        onSettled(
            ConfirmDialog::askAboutLoss(this, PendingKinds::countOr(this->scope().db(), changes), l10n().languageCode()), this,
            [this](bool discard) { _controller.answerLossQuestion(discard); },
            [this](const AppError&) { _controller.answerLossQuestion(false); });
    });
    setDefaultFocus(_field);
    // retranslate runs once here, so the progress text and the first mirror are set before the
    // screen is shown.
    retranslate();
}

void SuperAdminDashboardScreen::retranslate()
{
    _progress->setText(QStringLiteral("Searching..."));
    _mirror();
}

void SuperAdminDashboardScreen::_search()
{
    _controller.search(_field->text());
}

void SuperAdminDashboardScreen::_mirror()
{
    // The button is off while a search runs; Return in the field still calls _search.
    _button->setEnabled(!_controller.isSearching());
    QList<QVariantMap> rows;
    for (const AccountEntry& e : _controller.results()) rows << rowOf(e);
    // The rows are set only when they differ, so a change that leaves the results alone does not
    // replace the model's rows.
    if (rows != _model->rows()) _model->setRows(rows);
    // The order of precedence: a running search shows the progress text, otherwise a non-empty
    // message, otherwise the list, even when it is empty.
    if (_controller.isSearching())
        _area->setCurrentWidget(_progress);
    else if (!_controller.message().isEmpty()) {
        _message->setText(_controller.message());
        _area->setCurrentWidget(_message);
    } else {
        _area->setCurrentWidget(_list);
    }
}

void SuperAdminDashboardScreen::openAccount(int row)
{
    // Rows out of range are ignored, and so is any call while the previous AccountDialog still
    // exists. _accountDialog is a QPointer, so it becomes null once that dialog deletes itself.
    if (row < 0 || row >= _controller.results().size() || _accountDialog) return;
    // The entry is copied into the dialog at this moment, so later searches do not change what it
    // shows.
    auto* dialog = new AccountDialog(this, _controller, _controller.results().at(row));
    _accountDialog = dialog;
    connect(dialog, &AccountDialog::editAccountAsked, this, &SuperAdminDashboardScreen::editAccount);
    connect(dialog, &AccountDialog::editBusinessAsked, this, &SuperAdminDashboardScreen::editBusiness);
    connect(dialog, &AccountDialog::actAsAsked, this, &SuperAdminDashboardScreen::_actAs);
    dialog->open();
}

void SuperAdminDashboardScreen::editAccount(const AccountEntry& entry)
{
    auto* dialog = new EditAccountDialog(this, _controller, entry);
    connect(dialog, &EditAccountDialog::saved, this, [this] {
        SnackBar::show(this, QStringLiteral("User updated successfully"), SnackBar::Kind::Success);
        // After a save, the search is run again with the field's current text so that the list
        // shows the updated account.
        _controller.search(_field->text());
    });
    connect(dialog, &EditAccountDialog::failed, this, [this](const QString& m) { SnackBar::show(this, m, SnackBar::Kind::Error); });
    dialog->open();
}

void SuperAdminDashboardScreen::editBusiness(const QString& accountId, const QVariantMap& business)
{
    auto* dialog = new EditBusinessDialog(this, _controller, accountId, business);
    connect(dialog, &EditBusinessDialog::saved, this,
            [this] { SnackBar::show(this, QStringLiteral("Business updated successfully"), SnackBar::Kind::Success); });
    connect(dialog, &EditBusinessDialog::failed, this, [this](const QString& m) { SnackBar::show(this, m, SnackBar::Kind::Error); });
    dialog->open();
}

void SuperAdminDashboardScreen::_actAs(const QString& accountId)
{
    _controller.actAs(accountId);
}
