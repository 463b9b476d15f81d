/*
 * Reads an .xlsx workbook from bytes in memory into sheets of rows and cells, throwing
 * AppException once any WorkbookLimits bound is passed. read checks the size and the zip
 * signature, then builds an Archive that indexes the zip entries by lower-cased name and unzips
 * each part on demand while counting the unzipped bytes. Relationship parts lead from the package
 * root to the workbook, its shared strings and its worksheets. Every part is parsed through Xml,
 * which refuses document types and entity references, and SheetParser turns each worksheet into
 * rows, with one row counter and one cell counter shared by all sheets. Each failure throws
 * through damaged or tooLarge, so read returns every sheet or nothing.
 */
#include "workbook_reader.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <minizip/unzip.h>

#include "core/utils/app_exception.h"

// Thrown both for bytes that are not a zip and for a zip without a workbook part.
const QString WorkbookReader::kUnsupportedMessage =
    QStringLiteral("Excel format unsupported. Only .xlsx files are supported");

QString WorkbookCell::numberText(double value)
{
    // Whole numbers below 1e15 go through qint64, so 9800012345.0 prints as "9800012345" and not
    // in exponent form. The bound keeps the cast in range. Other values get 15 significant digits:
    // 12.5 gives "12.5", and 0.1 + 0.2 gives "0.3".
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 15);
}

const WorkbookCell* WorkbookRow::cell(int column) const
{
    // The binary search relies on cells being in ascending column order, which _readCells
    // guarantees. With cells in columns 1 and 3, cell(2) lands on column 3, whose column differs,
    // so it returns nullptr.
    auto it = std::lower_bound(cells.begin(), cells.end(), column,
                               [](const std::pair<int, WorkbookCell>& c, int col) { return c.first < col; });
    return it != cells.end() && it->first == column ? &it->second : nullptr;
}

namespace {

// Declared noreturn, so callers use it as a one-line guard with no else branch.
[[noreturn]] void damaged(const QString& reason)
{
    throw AppException(QStringLiteral("The workbook is damaged: ") + reason);
}

[[noreturn]] void tooLarge(const QString& reason)
{
    throw AppException(QStringLiteral("The workbook is too large: ") + reason);
}

QString mib(qint64 bytes)
{
    // Integer division floors, so a 32 MiB limit reads "32 MiB", while 1.5 MiB would read "1 MiB".
    return QString::number(bytes / (1024 * 1024)) + QStringLiteral(" MiB");
}

// ---- minizip over bytes in memory -------------------------------------------------------------

struct MemoryFile {
    // Points at the caller's buffer, which must outlive the Archive that reads it.
    const QByteArray* bytes = nullptr;
    ZPOS64_T position = 0;
};

voidpf ZCALLBACK memOpen(voidpf opaque, const void*, int mode)
{
    // Only read mode is accepted, so any attempt to open the archive for writing fails at open.
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
    auto* file = static_cast<MemoryFile*>(opaque);
    // Every open starts over from the first byte.
    file->position = 0;
    return file;
}

uLong ZCALLBACK memRead(voidpf, voidpf stream, void* buf, uLong size)
{
    auto* file = static_cast<MemoryFile*>(stream);
    const ZPOS64_T length = static_cast<ZPOS64_T>(file->bytes->size());
    if (file->position >= length) return 0;
    // With a length of 100 at position 90 and a request for 64 bytes, 10 bytes are copied and 10
    // is returned.
    const ZPOS64_T n = std::min<ZPOS64_T>(size, length - file->position);
    std::memcpy(buf, file->bytes->constData() + file->position, n);
    file->position += n;
    return static_cast<uLong>(n);
}

uLong ZCALLBACK memWrite(voidpf, voidpf, const void*, uLong)
{
    // Reports that no byte was written.
    return 0;
}

ZPOS64_T ZCALLBACK memTell(voidpf, voidpf stream)
{
    return static_cast<MemoryFile*>(stream)->position;
}

long ZCALLBACK memSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* file = static_cast<MemoryFile*>(stream);
    const ZPOS64_T length = static_cast<ZPOS64_T>(file->bytes->size());
    ZPOS64_T base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        base = 0;
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        base = file->position;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        base = length;
        break;
    default:
        return -1;
    }
    // Checking offset against length first keeps length - offset from wrapping. For length 100 at
    // position 90, a SEEK_CUR of 20 fails because 90 > 80; a SEEK_END of 0 moves to 100. Since the
    // offset is unsigned, no seek moves backwards.
    if (offset > length || base > length - offset) return -1;
    file->position = base + offset;
    return 0;
}

