/*
 * Drives the transaction history list: a type filter, an optional start date, keyset-paged reads
 * on the store reader into _model, row menus gated by role and by whether the row is the newest of
 * its type, and the return, edit and delete flows. start() subscribes to changes of the
 * transactions table, loads, and reads the role. _readFirstPage replaces the model and, when
 * asked, refreshes _latest. _readNextPage appends only while no newer first-page load has begun,
 * judged through _rows.newest() and isNewest(). Bill documents are read and built off the UI
 * thread through _documents, while returns and deletions run through the store directly, then
 * reload.
 */
#include "transactions_list_controller.h"

#include <QDebug>

#include "core/database/database_helper.h"
#include "core/database/store_reader.h"
#include "core/utils/bill_number_util.h"
#include "core/utils/date_codec.h"
#include "generated/app_localizations_own.h"
#include "models/business_profile.h"
#include "models/item.h"
#include "models/party.h"
#include "models/transaction_record.h"
#include "platform/clock.h"
#include "platform/platform_services.h"
#include "platform/preferences.h"
#include "services/auth_service.h"
#include "services/live_push.h"
#include "services/pdf_service.h"
#include "services/report_hand_over.h"

namespace {

// These texts are passed to the store as the transaction type and compared with
// row.transactionType; kAll is no stored type and means no type filter.
const QString kAll = QStringLiteral("all");
const QString kSale = QStringLiteral("sale");
const QString kPurchase = QStringLiteral("purchase");
const QString kSaleReturn = QStringLiteral("saleReturn");
const QString kPurchaseReturn = QStringLiteral("purchaseReturn");

// What a bill's documents are made of, read off the UI thread.
struct BillInputs {
    QVariantMap bill;
    QList<QVariantMap> lines;
    QList<Item> items; // those the lines name
    std::optional<BusinessProfile> profile;
    std::optional<Party> party;
};

// Throws if the bill is gone, which fails the document step. Items are limited to those the lines
// name, found by scanning every item row. The party is found by a linear scan and stays empty when
// none matches.
BillInputs readBillInputs(DatabaseHelper& store, const QString& billId, const QString& partyId)
{
    BillInputs in;
    const std::optional<QVariantMap> bill = store.getTransactionById(billId);
    if (!bill) throw AppException(QStringLiteral("Transaction not found"));
    in.bill = *bill;
    in.lines = store.getTransactionItems(billId);
    QSet<QString> named;
    // A set, so an item named on several lines is fetched once.
    for (const QVariantMap& line : in.lines) named.insert(line.value(QStringLiteral("item_id")).toString());
    for (const QVariantMap& row : store.queryAllItems()) {
        if (!named.contains(row.value(QStringLiteral("id")).toString())) continue;
        // An unreadable item row is logged, with the message cut to 200 characters, and skipped
        // instead of failing the whole document.
        try {
            in.items << Item::fromMap(row);
        } catch (const AppException& e) {
            // The line is printed without the item's details, as for an item that is gone.
            qWarning().noquote() << QStringLiteral("Bill document: an item row is unreadable: ") + e.message().left(200);
        }
    }
    for (const QVariantMap& row : store.queryAllParties()) {
        // The first row with the id wins; a throw from Party::fromMap is not caught here.
        if (row.value(QStringLiteral("id")).toString() != partyId) continue;
        in.party = Party::fromMap(row);
        break;
    }
    if (const std::optional<QVariantMap> profile = store.getBusinessProfile()) in.profile = BusinessProfile::fromMap(*profile);
    return in;
}

QVariant valueOr(const QVariantMap& row, const char* key, const QVariant& fallback)
{
    const QVariant v = row.value(QLatin1String(key));
    return v.isNull() ? fallback : v;
}

} // namespace

const QStringList& TransactionsListController::filterValues()
{
    // Built once on first call; this is also the order the filter choices are listed in.
    static const QStringList values = {kAll, kSale, kSaleReturn, kPurchase, kPurchaseReturn};
    return values;
}

TransactionsListController::TransactionsListController(AppScope& scope, const std::optional<QString>& initialType,
                                                       const std::optional<QDateTime>& fromDate, QObject* parent)
    : ScreenController(scope, parent), _fromDate(fromDate), _documents(*this)
{
    // An initial type outside filterValues() is ignored, leaving _filter as initialised.
    if (initialType && filterValues().contains(*initialType)) _filter = *initialType;
    // An invalid date is treated as no start date at all.
    if (_fromDate && !_fromDate->isValid()) _fromDate.reset();
    // When the model asks for more rows, the next page is read.
    connect(&_model, &HistoryListModel::moreWanted, this, &TransactionsListController::_readNextPage);
}

