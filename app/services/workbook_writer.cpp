// See workbook_writer.h. libxlsxwriter writes to a file, never to memory, so each workbook is
// written into a scratch folder of its own (ScratchFolder), read back and removed with the folder.
//
// The library keeps the rows in a scratch file until the workbook is packed, and it reports no
// failed write to that file, nor to the parts it packs: a full disk came out as a workbook cut
// short, said to be whole. So:
// (1) the rows' scratch file is checked after every row (its stream's error flag) and flushed and
//     checked before the workbook is closed;
// (2) the packed workbook is read back before it is given out: its sheet must unpack whole (the
//     zip's check sum), hold one row element for every row written with a cell, and end where a
//     sheet ends. Anything else is the export's failure, never a workbook.
#include "workbook_writer.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <minizip/unzip.h>
#include <xlsxwriter.h>

#include "core/utils/app_exception.h"
#include "core/utils/app_module.h"
#include "services/excel_service.h"
#include "services/pdf_temp_file.h"
#include "services/scratch_folder.h"

namespace {

QString libraryError(lxw_error error)
{
    return QString::fromUtf8(lxw_strerror(error));
}

AppException notWritten(int errorNumber, const QString& detail)
{
    return PdfTempFile::exportFailed(PdfTempFile::failureOf(errorNumber), detail);
}

// (2) The sheet of the workbook at `path` unpacks whole, holds `rows` row elements and ends as a
// sheet ends.
bool sheetIsWhole(const QByteArray& path, qsizetype rows)
{
    unzFile zip = unzOpen64(path.constData());
    if (!zip) return false;
    bool whole = false;
    if (unzLocateFile(zip, "xl/worksheets/sheet1.xml", 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        static const char kRow[] = "<row ";
        constexpr int kRowSize = sizeof(kRow) - 1;
        static const char kEnd[] = "</worksheet>";
        constexpr int kEndSize = sizeof(kEnd) - 1;
        std::vector<char> buffer(kEndSize + (1 << 16));
        qsizetype found = 0;
        int carried = 0; // bytes kept from the chunk before, so a mark split between two is found
        int looked = 0;  // of those, the ones a mark's start was already looked for at
        int read = 0;
        bool failed = false;
        for (;;) {
            read = unzReadCurrentFile(zip, buffer.data() + carried, unsigned(buffer.size() - carried));
            if (read < 0) failed = true;
            if (read <= 0) break;
            const int size = carried + read;
            const char* at = buffer.data() + looked;
            const char* end = buffer.data() + size;
            while ((at = static_cast<const char*>(memchr(at, '<', size_t(end - at))))) {
                if (end - at < kRowSize) break;
                if (memcmp(at, kRow, kRowSize) == 0) ++found;
                ++at;
            }
            // Every start with a whole mark after it was looked at; of the bytes kept, only the
            // last kRowSize - 1 were not, so no row is counted twice.
            carried = std::min(size, kEndSize);
            looked = std::max(0, carried - (kRowSize - 1));
            memmove(buffer.data(), buffer.data() + size - carried, size_t(carried));
        }
        const bool closed = unzCloseCurrentFile(zip) == UNZ_OK; // the check sum
        // The last bytes (ignoring a final line end) are the sheet's end.
        int last = carried;
        while (last > 0 && (buffer[last - 1] == '\n' || buffer[last - 1] == '\r')) --last;
        whole = !failed && closed && found == rows && last >= kEndSize && memcmp(buffer.data() + last - kEndSize, kEnd, kEndSize) == 0;
    }
    unzClose(zip);
    return whole;
}

// (1) The rows' scratch file has taken every write so far.
void checkRows(lxw_worksheet* sheet, bool flush)
{
    FILE* rows = sheet->optimize_tmpfile;
    if (!rows) return;
    if ((flush && fflush(rows) != 0) || ferror(rows))
        throw notWritten(errno, QStringLiteral("the workbook's rows could not be kept in its scratch file"));
}

// The one sheet of rows, encoded.
QByteArray writeSheet(const QString& sheetName, const std::function<bool(WorkbookRow&)>& next)
{
    const std::unique_ptr<ScratchFolder> scratch = ScratchFolder::make();
    const QByteArray path = QFile::encodeName(scratch->filePath(QStringLiteral("book.xlsx")));
    QByteArray tmp = QFile::encodeName(scratch->path());
    lxw_workbook_options options{};
    options.tmpdir = tmp.data(); // the library's own scratch files stay in the scratch folder too
    options.constant_memory = LXW_TRUE; // each row is written out once the next one starts
    errno = 0;
    lxw_workbook* book = workbook_new_opt(path.constData(), &options);
    if (!book) throw notWritten(errno, QStringLiteral("the workbook could not be started"));
    // Whatever ends the writing early, the library lets go of the workbook (what it leaves in the
    // scratch folder goes with the folder).
    struct Closer {
        lxw_workbook* book;
        ~Closer()
        {
            if (book) workbook_close(book);
        }
    } closer{book};

    const QByteArray name = ExcelService::validSheetName(sheetName).toUtf8();
    lxw_error error = workbook_validate_sheet_name(book, name.constData());
    lxw_worksheet* sheet = error == LXW_NO_ERROR ? workbook_add_worksheet(book, name.constData()) : nullptr;
    if (!sheet)
        throw AppException(QStringLiteral("The sheet name was refused: ") +
                           (error != LXW_NO_ERROR ? libraryError(error) : QStringLiteral("unknown error")));
    checkRows(sheet, false);
    WorkbookRow row;
    qsizetype filled = 0; // rows with a cell: the rows the sheet holds
    for (qsizetype r = 0; next(row); ++r) {
        bool any = false;
        for (qsizetype c = 0; c < row.size(); ++c) {
            const WorkbookCell& cell = row[c];
            if (const QString* t = std::get_if<QString>(&cell)) {
                // The library leaves an empty text out (the cell reads back as empty).
                if (t->isEmpty()) continue;
                const QByteArray utf8 = t->toUtf8();
                error = worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), utf8.constData(), nullptr);
            } else {
                error = worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), std::get<double>(cell), nullptr);
            }
            if (error != LXW_NO_ERROR) throw AppException(QStringLiteral("Could not write the workbook: ") + libraryError(error));
            any = true;
        }
        if (any) ++filled;
        checkRows(sheet, false);
    }
    checkRows(sheet, true);
    errno = 0;
    closer.book = nullptr;
    error = workbook_close(book);
    const int closeErrno = errno;
    if (error != LXW_NO_ERROR) {
        const bool system = error == LXW_ERROR_CREATING_TMPFILE || error == LXW_ERROR_CREATING_XLSX_FILE
            || error == LXW_ERROR_ZIP_FILE_OPERATION;
        if (system) throw notWritten(closeErrno, QStringLiteral("the workbook could not be packed: ") + libraryError(error));
        throw AppException(QStringLiteral("Could not write the workbook: ") + libraryError(error));
    }
    if (!sheetIsWhole(path, filled)) throw notWritten(closeErrno, QStringLiteral("the workbook came out incomplete"));
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly)) throw AppException(QStringLiteral("Could not read the workbook: ") + file.errorString());
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty()) throw AppException(QStringLiteral("The workbook came out empty"));
    return bytes;
}

} // namespace

QUILLORA_MODULE_TABLE(workbooks, WorkbookWriterModule, &writeSheet)
