// The workbook writer: one sheet of rows encoded as an .xlsx workbook with libxlsxwriter. A module
// of its own (core/utils/app_module.h), loaded with the first spreadsheet export; ExcelService lays
// out the sheets and is what the rest of the program calls.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <variant>

using WorkbookCell = std::variant<QString, double>;
using WorkbookRow = QList<WorkbookCell>;

struct WorkbookWriterModule {
    static constexpr const char* kName = "workbooks";

    // The workbook of one sheet: rows down from the first row, cells across from the first column,
    // a text or a number each (an empty text is left out). The sheet name is made valid first
    // (ExcelService::validSheetName). Throws AppException when the library refuses or fails.
    QByteArray (*writeSheet)(const QString& sheetName, const QList<WorkbookRow>& rows);
};
