// CheckoutSavedBillActions: see checkout_saved_bill_actions.h.
#include "checkout_saved_bill_actions.h"

#include <QCoreApplication>
#include <QPointer>
#include <QUuid>

#include "checkout_form.h"
#include "checkout_payment_draft.h"
#include "core/database/billed_figures.h"
#include "core/database/database_helper.h"
#include "core/screen_controller.h"
#include "core/utils/date_codec.h"
#include "core/utils/money.h"
#include "core/utils/number_parser.h"
#include "features/billing/bill_delivery.h"
#include "generated/app_localizations_own.h"
#include "models/payment_status.h"
#include "models/transaction_item_record.h"
#include "platform/platform_services.h"
#include "services/live_push.h"
#include "services/pdf_service.h"
#include "services/report_hand_over.h"

namespace {

// A failure before or around the exchange (the document could not be built, say) as a delivery
// that did not happen: a refusal worded for the user keeps its words.
NotDelivered notDelivered(const AppError& error)
{
    AppException::Localized words;
    if (error.saysItself()) words = [error](const AppLocalizations& l10n) { return error.messageIn(l10n); };
    return NotDelivered{error.message(), std::move(words)};
}

QString wordsOf(const NotDelivered& why, const AppLocalizations& l10n)
{
    return why.words ? why.words(l10n) : AppLocalizationsOwn(l10n).companionSendFailed();
}

const QString kError = QStringLiteral("Error: ");

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Money leaves the business for a purchase and a sale return; it comes in otherwise.
QString paymentTypeOf(TransactionType type)
{
    return type == TransactionType::purchase || type == TransactionType::saleReturn ? QStringLiteral("out")
                                                                                    : QStringLiteral("in");
}

std::optional<QString> textOrNone(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

CheckoutSavedBillActions::CheckoutSavedBillActions(
    ScreenController& host, const CheckoutArgs& args, std::shared_ptr<BillDelivery> delivery)
    : _host(host), _args(args), _type(args.type()), _delivery(std::move(delivery)), _documents(host)
{
}

// --- Save -----------------------------------------------------------------------------------------

TransactionRecord CheckoutSavedBillActions::_buildBill(const CheckoutForm& form, const QString& id,
    const QString& number, const BillFigures& f, const CheckoutPaymentDraft& draft, double received) const
{
    TransactionRecord bill;
    bill.id = id;
    bill.transactionType = _type;
    bill.partyId = form.selectedParty->id;
    bill.billNumber = number;
    bill.date = form.billDate;
    bill.totalAmount = f.total;
    bill.discountAmount = f.discount;
    bill.discountValue = draft.discountValue();
    bill.discountType = draft.discountType;
    bill.currencyCode = form.currencyCode;
    bill.exchangeRate = f.exchangeRate;
    bill.taxAmount = f.gst.totalTax;
    bill.cgst = f.gst.cgst;
    bill.sgst = f.gst.sgst;
    bill.igst = f.gst.igst;

    if (_args.isReturnAgainstBill()) {
        // Settled against the bill it refers to: nothing is taken and nothing stays pending.
        bill.pendingAmount = 0;
        bill.paymentStatus = PaymentStatus::paid;
        // Its lines are the billed ones: its discount (the bill's on these goods, and the one given
        // on the return) makes them add up to what it credits, as the store writes it.
        if (form.billedTax) {
            const qint64 lines = Money::of(BillFigures::itemsTotalOf(form.cart)).paise();
            bill.discountAmount = Money::fromPaise(BilledFigures::noteDiscount(*form.billedTax, lines, Money::of(f.total).paise(),
                                                                               Money::of(f.gst.totalTax).paise()))
                                      .rupees();
        }
    } else {
        const PaymentFigures p = PaymentFigures::of(f.total, (_args.isEdit() ? form.alreadyPaid : 0.0) + received);
        bill.pendingAmount = p.pending;
        bill.paymentStatus = p.status;
    }
    if (bill.paymentStatus != PaymentStatus::paid && !_args.isReturn()) bill.dueDate = form.dueDate;

    bill.attachmentPath = form.attachmentPath;
    bill.attachmentUrl = form.attachmentUrl;
    bill.isSynced = false;
    const DespatchDetails& d = form.despatch;
    bill.ewayBillNo = textOrNone(d.ewayBillNo);
    bill.ewayBillDate = d.ewayBillDate;
    bill.ackNo = textOrNone(d.ackNo);
    bill.ackDate = d.ackDate;
    bill.irn = textOrNone(d.irn);
    bill.carrier = textOrNone(d.carrier);
    bill.lrNo = textOrNone(d.lrNo);
    bill.vehicleNo = textOrNone(d.vehicleNo);
    bill.transportName = textOrNone(d.transportName);
    bill.supplyType = d.supplyType;
    // Read as the section's fields read them; the controller refused anything else before the save.
    bill.cases = NumberParser::parseWhole(d.cases);
    bill.pkgs = NumberParser::parseWhole(d.pkgs);
    bill.grossWeight = NumberParser::parse(d.grossWeight);
    bill.netWeight = NumberParser::parse(d.netWeight);
    bill.shipToName = textOrNone(d.shipToName);
    bill.shipToAddress = textOrNone(d.shipToAddress);
    bill.shipToState = textOrNone(d.shipToState);
    return bill;
}

QList<QVariantMap> CheckoutSavedBillActions::_buildLines(const QList<CartItem>& cart, const QString& billId)
{
    QList<QVariantMap> lines;
    lines.reserve(cart.size());
    for (const CartItem& entry : cart) {
        TransactionItemRecord line;
        line.id = newId();
        line.transactionId = billId;
        line.itemId = entry.item.id;
        line.quantity = entry.quantity;
        line.rateApplied = entry.rate;
        line.discountAmount = entry.discount;
        lines.append(line.toMap());
    }
    return lines;
}

void CheckoutSavedBillActions::write(const CheckoutForm& form, const QString& number, const BillFigures& figures,
    const CheckoutPaymentDraft& draft, double received)
{
    const bool edit = _args.isEdit();
    const QString id = edit ? *_args.transactionId : newId();
    const TransactionRecord bill = _buildBill(form, id, number, figures, draft, received);
    QList<QVariantMap> lines = _buildLines(form.cart, id);
    // Each line keeps the GST rate it is billed at (none with GST off): a line an edit kept, the
    // rate the bill charged it. A return against a bill takes the rates that bill was billed at,
    // which the store holds.
    const bool gst = !form.profile || form.profile->isGstEnabled;
    for (qsizetype i = 0; i < lines.size(); ++i)
        lines[i].insert(QStringLiteral("tax_rate_percent"), gst ? form.cart.at(i).taxRatePercent() : 0.0);
    std::optional<QVariantMap> payment;
    if (received > 0 && !_args.transactionId) {
        payment = QVariantMap{
            {QStringLiteral("id"), newId()},
            {QStringLiteral("party_id"), form.selectedParty->id},
            {QStringLiteral("amount"), received},
            {QStringLiteral("payment_type"), paymentTypeOf(_type)},
            {QStringLiteral("payment_mode"), draft.paymentMode},
            {QStringLiteral("date"), DateCodec::encode(form.billDate)},
        };
    }
    QVariantMap row = bill.toMap();
    // The store settles the returned bill by this return and keeps it within what that bill sold.
    if (_args.isReturnAgainstBill()) row.insert(QStringLiteral("returned_bill_id"), *_args.transactionId);
    DatabaseHelper& db = _host.scope().db();
    if (edit)
        db.editTransaction(row, lines);
    else
        db.saveTransaction(row, lines, payment);
    _saved = SavedBill{bill, lines, payment, *form.selectedParty};
}

void CheckoutSavedBillActions::afterSave(
    bool autoSend, const QList<Item>& items, const std::optional<BusinessProfile>& profile)
{
    LivePush::start(_host.scope());

    if (!autoSend || !_delivery || !_saved) return;
    // The bill is saved whatever becomes of its delivery; a delivery that fails is told (the
    // screen, or whatever page is showing by then), never only logged. Nobody waits: the document
    // is built on a pool thread and the delivery lives until it has answered, whatever happens to
    // the screen.
    const AppLocalizations l10n = _host.scope().l10n();
    const std::function<void(const QString&)> tell = _notSent;
    // The user reads what happened in their words; the exchange's own text goes to the log only.
    const auto notSent = [l10n, tell](const NotDelivered& why) {
        qWarning().noquote() << QStringLiteral("Headless delivery background error: ") + why.failure;
        if (tell) tell(AppLocalizationsOwn(l10n).billSavedNotSent(wordsOf(why, l10n)));
    };
    std::shared_ptr<BillDelivery> keep = _delivery;
    const SavedBill s = *_saved;
    const QFuture<std::optional<NotDelivered>> sent
        = DocumentHandOver::build([items, profile, s] { return _document(false, items, profile, s); })
              .then(QCoreApplication::instance(),
                  [keep, s](const QByteArray& pdf) { return keep->sendBill(s.party, pdf, s.bill); })
              .unwrap();
    onSettled(
        sent, QCoreApplication::instance(),
        [keep, notSent](const std::optional<NotDelivered>& why) {
            if (why) notSent(*why);
        },
        [keep, notSent](const AppError& error) { notSent(notDelivered(error)); });
}

QByteArray CheckoutSavedBillActions::_document(bool thermal, const QList<Item>& items,
    const std::optional<BusinessProfile>& profile, const SavedBill& s)
{
    return (thermal ? PdfService::generateThermalReceipt(items, profile, s.lines, s.party, s.bill)
                    : PdfService::generateReceipt(items, profile, s.lines, s.party, s.bill))
        .result();
}

// --- Success actions ------------------------------------------------------------------------------

bool CheckoutSavedBillActions::canPrint() const
{
    return _host.scope().platform && _host.scope().platform->printing;
}

template <typename T> void CheckoutSavedBillActions::_keepDeliveryUntil(const QFuture<T>& future)
{
    std::shared_ptr<BillDelivery> keep = _delivery;
    onSettled(
        future, QCoreApplication::instance(), [keep](auto&&...) {}, [keep](const AppError&) {});
}

void CheckoutSavedBillActions::print(
    bool thermal, const QList<Item>& items, const std::optional<BusinessProfile>& profile)
{
    if (!_saved || !canPrint()) return;
    const char* what = thermal ? "Thermal print" : "A4 print";
    const SavedBill s = *_saved;
    const QString job
        = (thermal ? QStringLiteral("Thermal_") : QStringLiteral("Bill_")) + s.bill.billNumber + QStringLiteral(".pdf");
    _documents.start(
        what, [thermal, items, profile, s] { return _document(thermal, items, profile, s); },
        [this, what, job](const QByteArray& pdf) {
            ReportHandOver::print(_host.scope(), pdf, job, ReportHandOver::reportTo(&_host, what, kError));
        },
        kError);
}

void CheckoutSavedBillActions::share(const QList<Item>& items, const std::optional<BusinessProfile>& profile)
{
    if (!_saved || !_delivery) return;
    // The delivery builds the document off the event loop and hands it to the share sheet; the
    // checkout is preparing until then, and keeps the delivery alive until it has answered.
    const SavedBill& s = *_saved;
    QFuture<void> shared;
    if (!_host.run("Share bill", [&] { shared = _delivery->shareReceipt(items, profile, s.lines, s.party, s.bill); }, kError))
        return;
    _keepDeliveryUntil(shared);
    _documents.follow("Share bill", shared, [] {}, kError);
}

void CheckoutSavedBillActions::send(const QList<Item>& items, const std::optional<BusinessProfile>& profile)
{
    if (!_saved || !_delivery) return;
    const SavedBill s = *_saved;
    std::shared_ptr<BillDelivery> delivery = _delivery;
    _documents.start(
        "Send bill", [items, profile, s] { return _document(false, items, profile, s); },
        [this, delivery, s](const QByteArray& pdf) {
            const QFuture<std::optional<NotDelivered>> sent = delivery->sendBill(s.party, pdf, s.bill);
            _keepDeliveryUntil(sent);
            ScreenController* host = &_host;
            // What went wrong is said in the user's words (the language shown when the answer
            // comes); the exchange's own text goes to the log only.
            const auto notSent = [host](const NotDelivered& why) {
                qWarning().noquote() << QStringLiteral("Send bill: ") + why.failure;
                emit host->failed(wordsOf(why, host->scope().l10n()));
            };
            onSettled(
                sent, host,
                [host, notSent](const std::optional<NotDelivered>& why) {
                    if (!why)
                        emit host->notice(QStringLiteral("Bill sent successfully!"));
                    else
                        notSent(*why);
                },
                [notSent](const AppError& error) { notSent(notDelivered(error)); });
        },
        kError);
}
