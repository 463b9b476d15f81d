// What goes to a printer's queue: the document's own bytes, under the job's title, with the
// choices the print dialog recorded on the printer turned into the queue's job options.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class QPrinter;

struct PrintJob {
    QString printer;  // the queue, as the dialog names it ("name" or "name/instance")
    QString title;
    QByteArray pdf;
    QList<QPair<QByteArray, QByteArray>> options;

    // The job for `pdf` on the printer the dialog set up: copies, collation, sides, paper, colour
    // and page order from the printer, then every option the dialog itself recorded for the queue
    // (its "Pages" field, page set, pages per sheet, banners, the printer's own properties), which
    // win over the first where both name the same option.
    static PrintJob forPrinter(QPrinter& printer, const QByteArray& pdf);
    // The value of the option, or an empty one when the job does not set it.
    QByteArray option(const QByteArray& name) const;
};
