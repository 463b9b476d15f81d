// The rules of the transaction history: every bill of the active business, newest first, narrowed
// by a type chip and an optional lower date bound, with a menu of documents and changes per bill.
//
// Reading. The list is read page by page through the store reader (HistoryListModel asks for the
// next page when the view reaches its end). A load reads the first page and, once, which bill is
// the newest of each kind (the only bill of its kind that may be deleted), so drawing a row never
// asks the store anything. A chip reads the first page of its kind; a result that arrives after a
// newer load or chip has begun is dropped. A failed load keeps the rows shown and says so.
//
// Loading states:
//   loading rows --(rows)--> shown --(refresh, chip, checkout closed, return, deletion)--> loading rows
//   loading rows --(failure)--> shown as before, with the failure in the snack bar
// A document being prepared also counts as loading (the list gives way to the indicator).
//
// Changes. A return and a deletion are written on the UI thread through the store, each in one
// transaction together with its audit entry: a change is never stored without its entry, and an
// entry that cannot be written fails the whole change, which is then reported as not made. After
// either, the list is loaded again.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariantMap>

#include <optional>

#include "core/read_state.h"
#include "core/screen_controller.h"
#include "features/reports/controllers/history_list_model.h"
#include "services/document_hand_over.h"

class TransactionsListController : public ScreenController {
    Q_OBJECT
public:
    static constexpr int kPageSize = 100;
    static constexpr const char* kRoute = "TransactionsListScreen";
    static constexpr const char* kCheckoutRoute = "CheckoutScreen";
    static constexpr const char* kAttachmentRoute = "AttachmentViewerScreen";
    static constexpr const char* kPreviewRoute = "PdfPreviewScreen";
    // The chips' values, in their order on the page.
    static const QStringList& filterValues(); // all, sale, saleReturn, purchase, purchaseReturn

    enum class MenuAction { Edit, Return, PrintA4, PrintThermal, PreviewThermal, ViewAttachment, Delete };
    // The documents of a bill; a tap on a row opens the A4 preview.
    enum class Document { PreviewA4, PrintA4, PrintThermal, PreviewThermal };

    // Where an action leads: a screen by route with its arguments, and whether the list is read
    // again when that screen closes.
    struct Destination {
        QString route;
        QVariantMap arguments;
        bool reloadOnReturn = false;
    };

    // initialType: "sale", "purchase", "saleReturn" or "purchaseReturn"; anything else is "all".
    TransactionsListController(AppScope& scope, const std::optional<QString>& initialType,
                               const std::optional<QDateTime>& fromDate, QObject* parent = nullptr);

    // Opening the page: reads the role, then loads.
    void start();
    void load();
    void setFilter(const QString& value);

    const QString& filter() const { return _filter; }
    const std::optional<QDateTime>& fromDate() const { return _fromDate; }
    const QString& role() const { return _role; }
    bool isLoading() const { return _rows.isLoading() || _preparing > 0 || _documents.isRunning(); }
    bool hasLoaded() const { return _loaded; }
    HistoryListModel* model() { return &_model; }
    QDateTime now() const;

    // The newest bill of its kind, as read by the last load.
    bool isLatest(const HistoryRow& row) const;
    QList<MenuAction> menuFor(const HistoryRow& row) const;

    void openDocument(const HistoryRow& row, Document document);
    Destination editDestination(const HistoryRow& row) const;
    Destination attachmentDestination(const HistoryRow& row) const;

    // A sale becomes a sale return, every other kind a purchase return.
    static bool returnsAsSale(const HistoryRow& row) { return row.transactionType == QLatin1String("sale"); }
    // Before asking: a bill returned in full already is not returned again (failed() says so).
    bool mayReturn(const HistoryRow& row);
    // False, with failed() naming the return, when a return stands against the bill: the edit is
    // refused as it opens, not after the user has changed the bill.
    bool mayEdit(const HistoryRow& row);
    // After the user confirmed: the full return of the bill; for a purchase return the supplier's
    // debit-note number (trimmed; a blank one is refused).
    void processReturn(const HistoryRow& row, const QString& debitNoteNumber = QString());
    // After the user confirmed: the deletion of the bill (the store refuses it but to the admin).
    void deleteBill(const HistoryRow& row);

signals:
    void navigate(const TransactionsListController::Destination& destination);

private:
    struct Page {
        QList<HistoryRow> rows;
        std::optional<HistoryCursor> next;
        QHash<QString, QString> latest; // kind -> id, read with the first page of a load only
    };
    static Page _readPage(DatabaseHelper& store, const std::optional<QString>& type, const std::optional<QDateTime>& fromDate,
                          const std::optional<HistoryCursor>& after, bool withLatest);
    void _readFirstPage(bool withLatest);
    void _readNextPage();
    // Runs the change; on failure logs it and shows compose(error) (the catalogue's message).
    // Writes the return of the bill with its audit entry; its id.
    QString _saveReturn(const HistoryRow& row, bool asSale, const QString& debitNoteNumber, const QString& auditDescription);
    bool _attempt(const char* what, const std::function<void()>& action, const std::function<QString(const QString&)>& compose);
    void _handOver(Document document, const QByteArray& pdf, const QString& billNumber);

    QString _filter = QStringLiteral("all");
    std::optional<QDateTime> _fromDate;
    QString _role = QStringLiteral("team");
    HistoryListModel _model;
    QHash<QString, QString> _latest;
    bool _latestWanted = false; // a load's newest-bill read not delivered yet
    bool _loaded = false;
    int _preparing = 0;        // a return or a deletion being written
    DocumentHandOver _documents; // a bill's document being read and built
    ReadState _rows; // the newest load or chip wins; older answers are dropped
};

Q_DECLARE_METATYPE(TransactionsListController::Destination)
