// The workbook reader and the spreadsheet import.
//   BM_FuzzWorkbookReader: 100,000 damaged inputs made from sound workbooks (bytes flipped, cut,
//     repeated or inserted in the zip; XML parts changed and packed again), each read within the
//     reader's limits. The reader may accept or refuse an input; anything else (another exception
//     type, a crash, a hang) fails the run. Counters: inputs, accepted, refused, the slowest input.
//   BM_ReadWorkbook10k: reading a 10,000-row workbook of items.
//   BM_ImportItems10k: reading it, making the records and writing them in one transaction into a
//     store on disk; the limit is one second (counter limit_ms).
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "bench_app.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include <minizip/unzip.h>
#include <xlsxwriter.h>
#include <zlib.h>

#include "core/database/database_helper.h"
#include "core/utils/app_exception.h"
#include "features/settings/controllers/data_import_controller.h"
#include "services/workbook_reader.h"

namespace {

// Created on first call and kept until the program exits, so every workbook, unpacked seed and
// store file of the run shares one folder, which QTemporaryDir removes when it is destroyed.
QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// Gives an empty array when the file cannot be opened.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A workbook of items written by libxlsxwriter: a header row, then `rows` rows over two sheets.
QByteArray itemsWorkbook(int rows, bool inlineStrings = false)
{
    // The name carries both the row count and the inline flag, so the two seed variants get
    // separate files.
    const QString path = folder().filePath(QStringLiteral("items_%1_%2.xlsx").arg(rows).arg(inlineStrings));
    lxw_workbook_options options{};
    // In libxlsxwriter's constant-memory mode strings are written inline in each cell instead of
    // through the shared string table, so the two seeds exercise both ways a cell holds text.
    options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* wb = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    for (int s = 0; s < 2; ++s) {
        // The second sheet has a non-ASCII (Devanagari) name, so sheet names go through UTF-8 in
        // the workbook part.
        lxw_worksheet* ws = workbook_add_worksheet(wb, s == 0 ? "Grocery" : "किराना");
        const char* header[] = {"Name", "Category", "Current Stock", "Sale Price", "Unit"};
        for (int c = 0; c < 5; ++c) worksheet_write_string(ws, 0, lxw_col_t(c), header[c], nullptr);
        // Each sheet gets rows / 2 data rows, so 10000 gives 5000 per sheet and an odd count loses
        // one row.
        for (int r = 1; r <= rows / 2; ++r) {
            // Offsetting by s * rows keeps names distinct across sheets: with 10000 rows, sheet 0
            // has Item 1 to 5000 and sheet 1 has Item 10001 to 15000.
            const QByteArray name = QStringLiteral("Item %1 चाय").arg(r + s * rows).toUtf8();
            worksheet_write_string(ws, lxw_row_t(r), 0, name.constData(), nullptr);
            // Every seventh row leaves Category blank; odd rows say General, e.g. r = 1, and even
            // rows say Snacks.
            if (r % 7) worksheet_write_string(ws, lxw_row_t(r), 1, r % 2 ? "General" : "Snacks", nullptr);
            worksheet_write_number(ws, lxw_row_t(r), 2, r % 50, nullptr);
            // Rows divisible by 3 get the text "12 pcs" in the price column instead of a number;
            // others get 10.5 + r, e.g. r = 1 gives 11.5.
            if (r % 3) worksheet_write_number(ws, lxw_row_t(r), 3, 10.5 + r, nullptr);
            else worksheet_write_string(ws, lxw_row_t(r), 3, "12 pcs", nullptr);
            worksheet_write_string(ws, lxw_row_t(r), 4, "pcs", nullptr);
        }
    }
    // The file exists only after workbook_close writes it, so it must come before reading the
    // bytes back.
    workbook_close(wb);
    return fileBytes(path);
}

// A zip of stored (unpacked) parts, written by hand so thousands can be made quickly.
QByteArray storedZip(const QList<std::pair<QByteArray, QByteArray>>& parts)
{
    // Local headers and data accumulate in out while the central directory is built alongside and
    // appended after all parts.
    QByteArray out, central;
    auto u16 = [](QByteArray& b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto u32 = [&](QByteArray& b, quint32 v) { u16(b, quint16(v & 0xFFFF)); u16(b, quint16(v >> 16)); };
    for (const auto& [name, data] : parts) {
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
        const quint32 offset = quint32(out.size());
        // Local file header per the zip format: signature, version needed 20, then flags, method 0
        // (stored), time and date all zero.
        u32(out, 0x04034b50); u16(out, 20); u16(out, 0); u16(out, 0); u16(out, 0); u16(out, 0);
        // Compressed and uncompressed sizes are the same because nothing is compressed; sizes and
        // offsets are 32-bit with no zip64 records.
        u32(out, crc); u32(out, quint32(data.size())); u32(out, quint32(data.size()));
        u16(out, quint16(name.size())); u16(out, 0);
        out += name;
        out += data;
        // Central directory entry: version made by and needed, zero flags, method, time and date,
        // then CRC, sizes, name length, zero extra and comment lengths, disk, attributes, and the
        // local header's offset.
        u32(central, 0x02014b50); u16(central, 20); u16(central, 20); u16(central, 0); u16(central, 0);
        u16(central, 0); u16(central, 0); u32(central, crc); u32(central, quint32(data.size()));
        u32(central, quint32(data.size())); u16(central, quint16(name.size())); u16(central, 0); u16(central, 0);
        u16(central, 0); u16(central, 0); u32(central, 0); u32(central, offset);
        central += name;
    }
    // End-of-central-directory record: both entry counts, the directory's size and offset, and an
    // empty comment.
    const quint32 centralOffset = quint32(out.size());
    out += central;
    u32(out, 0x06054b50); u16(out, 0); u16(out, 0); u16(out, quint16(parts.size())); u16(out, quint16(parts.size()));
    u32(out, quint32(central.size())); u32(out, centralOffset); u16(out, 0);
    return out;
}

// The parts of a workbook, unpacked, to be changed and packed again.
QList<std::pair<QByteArray, QByteArray>> partsOf(const QByteArray& xlsx)
{
    // Minizip opens archives by path, so the bytes go to a fixed file first; each call overwrites
    // it after the previous call has finished with it.
    const QString path = folder().filePath(QStringLiteral("seed-parts.xlsx"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(xlsx);
    f.close();
    QList<std::pair<QByteArray, QByteArray>> parts;
    unzFile z = unzOpen64(QFile::encodeName(path).constData());
    // Entries are visited in central-directory order until unzGoToNextFile reports no more.
    for (int s = unzGoToFirstFile(z); s == UNZ_OK; s = unzGoToNextFile(z)) {
        char name[512];
        unz_file_info64 info{};
        unzGetCurrentFileInfo64(z, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        unzOpenCurrentFile(z);
        // The buffer is sized from the entry's recorded uncompressed size and filled in one read.
        QByteArray data(qsizetype(info.uncompressed_size), '\0');
        unzReadCurrentFile(z, data.data(), unsigned(data.size()));
        unzCloseCurrentFile(z);
        parts.append({QByteArray(name), data});
    }
    unzClose(z);
    return parts;
}

// Fragments that mutate inserts: broken markup and entities, a DOCTYPE, row and column references
// out of range, shared-string indexes past any table, extreme numbers, unusual cell types,
// relationship targets outside the package, and byte-order bytes.
const char* const kTokens[] = {"<", ">", "/>", "\"", "&amp;", "&#0;", "&#xD800;", "<!DOCTYPE x [<!ENTITY a \"b\">]>",
                               "<row r=\"0\">", "<row r=\"99999999999\">", "<c r=\"XFE1\">", "<c r=\"A\" t=\"s\"><v>-1</v></c>",
                               "<c t=\"s\"><v>4294967296</v></c>", "<v>1e999</v>", "<v>nan</v>", "t=\"b\"", "t=\"e\"",
                               "<is><t>", "</t></is>", "<si>", "</si>", "<sheet name=\"x\" r:id=\"rId1\"/>",
                               "Target=\"../../../../etc/passwd\"", "Target=\"/xl/worksheets/sheet1.xml\"", "\xff\xfe", "\0"};

// One to four edits, each at a position drawn from the current size, so later edits see earlier
// ones; a truncation to zero ends the loop early.
QByteArray mutate(QByteArray data, QRandomGenerator& rng)
{
    const int edits = 1 + int(rng.bounded(4));
    for (int e = 0; e < edits && !data.isEmpty(); ++e) {
        const qsizetype at = qsizetype(rng.bounded(quint32(data.size())));
        switch (rng.bounded(6)) {
        case 0: data[at] = char(rng.bounded(256)); break;
        case 1: data.truncate(at); break;
        case 2: data.insert(at, kTokens[rng.bounded(int(std::size(kTokens)))]); break;
        case 3: data.remove(at, qsizetype(rng.bounded(64))); break;
        // Duplicates up to 255 bytes starting at the position; mid makes the copy before the
        // insert.
        case 4: data.insert(at, data.mid(at, qsizetype(rng.bounded(256)))); break;
        default: data[at] = char(data[at] ^ (1 << rng.bounded(8))); break;
        }
    }
    return data;
}

void BM_FuzzWorkbookReader(benchmark::State& state)
{
    const int inputs = int(state.range(0));
    // Both seeds have 20 data rows per sheet; one uses shared strings and the other inline
    // strings.
    const QList<QByteArray> seeds{itemsWorkbook(40), itemsWorkbook(40, true)};
    // Unpacked once; each input copies the part list and changes one part.
    const QList<QList<std::pair<QByteArray, QByteArray>>> seedParts{partsOf(seeds[0]), partsOf(seeds[1])};
    WorkbookLimits limits;
    limits.maxPartBytes = 4 * 1024 * 1024; // smaller than the import's, so a run stays short
    limits.maxTotalBytes = 16 * 1024 * 1024;
    qint64 accepted = 0, refused = 0, slowestUs = 0;
    for (auto _ : state) {
        // A fixed seed inside the loop replays the same inputs on every iteration, so the index
        // printed on failure identifies a reproducible input.
        QRandomGenerator rng(20261214);
        for (int i = 0; i < inputs; ++i) {
            const int seed = int(rng.bounded(2));
            QByteArray input;
            // Half the inputs damage the zip bytes themselves; the other half damage one part's
            // content and repack it as a valid stored zip, so the damage reaches the XML parsing.
            if (rng.bounded(2) == 0) {
                input = mutate(seeds[seed], rng); // the zip itself
            } else {
                QList<std::pair<QByteArray, QByteArray>> parts = seedParts[seed];
                auto& part = parts[qsizetype(rng.bounded(quint32(parts.size())))];
                part.second = mutate(part.second, rng);
                input = storedZip(parts);
            }
            QElapsedTimer timer;
            timer.start();
            try {
                const QList<WorkbookSheet> sheets = WorkbookReader::read(input, limits);
                benchmark::DoNotOptimize(sheets.size());
                ++accepted;
            } catch (const AppException&) {
                ++refused;
            } catch (const std::exception& e) {
                std::fprintf(stderr, "input %d: unexpected exception %s\n", i, e.what());
                // Aborting ends the whole run, so the offending input's message is the last thing
                // written.
                std::abort();
            }
            // Timing covers both accepted and refused inputs.
            slowestUs = std::max<qint64>(slowestUs, timer.nsecsElapsed() / 1000);
        }
    }
    state.counters["inputs"] = double(inputs);
    state.counters["accepted"] = double(accepted);
    state.counters["refused"] = double(refused);
    state.counters["slowest_ms"] = double(slowestUs) / 1000.0;
}
BENCHMARK(BM_FuzzWorkbookReader)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);

void BM_ReadWorkbook10k(benchmark::State& state)
{
    const QByteArray workbook = itemsWorkbook(10000);
    // Read with the reader's default limits.
    for (auto _ : state) benchmark::DoNotOptimize(WorkbookReader::read(workbook).size());
    state.counters["file_kib"] = double(workbook.size()) / 1024.0;
}
BENCHMARK(BM_ReadWorkbook10k)->Unit(benchmark::kMillisecond);

void BM_ImportItems10k(benchmark::State& state)
{
    const QByteArray workbook = itemsWorkbook(10000);
    int run = 0;
    qint64 slowestMs = 0;
    for (auto _ : state) {
        // Making and opening the store happen with timing paused, and a new file name per
        // iteration means each import lands in an empty store.
        state.PauseTiming();
        DatabaseHelper store(folder().filePath(QStringLiteral("import-%1.db").arg(run++)));
        store.setActiveBusinessId(QStringLiteral("biz-bench"));
        store.database();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        // Timed: reading, building the rows and labels, and the import; limit_ms is only reported,
        // and nothing here compares slowest_ms against it.
        const auto plan = DataImportController::itemsOf(WorkbookReader::read(workbook), QStringLiteral("biz-bench"),
                                                        DataImportController::newUuid);
        store.importItems(plan.rows, plan.labels);
        slowestMs = std::max<qint64>(slowestMs, timer.elapsed());
        benchmark::DoNotOptimize(plan.rows.size());
    }
    // A fixed count, not taken from the plan.
    state.counters["rows"] = 10000;
    state.counters["slowest_ms"] = double(slowestMs);
    state.counters["limit_ms"] = 1000;
}
BENCHMARK(BM_ImportItems10k)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