QDateTime TransactionsListController::now() const
{
    // The injected clock when there is one, otherwise the system time.
    return scope().clock ? scope().clockRef().now() : QDateTime::currentDateTime();
}

void TransactionsListController::start()
{
    // A bill saved, returned or deleted anywhere (the checkout, a supplier bill accepted).
    reloadOnStoreChanges({QLatin1String("transactions")}, [this] { load(); });
    load();
    // With no stored role the user counts as "admin". If reading fails, run reports it and _role
    // keeps its previous value. changed() follows, so the menus are rebuilt with the role.
    run("Read the role", [&] { _role = scope().prefs().getString(AuthService::kUserRoleKey, QStringLiteral("admin")); });
    emit changed();
}

void TransactionsListController::load()
{
    // Explicit and store-triggered loads refresh which bill is newest per type; a filter change
    // does not, because that answer does not depend on the filter.
    _readFirstPage(true);
}

void TransactionsListController::setFilter(const QString& value)
{
    // An unknown value or the current one does nothing.
    if (value == _filter || !filterValues().contains(value)) return;
    _filter = value;
    _readFirstPage(false);
}

bool TransactionsListController::isLatest(const HistoryRow& row) const
{
    // True only when the row's id is the one recorded as newest for its type; a type with no
    // recorded entry is never latest.
    const auto it = _latest.constFind(row.transactionType);
    return it != _latest.constEnd() && it.value() == row.id;
}

QList<TransactionsListController::MenuAction> TransactionsListController::menuFor(const HistoryRow& row) const
{
    // Edit and Delete need the admin role, a return can be neither edited nor returned, and Delete
    // is offered only for the newest bill of its type. For example, a non-admin on a sale row
    // without attachment gets Return, PrintA4, PrintThermal and PreviewThermal.
    const bool admin = _role == QLatin1String("admin");
    QList<MenuAction> menu;
    if (!row.isReturn() && admin) menu << MenuAction::Edit;
    if (!row.isReturn()) menu << MenuAction::Return;
    menu << MenuAction::PrintA4 << MenuAction::PrintThermal << MenuAction::PreviewThermal;
    if (row.hasAttachment()) menu << MenuAction::ViewAttachment;
    if (admin && isLatest(row)) menu << MenuAction::Delete;
    return menu;
}

// --- Reading --------------------------------------------------------------------------------

TransactionsListController::Page TransactionsListController::_readPage(DatabaseHelper& store, const std::optional<QString>& type,
                                                                       const std::optional<QDateTime>& fromDate,
                                                                       const std::optional<HistoryCursor>& after, bool withLatest)
{
    // Static and run on the store reader, so it uses only its arguments. A cursor continues after
    // the last date and id of the previous page.
    Page page;
    DatabaseHelper::HistoryPage query;
    query.transactionType = type;
    query.fromDate = fromDate;
    query.limit = kPageSize;
    if (after) {
        query.afterDate = after->date;
        query.afterId = after->id;
    }
    const QList<QVariantMap> rows = store.queryAllTransactionsWithDetails(query);
    // The date bound is one second before fromDate. For fromDate 10:00:00, the bound is 09:59:59:
    // a row at exactly 09:59:59 is dropped, one at 09:59:59.500 is kept, and a row without a date
    // is always dropped.
    const std::optional<QDateTime> bound = fromDate ? std::optional<QDateTime>(fromDate->addSecs(-1)) : std::nullopt;
    page.rows.reserve(rows.size());
    for (const QVariantMap& map : rows) {
        HistoryRow row = HistoryRow::fromMap(map);
        // The store compares the stored texts; a date that does not parse may pass that test and
        // is dropped here.
        if (bound && (!row.date || *row.date <= *bound)) continue;
        page.rows << std::move(row);
    }
    // A full page means more may follow. The cursor comes from the last raw row, so rows dropped
    // above still move the cursor on. When exactly kPageSize rows remain, one more read returns
    // nothing and no cursor.
    if (rows.size() == kPageSize)
        page.next = HistoryCursor{rows.last().value(QStringLiteral("date")).toString(), rows.last().value(QStringLiteral("id")).toString()};
    if (withLatest) {
        // Four extra one-row queries without type filter or date, so the first row returned for
        // each type is taken as its newest whatever the list shows.
        for (const QString& kind : {kSale, kPurchase, kSaleReturn, kPurchaseReturn}) {
            DatabaseHelper::HistoryPage newest;
            newest.transactionType = kind;
            newest.limit = 1;
            const QList<QVariantMap> first = store.queryAllTransactionsWithDetails(newest);
            if (!first.isEmpty()) page.latest.insert(kind, first.first().value(QStringLiteral("id")).toString());
        }
    }
    return page;
}

