// The rules of the spreadsheet import: items from five columns or parties from six, read from every
// sheet of one .xlsx workbook, row 2 on (row 1 of each sheet is its header).
//
//   idle --pick--> reading (off the UI thread: the file, bounded, and the rows made into records)
//        --> writing (one transaction on the UI thread) --> idle with "Successfully imported ..."
//   any failure on the way --> idle with "Error importing items: " / "Error importing parties: "
//   and the reason; the store is then exactly as it was (an import is all or nothing).
//
// Rows without a name are skipped; a cell of empty text counts as a missing one; amounts are read
// by the reader every number field uses (NumberParser::parse) and those that cannot be read are 0; a GSTIN
// that fails GstinValidator is left out. None of this is silent: the status names the rows skipped
// and the rows read with a value missing or unreadable. A row holding a value the store refuses
// below 0 (a sale price) stops the import, which names every such row and writes nothing: the
// value is the user's to mend, not the import's to change. Every record gets a new id, so
// importing a file twice makes every record twice.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

#include "core/screen_controller.h"
#include "services/workbook_reader.h"

class DataImportController : public ScreenController {
    Q_OBJECT
public:
    enum class Kind { Items, Parties };

    // The records an import writes, each with the label that names its row ("Stock, row 3"), and
    // the labels of the rows it left out for want of a name and of the rows it read with a value
    // missing or unreadable (a formula without its result, an amount that is no number, a GSTIN
    // that fails its check), which the status names; and the labels of the rows with a value below
    // 0 that the store refuses (RowCheck::signProblem), for which the import stops.
    struct Plan {
        QList<QVariantMap> rows;
        QStringList labels;
        QStringList skipped;
        QStringList incomplete;
        QStringList belowZero;
        QStringList tooFine; // a figure finer than the store keeps it (RowCheck::fineProblem)
    };
    // The status also says what was left out: how many rows of each kind, the first five by name.
    bool leftSomethingOut() const { return _leftOut; }
    using NewId = std::function<QString()>;

    explicit DataImportController(AppScope& scope, QObject* parent = nullptr);

    // Opens the file dialog; a cancel changes nothing.
    void importItems() { pick(Kind::Items); }
    void importParties() { pick(Kind::Parties); }
    void pick(Kind kind);
    // Imports the workbook at the path (what a pick leads to).
    void importFile(Kind kind, const QString& path);

    bool isImporting() const { return _importing; }
    const QString& status() const { return _status; }
    // The status tells of a failure ("Error importing ..."); a sheet named so in a success does not.
    bool statusIsError() const { return _status.startsWith(QLatin1String("Error importing ")); }

    static Plan itemsOf(const QList<WorkbookSheet>& sheets, const QString& businessId, const NewId& newId);
    static Plan partiesOf(const QList<WorkbookSheet>& sheets, const QString& businessId, const NewId& newId);
    static QString newUuid();

    // The limits of what one import reads.
    void setLimits(const WorkbookLimits& limits) { _limits = limits; }

private:
    void _finish(Kind kind, const QString& status);

    bool _importing = false;
    bool _leftOut = false;
    QString _status;
    WorkbookLimits _limits;
};
