// See workbook_writer.h. libxlsxwriter writes to a file, never to memory, so each workbook is
// written into a folder of its own in the program's private temporary folder, read back and
// removed with its folder.
#include "workbook_writer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include "core/utils/app_exception.h"
#include "core/utils/app_module.h"
#include "services/excel_service.h"
#include "services/pdf_temp_file.h"

namespace {

QString libraryError(lxw_error error)
{
    return QString::fromUtf8(lxw_strerror(error));
}

// The one sheet of rows, encoded.
QByteArray writeSheet(const QString& sheetName, const std::function<bool(WorkbookRow&)>& next)
{
    QTemporaryDir dir(QDir(PdfTempFile::privateFolder()).filePath(QStringLiteral("XXXXXX")));
    if (!dir.isValid()) throw AppException(QStringLiteral("Could not create a temporary folder: ") + dir.errorString());
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("book.xlsx")));
    QByteArray tmp = QFile::encodeName(dir.path());
    lxw_workbook_options options{};
    options.tmpdir = tmp.data(); // the library's own scratch files stay in the private folder too
    options.constant_memory = LXW_TRUE; // each row is written out once the next one starts
    lxw_workbook* book = workbook_new_opt(path.constData(), &options);
    if (!book) throw AppException(QStringLiteral("Could not start the workbook"));

    const QByteArray name = ExcelService::validSheetName(sheetName).toUtf8();
    lxw_error error = workbook_validate_sheet_name(book, name.constData());
    lxw_worksheet* sheet = error == LXW_NO_ERROR ? workbook_add_worksheet(book, name.constData()) : nullptr;
    if (!sheet) {
        workbook_close(book); // frees it; a workbook without a sheet is not kept anyway
        throw AppException(QStringLiteral("The sheet name was refused: ") +
                           (error != LXW_NO_ERROR ? libraryError(error) : QStringLiteral("unknown error")));
    }
    WorkbookRow row;
    for (qsizetype r = 0;; ++r) {
        try {
            if (!next(row)) break;
        } catch (...) {
            workbook_close(book);
            throw;
        }
        for (qsizetype c = 0; c < row.size(); ++c) {
            const WorkbookCell& cell = row[c];
            if (const QString* t = std::get_if<QString>(&cell)) {
                // The library leaves an empty text out (the cell reads back as empty).
                const QByteArray utf8 = t->toUtf8();
                error = worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), utf8.constData(), nullptr);
            } else {
                error = worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), std::get<double>(cell), nullptr);
            }
            if (error != LXW_NO_ERROR) {
                workbook_close(book);
                throw AppException(QStringLiteral("Could not write the workbook: ") + libraryError(error));
            }
        }
    }
    error = workbook_close(book);
    if (error != LXW_NO_ERROR) throw AppException(QStringLiteral("Could not write the workbook: ") + libraryError(error));
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly)) throw AppException(QStringLiteral("Could not read the workbook: ") + file.errorString());
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty()) throw AppException(QStringLiteral("The workbook came out empty"));
    return bytes;
}

} // namespace

QUILLORA_MODULE_TABLE(workbooks, WorkbookWriterModule, &writeSheet)