void TransactionsListController::_readFirstPage(bool withLatest)
{
    // A request for the newest bills stays pending until a first page carrying them lands, even if
    // a filter change starts another load meanwhile.
    _latestWanted = _latestWanted || withLatest;
    const bool latest = _latestWanted;
    // "all" reads every type.
    const std::optional<QString> type = _filter == kAll ? std::nullopt : std::optional<QString>(_filter);
    const std::optional<QDateTime> from = _fromDate;
    QFuture<Page> future;
    // If the read cannot even be started, run reports it; the list is dropped and settled so the
    // view does not wait for rows.
    if (!run("Load transactions", [&] {
            future = scope().storeReader().read<Page>(
                [type, from, latest](DatabaseHelper& store) { return _readPage(store, type, from, std::nullopt, latest); });
        })) {
        _rows.drop();
        _rows.settle();
        emit changed();
        return;
    }
    _rows.start(
        this, "Load transactions", future,
        [this, latest](const Page& page) {
            _loaded = true;
            if (latest) {
                _latest = page.latest;
                _latestWanted = false;
            }
            _model.reset(page.rows, page.next);
        },
        [this](const AppError& error) { emit failed(scope().l10n().failedToRestoreCloudData(error.message())); });
}

void TransactionsListController::_readNextPage()
{
    // Without a cursor there is nothing more to read, and the model is told that the page request
    // ended.
    const std::optional<HistoryCursor> after = _model.nextPage();
    if (!after) {
        _model.pageFailed();
        return;
    }
    // The load this page continues; if a first-page load starts before the page arrives, the page
    // is stale.
    const int load = _rows.newest(); // the next page belongs to this load
    const std::optional<QString> type = _filter == kAll ? std::nullopt : std::optional<QString>(_filter);
    const std::optional<QDateTime> from = _fromDate;
    QFuture<Page> future;
    if (!run("Load more transactions", [&] {
            future = scope().storeReader().read<Page>(
                [type, from, after](DatabaseHelper& store) { return _readPage(store, type, from, after, false); });
        })) {
        _model.pageFailed();
        return;
    }
    onSettled(
        future, this,
        [this, load](const Page& page) {
            // A stale page is dropped silently.
            if (_rows.isNewest(load)) _model.append(page.rows, page.next);
        },
        [this, load](const AppError& error) {
            // A stale failure is ignored. A cancellation still ends the model's page request but
            // is neither logged nor shown.
            if (!_rows.isNewest(load)) return;
            _model.pageFailed();
            if (!error.isCancellation()) {
                qWarning().noquote() << QStringLiteral("Load more transactions: ") + error.logText();
                emit failed(scope().l10n().failedToRestoreCloudData(error.message()));
            }
        });
}

// --- Documents ------------------------------------------------------------------------------

void TransactionsListController::openDocument(const HistoryRow& row, Document document)
{
    // Copied out, so the lambdas below hold values and not the row.
    const QString billId = row.id;
    const QString partyId = row.partyId;
    const std::optional<QString> partyName = row.partyName;
    const bool thermal = document == Document::PrintThermal || document == Document::PreviewThermal;
    // The inputs are read on the store reader and the document built on a pool thread: a bill of
    // many lines or a large catalogue never holds the event loop (nor the reader's other reads),
    // and the indicator stays until the document has gone to the printer or the preview.
    struct Built {
        QByteArray pdf;
        QString billNumber;
    };
    QFuture<BillInputs> inputs;
    // If the inputs cannot be read, the failure is reported with the "Error: " prefix and nothing
    // is built.
    if (!run("Prepare the bill document",
             [&] {
                 inputs = scope().storeReader().read<BillInputs>(
                     [billId, partyId](DatabaseHelper& store) { return readBillInputs(store, billId, partyId); });
             },
             QStringLiteral("Error: ")))
        return;
    _documents.start(
        "Prepare the bill document", inputs,
        [partyId, partyName, thermal](const BillInputs& in) {
            const TransactionRecord record = TransactionRecord::fromMap(in.bill);
            // A bill whose party row is gone is still printed, for a party of its name.
            Party party;
            if (in.party) {
                party = *in.party;
            } else {
                party.id = partyId;
                // The party keeps the row's id and takes the row's name, or an empty name when the
                // row had none.
                party.name = partyName.value_or(QString());
            }
            const QByteArray pdf = thermal ? PdfService::generateThermalReceipt(in.items, in.profile, in.lines, party, record).result()
                                           : PdfService::generateReceipt(in.items, in.profile, in.lines, party, record).result();
            // The bill number from the record names the file in _handOver.
            return Built{pdf, record.billNumber};
        },
        [this, document](const Built& built) { _handOver(document, built.pdf, built.billNumber); }, QStringLiteral("Error: "));
}

