/*
 * Shows the review page of a supplier bill. It has a header with the supplier, GSTIN with its
 * check, bill number and total, then a hint, the bill's lines drawn by InwardLineDelegate, two
 * warning banners, and a footer with the linked count, a progress bar and the accept button.
 * InwardReviewController holds all the state. Each changed() signal re-runs _mirror, which
 * repaints every widget from the controller. Picking a line opens InwardItemPicker, and a choice
 * there goes to mapLine. Creating an item pushes the item form, and a saved item is mapped through
 * itemCreated. The controller's accepted() signal finishes the screen with true.
 */
#include "inward_review_screen.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/async/guarded.h"
#include "core/utils/money_formatter.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/navigator.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/state_view.h"
#include "core/widgets/themed_icon.h"
#include "core/widgets/tone.h"
#include "features/inventory/screens/inward_item_picker.h"
#include "generated/app_localizations_own.h"
#include "features/inventory/widgets/inward_line_delegate.h"

InwardReviewScreen::InwardReviewScreen(AppScope& scope, const QString& inwardId, B2BService::TimeLimits limits, QWidget* parent)
    : Screen(scope, parent), _controller(scope, inwardId, limits)
{
    setObjectName(QStringLiteral("inwardReviewScreen"));
    showMessagesOf(&_controller);
    _appBar = startPage();
    // From the next line on, the local `page` names the new content widget, not the page() method.
    QVBoxLayout* layout = page();

    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_buildHeader(page));
    auto* hint = new ToneLabel(page, Tone::Muted);
    hint->setObjectName(QStringLiteral("mappingHint"));
    hint->setText(QStringLiteral("Map the supplier's items to your local stock items. Barcode matches are automated."));
    hint->setWordWrap(true);
    auto* hintMargin = new QHBoxLayout;
    hintMargin->setContentsMargins(16, 8, 16, 4);
    hintMargin->addWidget(hint);
    column->addLayout(hintMargin);
    _lines = new CardListView(QStringLiteral("inwardLinesList"), page);
    _lines->setUniformItemSizes(false);
    // Each model row carries only a line position, used both as "position" and as "id". The
    // delegate reads everything else about the line from the controller.
    _lines->setModel(&_rows);
    _delegate = new InwardLineDelegate(_controller, _lines);
    _lines->setItemDelegate(_delegate);
    column->addWidget(_lines, 1);

    // Both banners start in the column. _mirror shows at most one of them per phase and fills the
    // text labels handed back through the last argument.
    _unbooked = _addBanner(column, QStringLiteral("unbooked"), QStringLiteral("E53935"), Tone::Negative, &_unbookedText);
    _unconfirmed = _addBanner(column, QStringLiteral("unconfirmed"), QStringLiteral("EF6C00"), Tone::Normal, &_unconfirmedText);
    column->addWidget(_buildFooter(page));

    // On a wide window the page keeps a readable width, centred.
    page->setMaximumWidth(960);
    auto* frame = new QWidget(this);
    auto* centred = new QHBoxLayout(frame);
    centred->setContentsMargins(0, 0, 0, 0);
    centred->addWidget(page);
    // The StateView swaps the centred frame for a loading or error display, as _mirror decides.
    _state = new StateView(frame, this);
    layout->addWidget(_state, 1);

    connect(_delegate, &InwardLineDelegate::pickRequested, this, &InwardReviewScreen::showItemPicker);
    // Activating a line opens the picker for that row's bill position.
    connect(_lines, &QListView::activated, this, [this](const QModelIndex& index) {
        showItemPicker(_rows.rowAt(index.row()).value(QStringLiteral("position")).toInt());
    });
    // The same button also serves as the retry and check-again action; only its text changes with
    // the phase, so every click reaches accept().
    connect(_accept, &QPushButton::clicked, &_controller, &InwardReviewController::accept);
    connect(&_controller, &ScreenController::changed, this, &InwardReviewScreen::_mirror);
    connect(&_controller, &InwardReviewController::warned, this,
            [this](const QString& message) { SnackBar::show(this, message, SnackBar::Kind::Info); });
    connect(&_controller, &InwardReviewController::accepted, this, [this] { finish(true); });
    setDefaultFocus(_lines);
    // Sets the title and runs _mirror once, which needs every widget above to exist. load() comes
    // last, so the controller starts reading only after the page is built.
    retranslate();
    _controller.load();
}

