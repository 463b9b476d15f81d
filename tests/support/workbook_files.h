// Workbooks and zip files written by the tests themselves: a workbook of sheets and rows through
// libxlsxwriter (text as shared strings, or as inline strings in its constant-memory mode; numbers
// as numbers; an invalid QVariant leaves the cell empty), and a zip of named parts through
// minizip for files that no spreadsheet program would write.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

#include <minizip/zip.h>
#include <xlsxwriter.h>

namespace WorkbookFiles {

struct Sheet {
    QString name;
    QList<QVariantList> rows; // row 1 first
};

// Writes the workbook to the path; true when it was written.
inline bool write(const QString& path, const QList<Sheet>& sheets, bool inlineStrings = false)
{
    lxw_workbook_options options{};
    options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* workbook = workbook_new_opt(file.constData(), &options);
    if (!workbook) return false;
    for (const Sheet& sheet : sheets) {
        const QByteArray name = sheet.name.toUtf8();
        lxw_worksheet* ws = workbook_add_worksheet(workbook, name.constData());
        for (int r = 0; r < sheet.rows.size(); ++r) {
            const QVariantList& row = sheet.rows.at(r);
            for (int c = 0; c < row.size(); ++c) {
                const QVariant& v = row.at(c);
                if (!v.isValid()) continue;
                if (v.typeId() == QMetaType::QString) {
                    const QByteArray text = v.toString().toUtf8();
                    worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), text.constData(), nullptr);
                } else {
                    worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), v.toDouble(), nullptr);
                }
            }
        }
    }
    return workbook_close(workbook) == LXW_NO_ERROR;
}

inline QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A zip of the parts (name, contents), deflated, written to the path; its bytes.
inline QByteArray zip(const QString& path, const QList<std::pair<QString, QByteArray>>& parts)
{
    const QByteArray file = QFile::encodeName(path);
    zipFile z = zipOpen64(file.constData(), APPEND_STATUS_CREATE);
    if (!z) return {};
    for (const auto& [name, data] : parts) {
        const QByteArray n = name.toUtf8();
        zip_fileinfo info{};
        zipOpenNewFileInZip64(z, n.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 1);
        zipWriteInFileInZip(z, data.constData(), unsigned(data.size()));
        zipCloseFileInZip(z);
    }
    zipClose(z, nullptr);
    return bytesOf(path);
}

// The parts of a smallest workbook with one sheet, the sheet's XML given.
inline QList<std::pair<QString, QByteArray>> minimalParts(const QByteArray& sheetXml, const QByteArray& sharedStrings = {})
{
    QList<std::pair<QString, QByteArray>> parts{
        {"[Content_Types].xml", "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
        {"_rels/.rels",
         "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
         "Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml",
         "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
         "<sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
         "Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
         "Target=\"sharedStrings.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", sheetXml},
    };
    if (!sharedStrings.isEmpty()) parts.append({"xl/sharedStrings.xml", sharedStrings});
    return parts;
}

} // namespace WorkbookFiles