void TransactionsListController::_handOver(Document document, const QByteArray& pdf, const QString& billNumber)
{
    const bool thermal = document == Document::PrintThermal || document == Document::PreviewThermal;
    // For example, a thermal document of bill "B-12" is named "Thermal_B-12.pdf", and an A4 one
    // "Receipt_B-12.pdf".
    const QString name = (thermal ? QStringLiteral("Thermal_") : QStringLiteral("Receipt_")) + billNumber + QStringLiteral(".pdf");
    // Previews go to the preview route with the bytes and never need a printer.
    if (document == Document::PreviewA4 || document == Document::PreviewThermal) {
        emit navigate({QLatin1String(kPreviewRoute), {{QStringLiteral("pdfBytes"), pdf}, {QStringLiteral("title"), name}}, false});
        return;
    }
    // Printing with no platform services or no printing facility throws instead of printing.
    if (!scope().platform || !scope().platform->printing)
        throw AppException(QStringLiteral("Printing is not available on this system"));
    ReportHandOver::print(scope(), pdf, name, ReportHandOver::reportTo(this, "Print the bill", QStringLiteral("Error: ")));
}

TransactionsListController::Destination TransactionsListController::editDestination(const HistoryRow& row) const
{
    // isPurchase is true only for "purchase"; the menu never offers Edit for a return.
    return {QLatin1String(kCheckoutRoute),
            {{QStringLiteral("isPurchase"), row.transactionType == kPurchase}, {QStringLiteral("transactionId"), row.id}},
            true};
}

TransactionsListController::Destination TransactionsListController::attachmentDestination(const HistoryRow& row) const
{
    // The attachment path and URL are passed only when non-empty; the bill number always is.
    QVariantMap arguments{{QStringLiteral("billNumber"), row.billNumber}};
    if (!row.attachmentPath.isEmpty()) arguments.insert(QStringLiteral("attachmentPath"), row.attachmentPath);
    if (!row.attachmentUrl.isEmpty()) arguments.insert(QStringLiteral("attachmentUrl"), row.attachmentUrl);
    return {QLatin1String(kAttachmentRoute), arguments, false};
}

// --- Changes --------------------------------------------------------------------------------

bool TransactionsListController::_attempt(const char* what, const std::function<void()>& action,
                                          const std::function<QString(const QString&)>& compose)
{
    // Catches anything the action throws, logs it under what, and emits failed with the text
    // compose makes from the error's message, so the caller chooses the wording.
    try {
        action();
        return true;
    } catch (...) {
        const AppError error = AppError::current();
        qWarning().noquote() << QLatin1String(what) + QStringLiteral(": ") + error.logText();
        emit failed(compose(error.message()));
        return false;
    }
}