int ZCALLBACK memClose(voidpf, voidpf)
{
    return 0;
}

int ZCALLBACK memError(voidpf, voidpf)
{
    // Always reports no stream error.
    return 0;
}

// The zip archive: its entries by name, each unzipped on demand within the limits.
class Archive {
public:
    Archive(const QByteArray& bytes, const WorkbookLimits& limits) : _limits(limits)
    {
        _file.bytes = &bytes;
        zlib_filefunc64_def io{};
        io.zopen64_file = memOpen;
        io.zread_file = memRead;
        io.zwrite_file = memWrite;
        io.ztell64_file = memTell;
        io.zseek64_file = memSeek;
        io.zclose_file = memClose;
        io.zerror_file = memError;
        // The callbacks reach _file through this pointer into the object itself, which is why
        // copying, and with it moving, is deleted.
        io.opaque = &_file;
        // Stored in _handle first, so the throws further down still close the archive when the
        // already-built member is destroyed. memOpen ignores the name.
        _handle.zip = unzOpen2_64("workbook", &io);
        _zip = _handle.zip;
        if (!_zip) damaged(QStringLiteral("its zip directory cannot be read"));
        unz_global_info64 info{};
        if (unzGetGlobalInfo64(_zip, &info) != UNZ_OK) damaged(QStringLiteral("its zip directory cannot be read"));
        // Checked against the directory's own entry count before any entry is walked.
        if (info.number_entry > static_cast<ZPOS64_T>(_limits.maxEntries))
            tooLarge(QStringLiteral("more than %1 parts").arg(_limits.maxEntries));
        int status = unzGoToFirstFile(_zip);
        while (status == UNZ_OK) {
            // minizip cuts longer names down to this buffer, so the check below leaves such
            // entries out of the index instead of indexing a wrong name.
            char name[1024];
            unz_file_info64 entry{};
            if (unzGetCurrentFileInfo64(_zip, &entry, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
                damaged(QStringLiteral("a part's entry cannot be read"));
            unz64_file_pos position{};
            // The saved position lets part() jump straight to the entry without scanning the
            // directory again.
            unzGetFilePos64(_zip, &position);
            // Lower-cased keys make every lookup case-insensitive; when two entries share a name,
            // the later one replaces the earlier.
            if (entry.size_filename < sizeof name) _entries.insert(QString::fromUtf8(name).toLower(), position);
            status = unzGoToNextFile(_zip);
        }
        // The walk must end exactly at the end of the list; any other status means a broken
        // directory.
        if (status != UNZ_END_OF_LIST_OF_FILE) damaged(QStringLiteral("its zip directory cannot be read"));
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool contains(const QString& name) const { return _entries.contains(name.toLower()); }

    // The unzipped part; its size is checked while it is unzipped, whatever the entry declares.
    QByteArray part(const QString& name)
    {
        const auto it = _entries.constFind(name.toLower());
        if (it == _entries.constEnd()) damaged(QStringLiteral("the part %1 is missing").arg(name));
        unz64_file_pos position = *it;
        // Each call unzips the part anew, and its bytes count again towards the total.
        if (unzGoToFilePos64(_zip, &position) != UNZ_OK || unzOpenCurrentFile(_zip) != UNZ_OK)
            damaged(QStringLiteral("the part %1 cannot be opened").arg(name));
        QByteArray data;
        char buffer[64 * 1024];
        for (;;) {
            const int n = unzReadCurrentFile(_zip, buffer, sizeof buffer);
            if (n < 0) {
                // The current entry is closed before throwing, so the archive is not left with an
                // open entry.
                unzCloseCurrentFile(_zip);
                damaged(QStringLiteral("the part %1 cannot be unpacked").arg(name));
            }
            if (n == 0) break;
            // The check uses the bytes actually unzipped, before they are appended. A part that
            // yields one byte past the limit fails on the chunk that crosses it.
            if (data.size() + n > _limits.maxPartBytes) {
                unzCloseCurrentFile(_zip);
                tooLarge(QStringLiteral("the part %1 unpacks to more than %2").arg(name, mib(_limits.maxPartBytes)));
            }
            // Accumulates over every part this Archive unzips, so the total limit spans the whole
            // workbook.
            _unpacked += n;
            if (_unpacked > _limits.maxTotalBytes) {
                unzCloseCurrentFile(_zip);
                tooLarge(QStringLiteral("its parts unpack to more than %1").arg(mib(_limits.maxTotalBytes)));
            }
            data.append(buffer, n);
        }
        // Closing after the last byte is where minizip reports a checksum mismatch.
        if (unzCloseCurrentFile(_zip) != UNZ_OK) damaged(QStringLiteral("the part %1 fails its checksum").arg(name));
        return data;
    }

private:
    // Closes the archive however the reading ends, a constructor that throws included.
    struct Handle {
        unzFile zip = nullptr;
        ~Handle()
        {
            if (zip) unzClose(zip);
        }
    };

    // A reference, so the caller's limits must outlive the Archive, as they do within read.
    const WorkbookLimits& _limits;
    MemoryFile _file;
    Handle _handle;
    unzFile _zip = nullptr;
    QHash<QString, unz64_file_pos> _entries;
    qint64 _unpacked = 0;
};

// ---- XML ----------------------------------------------------------------------------------------

// A reader over one part that refuses document type declarations and reports its errors with the
// part's name.
class Xml {
public:
    Xml(const QByteArray& data, const QString& part) : _reader(data), _part(part) {}

    // Moves to the next start or end element; false at the end of the document.
    bool next()
    {
        while (!_reader.atEnd()) {
            const auto token = _reader.readNext();
            // Both refusals come at the token itself, before the caller sees anything that
            // follows.
            if (token == QXmlStreamReader::DTD) damaged(_part + QStringLiteral(" declares a document type"));
            if (token == QXmlStreamReader::EntityReference) damaged(_part + QStringLiteral(" refers to an entity"));
            // Characters, comments and processing instructions are passed over; callers see only
            // elements.
            if (token == QXmlStreamReader::StartElement || token == QXmlStreamReader::EndElement) return true;
        }
        // atEnd is also true after an error, so a truncated or malformed part throws here instead
        // of ending quietly.
        if (_reader.hasError()) damaged(QStringLiteral("%1 is not well-formed XML (%2)").arg(_part, _reader.errorString()));
        return false;
    }
    // Names compare by local name, so a prefixed element such as x:row also matches.
    bool isStart(QLatin1String name) const { return _reader.isStartElement() && _reader.name() == name; }
    bool isEnd(QLatin1String name) const { return _reader.isEndElement() && _reader.name() == name; }
    QString attribute(QLatin1String name) const
    {
        // Attributes are matched by local name, whatever their namespace prefix.
        for (const QXmlStreamAttribute& a : _reader.attributes())
            if (a.name() == name) return a.value().toString();
        return {};
    }
    // The text up to the end of the current element (nested elements' text included).
    QString text()
    {
        QString result;
        // Depth 1 stands for the current start element. Reading stops at its matching end element,
        // leaving the reader there, so <t>a<b>c</b>d</t> gives "acd".
        int depth = 1;
        while (depth > 0 && !_reader.atEnd()) {
            const auto token = _reader.readNext();
            if (token == QXmlStreamReader::DTD) damaged(_part + QStringLiteral(" declares a document type"));
            if (token == QXmlStreamReader::EntityReference) damaged(_part + QStringLiteral(" refers to an entity"));
            if (token == QXmlStreamReader::StartElement) ++depth;
            else if (token == QXmlStreamReader::EndElement) --depth;
            else if (token == QXmlStreamReader::Characters) result += _reader.text();
        }
        if (_reader.hasError()) damaged(QStringLiteral("%1 is not well-formed XML (%2)").arg(_part, _reader.errorString()));
        return result;
    }
    void skip()
    {
        // Consumes the element and everything nested in it, keeping the same refusals.
        text();
    }
    const QString& part() const { return _part; }

private:
    QXmlStreamReader _reader;
    QString _part;
};

// Targets of relationships are relative to the folder of the part that holds them, or absolute
// from the package's root.
QString resolve(const QString& folder, const QString& target)
{
    // From folder "xl/", "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml" and
    // "/xl/styles.xml" becomes "xl/styles.xml"; from "xl/worksheets/", "../media/a.png" becomes
    // "xl/media/a.png".
    QString path = target.startsWith(QLatin1Char('/')) ? target.mid(1) : folder + target;
    QStringList out;
    for (const QString& segment : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (segment == QLatin1String("..")) {
            // ".." at the root is dropped, so a path never climbs above the package.
            if (!out.isEmpty()) out.removeLast();
        } else if (segment != QLatin1String(".")) {
            out << segment;
        }
    }
    return out.join(QLatin1Char('/'));
}

QString folderOf(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    // "xl/workbook.xml" gives "xl/"; a part at the root gives an empty folder.
    return slash < 0 ? QString() : part.left(slash + 1);
}

struct Relationship {
    QString type; // the last segment of the relationship type ("worksheet", "sharedStrings", ...)
    QString target;
};

QHash<QString, Relationship> relationships(Archive& zip, const QString& relsPart, const QString& folder)
{
    QHash<QString, Relationship> rels;
    // A missing relationships part is no error and yields an empty map.
    if (!zip.contains(relsPart)) return rels;
    Xml xml(zip.part(relsPart), relsPart);
    while (xml.next()) {
        if (!xml.isStart(QLatin1String("Relationship"))) continue;
        // External targets are links, not parts, so they never become paths to unzip.
        if (xml.attribute(QLatin1String("TargetMode")) == QLatin1String("External")) continue;
        // The type's last path segment, so ".../relationships/worksheet" becomes "worksheet".
        const QString type = xml.attribute(QLatin1String("Type")).section(QLatin1Char('/'), -1);
        // When two relationships share an Id, the later one replaces the earlier.
        rels.insert(xml.attribute(QLatin1String("Id")), {type, resolve(folder, xml.attribute(QLatin1String("Target")))});
    }
    return rels;
}

// "AB12" -> column 28; 0 when the reference names no column.
int columnOf(const QString& reference)
{
    int column = 0;
    for (QChar c : reference) {
        const char16_t u = c.toUpper().unicode();
        // Reading stops at the first non-letter, and lower case counts too. A reference starting
        // with a digit gives 0, which _readCells rejects.
        if (u < 'A' || u > 'Z') break;
        column = column * 26 + (u - 'A' + 1);
        // 16384 is column XFD, the last; testing inside the loop keeps a long run of letters from
        // overflowing int.
        if (column > 16384) return -1;
    }
    return column;
}

QStringList sharedStrings(Archive& zip, const QString& part, const WorkbookLimits& limits)
{
    QStringList strings;
    // Without a strings part the list stays empty, and any cell of type "s" then fails as naming a
    // missing string.
    if (part.isEmpty() || !zip.contains(part)) return strings;
    Xml xml(zip.part(part), part);
    while (xml.next()) {
        if (!xml.isStart(QLatin1String("si"))) continue;
        if (strings.size() >= limits.maxSharedStrings)
            tooLarge(QStringLiteral("more than %1 shared strings").arg(limits.maxSharedStrings));
        // The text runs of the item; phonetic guides (rPh) are not part of the value.
        QString value;
        // Reads to the matching </si>, so the t of every rich-text run is concatenated: runs "Hel"
        // and "lo" give "Hello".
        while (xml.next() && !xml.isEnd(QLatin1String("si"))) {
            if (xml.isStart(QLatin1String("t"))) value += xml.text();
            else if (xml.isStart(QLatin1String("rPh"))) xml.skip();
        }
        // Appended even when empty, so each list index stays equal to the index that cells of type
        // "s" use.
        strings << value;
    }
    return strings;
}

class SheetParser {
public:
    // The counters are references to locals of read, so the row and cell limits span all sheets
    // this parser handles.
    SheetParser(const QStringList& strings, const WorkbookLimits& limits, int& rows, qint64& cells)
        : _strings(strings), _limits(limits), _rows(rows), _cells(cells)
    {
    }

    QList<WorkbookRow> parse(const QByteArray& data, const QString& part, const QString& sheetName)
    {
        _sheet = sheetName;
        Xml xml(data, part);
        QList<WorkbookRow> rows;
        int lastRow = 0;
        while (xml.next()) {
            if (!xml.isStart(QLatin1String("row"))) continue;
            WorkbookRow row;
            const QString r = xml.attribute(QLatin1String("r"));
            bool ok = true;
            // A row without r takes the previous number plus one. Rows must strictly increase and
            // stay within the format's 1048576 rows; a non-numeric r fails.
            row.number = r.isEmpty() ? lastRow + 1 : r.toInt(&ok);
            if (!ok || row.number <= lastRow || row.number > 1048576)
                damaged(QStringLiteral("row %1 of sheet %2 is out of order").arg(r, sheetName));
            lastRow = row.number;
            // Each row is counted before its cells are read.
            if (++_rows > _limits.maxRows) tooLarge(QStringLiteral("more than %1 rows").arg(_limits.maxRows));
            _readCells(xml, row);
            rows << std::move(row);
        }
        return rows;
    }

private:
    void _readCells(Xml& xml, WorkbookRow& row)
    {
        int lastColumn = 0;
        while (xml.next() && !xml.isEnd(QLatin1String("row"))) {
            if (!xml.isStart(QLatin1String("c"))) continue;
            const QString ref = xml.attribute(QLatin1String("r"));
            // A cell without r follows the previous column; columnOf's 0 or -1 falls under the
            // check below.
            const int column = ref.isEmpty() ? lastColumn + 1 : columnOf(ref);
            if (column <= lastColumn || column > 16384)
                damaged(QStringLiteral("cell %1 of sheet %2 is out of place").arg(ref, _sheet));
            lastColumn = column;
            const QString type = xml.attribute(QLatin1String("t"));
            QString value;
            bool hasValue = false;
            bool formula = false;
            // Reads to </c>. When a cell holds both v and is, the later one wins.
            while (xml.next() && !xml.isEnd(QLatin1String("c"))) {
                if (xml.isStart(QLatin1String("v"))) {
                    value = xml.text();
                    hasValue = true;
                } else if (xml.isStart(QLatin1String("is"))) {
                    value = _inlineText(xml);
                    hasValue = true;
                } else if (xml.isStart(QLatin1String("f"))) {
                    formula = true;
                    xml.skip();
                }
            }
            // Noted whether or not the cell is then kept; an empty inline string counts as an
            // empty value here.
            if (formula && (!hasValue || value.isEmpty())) row.formulasWithoutResult << column;
            if (!hasValue) continue; // a styled cell without a value counts as absent
            // An empty value (a formula whose result was never saved, as scripting libraries write
            // every formula) is no value either, except in a text cell, where it is empty text.
            const bool text = type == QLatin1String("str") || type == QLatin1String("inlineStr");
            // Whitespace alone counts as empty for non-text types, so an empty "s" or numeric cell
            // is skipped instead of failing in _cell.
            if (!text && value.trimmed().isEmpty()) continue;
            // Only the cells that are kept count towards the limit.
            if (++_cells > _limits.maxCells) tooLarge(QStringLiteral("more than %1 cells").arg(_limits.maxCells));
            // Appended in ascending column order, which the binary search in WorkbookRow::cell
            // depends on.
            row.cells.append({column, _cell(type, value, ref)});
        }
    }

    static QString _inlineText(Xml& xml)
    {
        QString value;
        while (xml.next() && !xml.isEnd(QLatin1String("is"))) {
            if (xml.isStart(QLatin1String("t"))) value += xml.text();
            else if (xml.isStart(QLatin1String("rPh"))) xml.skip();
        }
        return value;
    }

    WorkbookCell _cell(const QString& type, const QString& value, const QString& ref) const
    {
        WorkbookCell cell;
        if (type == QLatin1String("s")) {
            bool ok = false;
            // The value is an index into the shared strings: "3" picks the fourth string.
            const int index = value.trimmed().toInt(&ok);
            if (!ok || index < 0 || index >= _strings.size())
                damaged(QStringLiteral("cell %1 of sheet %2 names a shared string that does not exist").arg(ref, _sheet));
            cell.text = _strings.at(index);
        } else if (type == QLatin1String("b")) {
            cell.kind = WorkbookCell::Kind::Boolean;
            // Only "1" is true; any other value gives "FALSE".
            cell.text = value.trimmed() == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        } else if (type == QLatin1String("e")) {
            cell.kind = WorkbookCell::Kind::Error;
            cell.text = value;
        } else if (type == QLatin1String("inlineStr") || type == QLatin1String("str") || type == QLatin1String("d")) {
            // A "d" cell keeps its date text as written and is not converted to a number.
            cell.text = value;
        } else {
            bool ok = false;
            // A missing type, "n" or any unrecognised type is parsed as a number. The C locale
            // fixes '.' as the decimal point whatever the system's locale, so "1,5" fails.
            const double number = QLocale::c().toDouble(value.trimmed(), &ok);
            if (!ok || !std::isfinite(number))
                damaged(QStringLiteral("cell %1 of sheet %2 holds no number").arg(ref, _sheet));
            cell.kind = WorkbookCell::Kind::Number;
            cell.number = number;
            cell.text = WorkbookCell::numberText(number);
        }
        return cell;
    }

    const QStringList& _strings;
    const WorkbookLimits& _limits;
    int& _rows;
    qint64& _cells;
    QString _sheet;
};

bool looksLikeZip(const QByteArray& bytes)
{
    // The signatures of a zip's first local entry and of an empty zip's end record.
    return bytes.startsWith(QByteArrayLiteral("PK\x03\x04")) || bytes.startsWith(QByteArrayLiteral("PK\x05\x06"));
}

} // namespace

QList<WorkbookSheet> WorkbookReader::read(const QByteArray& bytes, const WorkbookLimits& limits)
{
    // Checked before anything is unzipped.
    if (bytes.size() > limits.maxFileBytes)
        tooLarge(QStringLiteral("the file is larger than %1").arg(mib(limits.maxFileBytes)));
    // Anything that is not a zip, such as an older binary workbook, is reported as unsupported.
    if (!looksLikeZip(bytes)) throw AppException(kUnsupportedMessage);
    Archive zip(bytes, limits);

    // The workbook part: named by the package's relationships, else where workbooks always are.
    QString workbookPart;
    // Root relationships resolve from an empty folder; when several name an officeDocument, the
    // last wins.
    for (const Relationship& rel : relationships(zip, QStringLiteral("_rels/.rels"), QString()))
        if (rel.type == QLatin1String("officeDocument")) workbookPart = rel.target;
    // Falls back as well when the named part is not in the zip.
    if (workbookPart.isEmpty() || !zip.contains(workbookPart)) workbookPart = QStringLiteral("xl/workbook.xml");
    if (!zip.contains(workbookPart)) throw AppException(kUnsupportedMessage); // a zip, but no workbook

    const QString folder = folderOf(workbookPart);
    // For "xl/workbook.xml" this reads "xl/_rels/workbook.xml.rels" and resolves its targets from
    // "xl/".
    const QHash<QString, Relationship> rels =
        relationships(zip, folder + QStringLiteral("_rels/") + workbookPart.section(QLatin1Char('/'), -1) + QStringLiteral(".rels"), folder);
    QString stringsPart;
    for (const Relationship& rel : rels)
        if (rel.type == QLatin1String("sharedStrings")) stringsPart = rel.target;
    if (stringsPart.isEmpty() && zip.contains(folder + QStringLiteral("sharedStrings.xml")))
        stringsPart = folder + QStringLiteral("sharedStrings.xml");

    QList<std::pair<QString, QString>> sheetParts; // name, part
    {
        Xml xml(zip.part(workbookPart), workbookPart);
        while (xml.next()) {
            if (!xml.isStart(QLatin1String("sheet"))) continue;
            // attribute matches by local name, so "r:id" is found as "id"; an unknown id yields an
            // empty type and the sheet is passed over.
            const Relationship rel = rels.value(xml.attribute(QLatin1String("id")));
            if (rel.type != QLatin1String("worksheet")) continue; // chart sheets and the like hold no cells
            // Only worksheets count towards the sheet limit.
            if (sheetParts.size() >= limits.maxSheets) tooLarge(QStringLiteral("more than %1 sheets").arg(limits.maxSheets));
            sheetParts.append({xml.attribute(QLatin1String("name")), rel.target});
        }
    }
    // A workbook whose sheets are all chart sheets fails here as well.
    if (sheetParts.isEmpty()) damaged(QStringLiteral("it has no sheets"));

    const QStringList strings = sharedStrings(zip, stringsPart, limits);
    int rows = 0;
    qint64 cells = 0;
    SheetParser parser(strings, limits, rows, cells);
    QList<WorkbookSheet> sheets;
    // Sheets stay in workbook order; a worksheet part missing from the zip fails in part().
    for (const auto& [name, part] : sheetParts) sheets.append({name, parser.parse(zip.part(part), part, name)});
    return sheets;
}

QList<WorkbookSheet> WorkbookReader::readFile(const QString& path, const WorkbookLimits& limits)
{
    return read(fileBytes(path, limits), limits);
}

QByteArray WorkbookReader::fileBytes(const QString& path, const WorkbookLimits& limits)
{
    const QFileInfo info(path);
    // Missing paths and directories fail here, before any open.
    if (!info.isFile()) throw AppException(QStringLiteral("The file cannot be read: ") + info.fileName());
    // A first check against the measured size; the read loop checks again in case the file grew
    // since.
    if (info.size() > limits.maxFileBytes)
        tooLarge(QStringLiteral("the file is larger than %1").arg(mib(limits.maxFileBytes)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw AppException(QStringLiteral("The file cannot be read: ") + file.errorString());
    // The buffer is sized to the file as measured and grows only if the file grew since, up to
    // the limit.
    QByteArray bytes;
    bytes.reserve(info.size());
    char block[64 * 1024];
    for (;;) {
        const qint64 n = file.read(block, sizeof block);
        if (n < 0) throw AppException(QStringLiteral("The file cannot be read: ") + file.errorString());
        if (n == 0) break;
        // A file that grew past the limit after it was measured fails on the block that crosses
        // the limit, before that block is appended.
        if (bytes.size() + n > limits.maxFileBytes)
            tooLarge(QStringLiteral("the file is larger than %1").arg(mib(limits.maxFileBytes)));
        bytes.append(block, n);
    }
    return bytes;
}
