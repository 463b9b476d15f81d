// WorkbookReader: reads the cells of every sheet of an Office Open XML workbook (.xlsx) into
// memory. Unzipping is minizip's (over the bytes in memory); the XML parts are read with
// QXmlStreamReader. It reads what a data import needs: the sheets in workbook order with their
// names, and of each row its number and its cells (shared strings, inline strings, formula
// results, numbers, booleans, error values); formulas, styles and everything else are ignored,
// except that a formula whose result was never saved is noted by its column. A cell without a
// value, or with an empty one, is absent, except a text cell, whose empty value is empty text.
//
// Whatever the file holds, reading it is bounded (WorkbookLimits): the file's size, each unzipped
// part, all unzipped parts together, the number of zip entries, sheets, rows, cells and shared
// strings. Document type declarations are refused, so no entity is ever expanded or fetched. A
// file beyond a limit, a file that is not an .xlsx and a damaged one all fail with AppException
// and a readable reason; nothing is half-read.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

struct WorkbookCell {
    enum class Kind { Text, Number, Boolean, Error };
    Kind kind = Kind::Text;
    QString text;     // text, error value ("#N/A"), boolean ("TRUE" / "FALSE"), or the number as text
    double number = 0; // numbers only

    bool isNumber() const { return kind == Kind::Number; }
    // A number as text: whole numbers without a decimal point ("9800012345"), others with at most
    // fifteen significant digits ("12.5").
    static QString numberText(double value);
};

struct WorkbookRow {
    int number = 0; // 1 for the sheet's first row
    // The cells present, by column (1 for column A), in column order.
    QList<std::pair<int, WorkbookCell>> cells;
    // The columns whose cell holds a formula whose result was never saved (scripting libraries
    // write every formula so): absent from `cells`, or empty text there for a text formula, yet
    // the sheet meant a value to stand there.
    QList<int> formulasWithoutResult;

    // The cell of that column, or none when it is absent.
    const WorkbookCell* cell(int column) const;
};

struct WorkbookSheet {
    QString name;
    QList<WorkbookRow> rows; // the rows present, in row order
};

struct WorkbookLimits {
    qint64 maxFileBytes = 32LL * 1024 * 1024;
    qint64 maxPartBytes = 64LL * 1024 * 1024;   // each unzipped part
    qint64 maxTotalBytes = 256LL * 1024 * 1024; // all unzipped parts together
    int maxEntries = 10000;                     // entries of the zip
    int maxSheets = 256;
    int maxRows = 100000;                       // all sheets together
    qint64 maxCells = 2000000;                  // all sheets together
    int maxSharedStrings = 1000000;
};

class WorkbookReader {
public:
    static const QString kUnsupportedMessage; // "Excel format unsupported. Only .xlsx files are supported"

    // The sheets of the workbook in these bytes.
    static QList<WorkbookSheet> read(const QByteArray& bytes, const WorkbookLimits& limits = {});
    // The file's size is checked before a byte of it is read.
    static QList<WorkbookSheet> readFile(const QString& path, const WorkbookLimits& limits = {});
    // The bytes of the file, within the limit of the file's size, in a buffer of the file's size.
    static QByteArray fileBytes(const QString& path, const WorkbookLimits& limits = {});
};