QString TransactionsListController::_saveReturn(const HistoryRow& row, bool asSale, const QString& debitNoteNumber,
                                                const QString& auditDescription)
{
    // A purchase return needs the debit note number the user typed, checked before any read; a
    // sale return numbers itself in the "CN" series for the accounting year of now.
    if (!asSale && debitNoteNumber.isEmpty()) throw AppException(QStringLiteral("Please enter Debit Note number"));
    DatabaseHelper& store = scope().db();
    const std::optional<QVariantMap> bill = store.getTransactionById(row.id);
    if (!bill) throw AppException(QStringLiteral("Transaction not found"));
    // One timestamp serves as both the return's date and the year of its number.
    const QDateTime at = now();
    const QString number = asSale
        ? store.getNextBillNumber(kSaleReturn, QStringLiteral("CN"), BillNumberUtil::getAccountingYear(at))
        : debitNoteNumber;
    // The returned bill's tax goes with it, so the credit or debit note and the GST summary
    // take the same tax back that the bill charged.
    const QVariantMap header{
        {QStringLiteral("transaction_type"), asSale ? kSaleReturn : kPurchaseReturn},
        {QStringLiteral("party_id"), bill->value(QStringLiteral("party_id"))},
        {QStringLiteral("bill_number"), number},
        {QStringLiteral("date"), DateCodec::encode(at)},
        {QStringLiteral("total_amount"), bill->value(QStringLiteral("total_amount"))},
        {QStringLiteral("discount_amount"), bill->value(QStringLiteral("discount_amount"))},
        {QStringLiteral("discount_value"), valueOr(*bill, "discount_value", 0.0)},
        {QStringLiteral("discount_type"), valueOr(*bill, "discount_type", QStringLiteral("flat"))},
        {QStringLiteral("pending_amount"), 0.0},
        {QStringLiteral("payment_status"), QStringLiteral("paid")},
        {QStringLiteral("due_date"), QVariant()},
        {QStringLiteral("tax_amount"), valueOr(*bill, "tax_amount", 0.0)},
        {QStringLiteral("cgst"), valueOr(*bill, "cgst", 0.0)},
        {QStringLiteral("sgst"), valueOr(*bill, "sgst", 0.0)},
        {QStringLiteral("igst"), valueOr(*bill, "igst", 0.0)},
    };
    QList<QVariantMap> lines;
    // Every line is copied with its quantity, rate and discount, so the return covers the whole
    // bill.
    for (const QVariantMap& line : store.getTransactionItems(row.id)) {
        lines << QVariantMap{
            {QStringLiteral("item_id"), line.value(QStringLiteral("item_id"))},
            {QStringLiteral("quantity"), line.value(QStringLiteral("quantity"))},
            {QStringLiteral("rate_applied"), line.value(QStringLiteral("rate_applied"))},
            {QStringLiteral("discount_amount"), line.value(QStringLiteral("discount_amount"))},
        };
    }
    return store.saveReturn(row.id, header, lines, auditDescription);
}

bool TransactionsListController::mayReturn(const HistoryRow& row)
{
    // A failure of this check lets the user go on; only a bill known to be returned in full is
    // refused.
    try {
        if (!scope().db().isReturnedInFull(row.id)) return true;
    } catch (...) {
        // The user may go on: the save asks the same question again and reports its failure.
        qWarning().noquote() << QStringLiteral("Look for an earlier return: ") + AppError::current().logText();
        return true;
    }
    emit failed(AppLocalizationsOwn(scope().l10n()).billAlreadyReturned(row.billNumber));
    return false;
}

bool TransactionsListController::mayEdit(const HistoryRow& row)
{
    std::optional<QString> standing;
    // Unlike mayReturn, a failed lookup here stops the edit.
    if (!run("Look for a return against the bill", [&] { standing = scope().db().returnAgainst(row.id); }, QStringLiteral("Error: ")))
        return false;
    if (!standing) return true;
    emit failed(AppLocalizationsOwn(scope().l10n()).billHasReturn(*standing, row.billNumber));
    return false;
}

void TransactionsListController::processReturn(const HistoryRow& row, const QString& debitNoteNumber)
{
    const AppLocalizations t = scope().l10n();
    const bool asSale = returnsAsSale(row);
    // _preparing is counted around the save. changed() is emitted before the save and again only
    // when it fails; a successful save goes on to load().
    ++_preparing;
    emit changed();
    const bool saved = _attempt(
        "Process return", [&] { _saveReturn(row, asSale, debitNoteNumber.trimmed(), t.processReturnConfirm(row.billNumber)); },
        [&](const QString& error) { return t.failedToProcessReturn(error); });
    --_preparing;
    if (!saved) {
        emit changed();
        return;
    }
    // The push starts only after the return has been saved.
    LivePush::startBillsPartiesItems(scope());
    emit notice(t.returnProcessedSuccess(asSale ? t.saleReturns() : t.purchaseReturns()));
    load();
}

void TransactionsListController::deleteBill(const HistoryRow& row)
{
    const AppLocalizations t = scope().l10n();
    ++_preparing;
    emit changed();
    const bool deleted = _attempt(
        "Delete transaction", [&] { scope().db().deleteTransaction(row.id, t.deleteTransactionConfirm(row.billNumber)); },
        [&](const QString& error) { return t.failedToDeleteTransaction(error); });
    --_preparing;
    if (!deleted) {
        emit changed();
        return;
    }
    emit notice(t.transactionDeletedSuccess());
    // The list is reloaded, which also refreshes the newest bill per type, so Delete moves to the
    // next newest.
    load();
}