QWidget* InwardReviewScreen::_buildHeader(QWidget* parent)
{
    auto* header = new QFrame(parent);
    header->setObjectName(QStringLiteral("inwardHeader"));
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(16, 14, 16, 12);
    column->setSpacing(4);
    _supplier = new QLabel(header);
    _supplier->setObjectName(QStringLiteral("supplierName"));
    _supplier->setTextFormat(Qt::PlainText);
    _supplier->setWordWrap(true);
    QFont big = _supplier->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.35);
    _supplier->setFont(big);
    column->addWidget(_supplier);
    _gstin = new ToneLabel(header, Tone::Muted);
    _gstin->setObjectName(QStringLiteral("supplierGstin"));
    _gstin->setTextFormat(Qt::PlainText);
    column->addWidget(_gstin);
    _gstinCheck = new ToneLabel(header, Tone::Negative);
    _gstinCheck->setObjectName(QStringLiteral("supplierGstinCheck"));
    _gstinCheck->setTextFormat(Qt::PlainText);
    _gstinCheck->setWordWrap(true);
    column->addWidget(_gstinCheck);
    auto* row = new QHBoxLayout;
    _billNumber = new QLabel(header);
    _billNumber->setObjectName(QStringLiteral("billNumber"));
    _billNumber->setTextFormat(Qt::PlainText);
    row->addWidget(_billNumber, 1);
    _total = new QLabel(header);
    _total->setObjectName(QStringLiteral("billTotal"));
    _total->setTextFormat(Qt::PlainText);
    QFont bold = _total->font();
    bold.setBold(true);
    _total->setFont(bold);
    row->addWidget(_total);
    column->addLayout(row);
    return header;
}

QFrame* InwardReviewScreen::_addBanner(QVBoxLayout* column, const QString& name, const QString& color, Tone tone,
                                       ToneLabel** text)
{
    // Parented to the page widget. The object name, name plus "Banner", is the selector the style
    // sheet below uses, so the style reaches only this frame.
    auto* banner = new QFrame(column->parentWidget());
    banner->setObjectName(name + QStringLiteral("Banner"));
    // Makes the frame paint the style sheet's background and rounded border.
    banner->setAttribute(Qt::WA_StyledBackground);
    banner->setStyleSheet(QStringLiteral("QFrame#%1Banner { background-color: #26%2; border: 1px solid #66%2; border-radius: 12px; }")
                              .arg(name, color));
    auto* row = new QHBoxLayout(banner);
    row->setContentsMargins(12, 10, 12, 10);
    auto* mark = new QLabel(banner);
    // A Normal tone banner draws its warning icon in the accent tone; the other tones use their
    // own.
    ThemedIcon::follow(mark, AppIcons::Name::Warning, tone == Tone::Normal ? Tone::Accent : tone, 24);
    row->addWidget(mark, 0, Qt::AlignTop);
    *text = new ToneLabel(banner, tone);
    (*text)->setObjectName(name + QStringLiteral("Text"));
    (*text)->setWordWrap(true);
    (*text)->setTextFormat(Qt::PlainText);
    row->addWidget(*text, 1);
    // The extra layout insets the banner from the list's edges.
    auto* margin = new QHBoxLayout;
    margin->setContentsMargins(12, 4, 12, 4);
    margin->addWidget(banner);
    column->addLayout(margin);
    return banner;
}

QWidget* InwardReviewScreen::_buildFooter(QWidget* parent)
{
    auto* footer = new QFrame(parent);
    footer->setObjectName(QStringLiteral("inwardFooter"));
    auto* column = new QVBoxLayout(footer);
    column->setContentsMargins(16, 8, 16, 14);
    column->setSpacing(8);
    _linked = new QLabel(footer);
    _linked->setObjectName(QStringLiteral("linkedCount"));
    _linked->setTextFormat(Qt::PlainText);
    column->addWidget(_linked);
    _progress = new QProgressBar(footer);
    _progress->setObjectName(QStringLiteral("linkedProgress"));
    _progress->setTextVisible(false);
    _progress->setFixedHeight(8);
    column->addWidget(_progress);
    _accept = new QPushButton(footer);
    _accept->setObjectName(QStringLiteral("acceptButton"));
    _accept->setMinimumHeight(44);
    SnackBar::keepClearOf(_accept);
    column->addWidget(_accept);
    return footer;
}

void InwardReviewScreen::retranslate()
{
    _appBar->setTitle(QStringLiteral("Review Inward Bill"));
    _mirror();
}

