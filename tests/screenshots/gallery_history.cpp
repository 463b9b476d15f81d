// The transaction history (its rows, a row's menu and the dialogs it opens) and the attachment
// viewer for the screenshot tool.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPainter>

#include "../unit/history/history_fixture.h"
#include "core/widgets/confirm_dialog.h"
#include "features/reports/controllers/history_list_model.h"
#include "features/reports/screens/attachment_viewer_screen.h"
#include "features/reports/screens/debit_note_dialog.h"
#include "features/reports/screens/transactions_list_screen.h"
#include "gallery.h"

namespace {

bool listReady(ScreenHarness& h)
{
    auto* screen = qobject_cast<TransactionsListScreen*>(h.top());
    return screen && !screen->controller().isLoading();
}

bool viewerReady(ScreenHarness& h)
{
    auto* screen = qobject_cast<AttachmentViewerScreen*>(h.top());
    return screen && !screen->controller().isDownloading() &&
           screen->controller().imageState() != AttachmentViewerController::ImageState::Loading;
}

const GalleryRegistration history({
    QStringLiteral("history"),
    [](ScreenHarness& h) -> QWidget* {
        HistoryShop::seed(h);
        // A longer name, a bill with a picture attached, and a purchase return.
        h.db().insertParty(Records::party("long", "Shree Lakshmi Venkateshwara Wholesale Provision Stores"));
        QVariantMap attached = HistoryShop::bill("s-2", TransactionType::sale, "long", "INV/2526/2", "2026-03-08T18:20:00.000", 24750.5,
                                                 10000, "2026-03-14T00:00:00.000");
        attached.insert("attachment_path", QStringLiteral("/nowhere/scan.jpg"));
        h.db().saveTransaction(attached, {Records::line("s-2-a", "s-2", "soap", 5, 250)});
        h.db().saveTransaction(HistoryShop::bill("pr-1", TransactionType::purchaseReturn, "supp", "DN-77", "2026-03-09T11:05:00.000", 300),
                               {Records::line("pr-1-a", "pr-1", "rice", 3, 100)});
        return new TransactionsListScreen(h.scope());
    },
    listReady,
});

// The shop with a return standing against the bill s-1, of these lines.
TransactionsListScreen* withReturnOfS1(ScreenHarness& h, const QList<QVariantMap>& lines)
{
    HistoryShop::seed(h);
    h.db().saveReturn("s-1", {{"transaction_type", "saleReturn"}, {"party_id", "cust"}, {"bill_number", "CN/2526/2"},
                              {"date", "2026-03-15T10:30:00.000"}, {"total_amount", 1180.0}, {"pending_amount", 0.0},
                              {"payment_status", "paid"}},
                      lines);
    return new TransactionsListScreen(h.scope());
}

// Ready once the history has asked `ask` of the bill s-1 and the snack bar answers.
template <typename Ask>
bool answeredForS1(ScreenHarness& h, Ask ask)
{
    auto* screen = qobject_cast<TransactionsListScreen*>(h.top());
    if (!listReady(h)) return false;
    if (!h.snack().isEmpty()) return true;
    const auto& model = *screen->controller().model();
    for (int i = 0; i < model.rowCount(); ++i)
        if (model.rowAt(i).id == QLatin1String("s-1")) ask(screen->controller(), model.rowAt(i));
    return false;
}

// A bill returned in full already: its return is refused with a message.
const GalleryRegistration historyReturned({
    QStringLiteral("history_returned_in_full"),
    [](ScreenHarness& h) -> QWidget* {
        return withReturnOfS1(h, {Records::line("ret-a", "ret", "soap", 2, 250), Records::line("ret-b", "ret", "rice", 4, 125)});
    },
    [](ScreenHarness& h) { return answeredForS1(h, [](auto& controller, const auto& bill) { controller.mayReturn(bill); }); },
});

// An edit of a bill with a return standing against it: refused as it is asked for, naming the return.
const GalleryRegistration historyEditRefused({
    QStringLiteral("history_edit_refused"),
    [](ScreenHarness& h) -> QWidget* { return withReturnOfS1(h, {}); },
    [](ScreenHarness& h) { return answeredForS1(h, [](auto& controller, const auto& bill) { controller.mayEdit(bill); }); },
});

const GalleryRegistration historyEmpty({
    QStringLiteral("history_empty"),
    [](ScreenHarness& h) -> QWidget* { return new TransactionsListScreen(h.scope(), QStringLiteral("purchaseReturn")); },
    listReady,
});

const GalleryRegistration attachmentImage({
    QStringLiteral("attachment_image"),
    [](ScreenHarness& h) -> QWidget* {
        // A receipt-like picture: a white slip with lines of "text".
        QImage image(600, 900, QImage::Format_RGB32);
        image.fill(QColor(0xEE, 0xEE, 0xEE));
        QPainter p(&image);
        p.fillRect(QRect(60, 40, 480, 820), Qt::white);
        p.setPen(QPen(QColor(0x33, 0x33, 0x33), 6));
        for (int y = 100; y < 800; y += 48) p.drawLine(100, y, y % 96 ? 500 : 380, y);
        p.end();
        const QString path = QDir(h.folder()).filePath(QStringLiteral("supplier-bill.png"));
        image.save(path);
        return new AttachmentViewerScreen(h.scope(), path, std::nullopt, QStringLiteral("PUR-77"));
    },
    viewerReady,
});

const GalleryRegistration attachmentPdf({
    QStringLiteral("attachment_pdf"),
    [](ScreenHarness& h) -> QWidget* {
        const QString path = QDir(h.folder()).filePath(QStringLiteral("supplier-invoice-8841.pdf"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write("%PDF-1.4\n%%EOF\n");
        return new AttachmentViewerScreen(h.scope(), path, std::nullopt, QStringLiteral("QU/2526/15"));
    },
    viewerReady,
});

const GalleryRegistration attachmentFailed({
    QStringLiteral("attachment_failed"),
    [](ScreenHarness& h) -> QWidget* {
        return new AttachmentViewerScreen(h.scope(), std::nullopt, std::nullopt, QStringLiteral("INV/2526/1"));
    },
    viewerReady,
});

} // namespace

// A row's menu of actions, and the dialogs two of them open: the question before a bill is
// deleted, and the supplier's debit note number a purchase return asks for.
namespace {

QWidget* seededHistory(ScreenHarness& h)
{
    HistoryShop::seed(h);
    return new TransactionsListScreen(h.scope());
}

// The first row of that kind, or -1.
int rowOf(TransactionsListScreen* screen, const QString& type)
{
    HistoryListModel* model = screen->controller().model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->rowAt(row).transactionType == type) return row;
    return -1;
}

// Opens the menu of the first row of that kind, and runs the action of that name when one is given.
template <typename D = QDialog>
bool fromMenu(ScreenHarness& h, const QString& type, const char* action)
{
    if (!listReady(h)) return false;
    auto* screen = qobject_cast<TransactionsListScreen*>(h.top());
    if (screen->property("asked").toBool()) return !action || h.dialog<D>() != nullptr;
    screen->setProperty("asked", true);
    QMenu* menu = screen->openMenu(rowOf(screen, type));
    if (menu && action)
        if (auto* entry = menu->findChild<QAction*>(QLatin1String(action))) {
            menu->close();
            entry->trigger();
        }
    return !action;
}

const GalleryRegistration rowMenu({
    QStringLiteral("history_row_menu"),
    seededHistory,
    [](ScreenHarness& h) { return fromMenu(h, QStringLiteral("sale"), nullptr); },
});

const GalleryRegistration deleteQuestion({
    QStringLiteral("history_delete_confirm"),
    seededHistory,
    [](ScreenHarness& h) { return fromMenu<ConfirmDialog>(h, QStringLiteral("sale"), "menuDelete"); },
});

const GalleryRegistration debitNote({
    QStringLiteral("history_debit_note"),
    seededHistory,
    [](ScreenHarness& h) { return fromMenu<DebitNoteDialog>(h, QStringLiteral("purchase"), "menuReturn"); },
});

} // namespace