void InwardReviewScreen::_mirror()
{
    using Phase = InwardReviewController::Phase;
    const Phase phase = _controller.phase();
    // While loading, only the loading display is shown. The return hands back the void call, so
    // nothing below runs.
    if (_controller.isLoading()) return _state->showLoading(QString());
    if (phase == Phase::Failed) return _state->showError(_controller.error(), QString(), nullptr);
    // After acceptance nothing is repainted; the accepted() handler finishes the screen.
    if (phase == Phase::Accepted) return;
    // By here the phase is neither loading, failed nor accepted, and the code relies on the
    // controller holding a bill.
    const SupplierInward& bill = *_controller.bill();
    // The model is rebuilt only when the number of lines changes. For 5 lines that gives rows 0 to
    // 4, each row's position equal to its id. Other changes are repainted through the viewport
    // update below.
    if (_rowsFor != _controller.lineCount()) {
        _rowsFor = _controller.lineCount();
        QList<QVariantMap> rows;
        for (int i = 0; i < _rowsFor; ++i) rows.append({{QStringLiteral("position"), i}, {QStringLiteral("id"), i}});
        _rows.setRows(rows);
    }
    _supplier->setText(bill.supplierName);
    _gstin->setVisible(_controller.showsGstin());
    // A bill without a GSTIN shows "N/A".
    _gstin->setText(QStringLiteral("GSTIN: ") + bill.supplierGstin.value_or(QStringLiteral("N/A")));
    const std::optional<QString> gstinProblem = _controller.supplierGstinProblem();
    _gstinCheck->setVisible(_controller.showsGstin() && gstinProblem.has_value());
    _gstinCheck->setText(gstinProblem.value_or(QString()));
    _billNumber->setText(QStringLiteral("Bill #: ") + bill.salesBillNumber.value_or(QString()));
    _total->setText(QStringLiteral("Total: ₹") + MoneyFormatter::format(bill.totalAmount));

    const int mapped = _controller.mappedCount();
    const int all = _controller.lineCount();
    _linked->setText(QStringLiteral("%1 of %2 items linked").arg(mapped).arg(all));
    // The maximum is at least 1 because QProgressBar with range 0 to 0 shows a busy indicator. An
    // empty bill therefore shows an empty bar.
    _progress->setRange(0, std::max(1, all));
    _progress->setValue(all == 0 ? 0 : mapped);
    const bool complete = _controller.allMapped();
    // The property and the style sheet both switch between one colour pair while lines are still
    // unlinked and another once all are linked.
    _progress->setProperty("complete", complete);
    _progress->setStyleSheet(QStringLiteral("QProgressBar { border: none; border-radius: 4px; background: %1; }"
                                            " QProgressBar::chunk { border-radius: 4px; background: %2; }")
                                 .arg(complete ? QStringLiteral("rgba(67,160,71,0.18)") : QStringLiteral("rgba(239,108,0,0.18)"),
                                      complete ? QStringLiteral("#43A047") : QStringLiteral("#EF6C00")));
    const bool unbooked = phase == Phase::Unbooked;
    _unbooked->setVisible(unbooked);
    const AppLocalizationsOwn own(l10n());
    // The text is refreshed even while the banner is hidden, so it is current whenever the phase
    // shows it.
    _unbookedText->setText(own.acceptedNotBooked(_controller.error()));
    const bool unconfirmed = phase == Phase::Unconfirmed;
    _unconfirmed->setVisible(unconfirmed);
    QString why = own.unconfirmedAcceptance();
    // The controller's error, when present, is added on its own line under the standard message.
    if (!_controller.error().isEmpty()) why += QStringLiteral("\n") + _controller.error();
    _unconfirmedText->setText(why);
    // "&&": a single "&" would make the next letter a shortcut and vanish.
    _accept->setText(unbooked      ? own.retrySave()
                     : unconfirmed ? own.checkAgain()
                                   : QStringLiteral("ACCEPT && SAVE"));
    // Retry and check-again stay clickable whatever the mapping; a plain accept needs every line
    // linked.
    _accept->setEnabled(unbooked || unconfirmed || complete);
    // Makes the delegate repaint lines whose mapping changed even though the model rows did not.
    _lines->viewport()->update();
    _state->showContent();
}

void InwardReviewScreen::showItemPicker(int line)
{
    // Ignored while the controller forbids changes to mappings, and for positions outside the
    // bill.
    if (!_controller.canChangeMapping() || line < 0 || line >= _controller.lineCount()) return;
    // Only one picker is open at a time. The old one is closed, which deletes it.
    if (_picker) _picker->close();
    _picker = new InwardItemPicker(_controller.itemRows(), this);
    _picker->fitTo(window());
    connect(_picker, &InwardItemPicker::chosen, this, [this, line](const QString& itemId) {
        _controller.mapLine(line, itemId);
        // The chosen item is mapped first, then the picker closes, if it still exists.
        if (_picker) _picker->accept();
    });
    connect(_picker, &InwardItemPicker::createRequested, this, [this, line] { _createItem(line); });
    _picker->open();
}

void InwardReviewScreen::_createItem(int line)
{
    act("Create item", [&] {
        // The form goes on top of the review; the sheet waits hidden until the form is left.
        if (_picker) _picker->hide();
        onSettled(
            scope().nav().pushNamed(QStringLiteral("/add_item")), this,
            [this, line](const QVariant& value) {
                // Only a row map means the form saved an item. Leaving the form by the back button
                // yields an empty QVariant, which falls through to reopening the sheet.
                if (value.typeId() == QMetaType::QVariantMap) {
                    // If the mapping fails, act reports false and the sheet reopens so the user
                    // can pick again.
                    const bool taken = act("Map created item", [&] { _controller.itemCreated(line, Item::fromMap(value.toMap())); });
                    if (taken && _picker) return _picker->accept();
                }
                if (_picker) _picker->open();
            },
            [this](const AppError&) {
                // If the push itself fails, the hidden sheet comes back.
                if (_picker) _picker->open();
            });
    });
    // The sheet is reopened when it is still hidden but no form came on top of this screen, so the
    // user is not left without it.
    if (_picker && !_picker->isVisible() && scope().nav().top() == this) _picker->open();
}

InwardItemPicker* InwardReviewScreen::picker() const
{
    return _picker;
}
