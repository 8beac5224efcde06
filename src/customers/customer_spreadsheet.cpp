/*
 * Reads customer spreadsheets and writes customer sheets and the import template. readWorksheet
 * looks at the file's first two bytes: a zip goes to the .xlsx reader, which pulls the shared
 * strings, the date styles and the first sheet's XML out of the archive, and anything else goes to
 * FreeXL; both readers fill the same SheetRows grid. readImport checks row 1 against
 * templateHeader and turns the rows below into CustomerRow values through cellAt and dateCell.
 * writeImport then inserts the whole plan in one transaction, so all reading and progress
 * callbacks finish before anything is written. Limits on rows, columns and part size stop a
 * damaged file from making the reader allocate without bound.
 */
#include "customers/customer_spreadsheet.h"

#include "customers/customer_accounts.h"
#include "customers/customer_list.h"
#include "printing/text_sheet.h"
#include "storage/dates.h"
#include "storage/typed_input.h"
#include "storage/db.h"
#include "storage/money.h"

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include <freexl.h>
#include <zip.h>

#include <cmath>
#include <memory>

namespace ts {

namespace {

// ---- .xlsx: a zip of XML parts ----

// What the spreadsheet programs themselves allow; a sheet that claims more
// rows or columns, or a part larger than any customer list needs, is a
// damaged file and must not make the import reserve memory for it.
constexpr int kMostRows = 1'048'576;
constexpr int kMostColumns = 16'384;
// zipEntry checks this cap against the size the archive states, before it reserves any memory.
constexpr zip_uint64_t kLargestPart = 256u * 1024 * 1024;

// Reads one named part into *out. Returns false when the part is missing, has no known size, is
// larger than kLargestPart or cannot be opened, or when fewer bytes come back than the stated
// size; *out may already be resized on such a false return.
bool zipEntry(zip_t* archive, const QString& name, QByteArray* out)
{
    const QByteArray n = name.toUtf8();
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(archive, n.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size > kLargestPart)
        return false;
    zip_file_t* f = zip_fopen(archive, n.constData(), 0);
    if (!f)
        return false;
    out->resize(qsizetype(st.size));
    const zip_int64_t got = zip_fread(f, out->data(), st.size);
    zip_fclose(f);
    return got == zip_int64_t(st.size);
}

// The part of the first worksheet, found through the workbook's relations.
QString firstSheetPart(zip_t* archive)
{
    QByteArray workbook, rels;
    if (!zipEntry(archive, QStringLiteral("xl/workbook.xml"), &workbook))
        return {};
    QString relId;
    QXmlStreamReader wb(workbook);
    // Stops at the first sheet element that has an id attribute. Attribute names are compared by
    // local name, so the namespaced r:id matches.
    while (!wb.atEnd() && relId.isEmpty()) {
        if (wb.readNext() == QXmlStreamReader::StartElement && wb.name() == QLatin1String("sheet")) {
            for (const QXmlStreamAttribute& a : wb.attributes())
                if (a.name() == QLatin1String("id"))
                    relId = a.value().toString();
        }
    }
    // With no relation id, or no relations part, the reader falls back to the usual path of the
    // first sheet.
    if (relId.isEmpty() || !zipEntry(archive, QStringLiteral("xl/_rels/workbook.xml.rels"), &rels))
        return QStringLiteral("xl/worksheets/sheet1.xml");
    QXmlStreamReader rr(rels);
    while (!rr.atEnd()) {
        if (rr.readNext() == QXmlStreamReader::StartElement && rr.name() == QLatin1String("Relationship")
            && rr.attributes().value(QLatin1String("Id")) == relId) {
            const QString target = rr.attributes().value(QLatin1String("Target")).toString();
            // An absolute target drops its leading slash to become a zip name, and a relative one
            // is taken from xl/: worksheets/sheet2.xml becomes xl/worksheets/sheet2.xml.
            return target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
        }
    }
    return QStringLiteral("xl/worksheets/sheet1.xml");
}

// Returns the shared strings in file order, so a cell of type s whose value is 3 reads out[3]. An
// item's text joins all of its t runs, which covers rich text split into several runs. A missing
// part gives an empty list, and every s cell then reads as empty.
QStringList sharedStrings(zip_t* archive)
{
    QByteArray data;
    QStringList out;
    if (!zipEntry(archive, QStringLiteral("xl/sharedStrings.xml"), &data))
        return out;
    QXmlStreamReader x(data);
    QString current;
    bool inItem = false;
    while (!x.atEnd()) {
        const auto token = x.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (x.name() == QLatin1String("si")) {
                inItem = true;
                current.clear();
            } else if (inItem && x.name() == QLatin1String("t")) {
                current += x.readElementText();
            } else if (x.name() == QLatin1String("rPh")) {
                x.skipCurrentElement();  // phonetic hints are no part of the text
            }
        } else if (token == QXmlStreamReader::EndElement && x.name() == QLatin1String("si")) {
            out << current;
            inItem = false;
        }
    }
    return out;
}

// A number format shows a date when it is one of the built-in date formats
// or its code has a day, month or year part outside quotes and brackets
// ("[Red]" and "[$-804]" are no date parts).
bool dateFormat(int id, const QString& code)
{
    // Built-in format ids in these ranges show dates even though the file carries no format code
    // for them.
    if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return true;
    bool quoted = false;
    int bracket = 0;
    // Walks the code once. A quote mark toggles quoting, brackets nest, and the first d, m or y in
    // either case outside both counts as a date part. So yyyy-mm-dd is a date and 0.00 is not, and
    // an unmatched ] is ignored instead of driving the depth below zero.
    for (QChar c : code) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('['))
            ++bracket;
        else if (!quoted && c == QLatin1Char(']'))
            bracket = std::max(0, bracket - 1);
        else if (!quoted && bracket == 0 && QStringLiteral("dmyDMY").contains(c))
            return true;
    }
    return false;
}

// For every cell style (the "s" of a cell), whether it shows a date: a
// birthday typed as a date is a day count in the file and must read as the
// date, in the program's date form.
QList<bool> dateStyles(zip_t* archive)
{
    // Entry i answers for the i-th xf inside cellXfs, which is what a cell's s attribute counts.
    // Custom codes come from the numFmt entries read before cellXfs; an id without a code looks up
    // an empty code, so only the built-in ranges can make it a date.
    QByteArray data;
    QList<bool> out;
    if (!zipEntry(archive, QStringLiteral("xl/styles.xml"), &data))
        return out;
    QHash<int, QString> codes;
    QXmlStreamReader x(data);
    // The flag keeps xf elements found outside cellXfs, such as those in cellStyleXfs, out of the
    // list, which would otherwise shift every index.
    bool inCellXfs = false;
    while (!x.atEnd()) {
        const auto token = x.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (x.name() == QLatin1String("numFmt")) {
                codes.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(),
                             x.attributes().value(QLatin1String("formatCode")).toString());
            } else if (x.name() == QLatin1String("cellXfs")) {
                inCellXfs = true;
            } else if (inCellXfs && x.name() == QLatin1String("xf")) {
                const int id = x.attributes().value(QLatin1String("numFmtId")).toInt();
                out << dateFormat(id, codes.value(id));
            }
        } else if (token == QXmlStreamReader::EndElement && x.name() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        }
    }
    return out;
}

// "AB12" → column 27 (0-based 27), ignoring the row digits; -1 for a
// reference that names no column a sheet can have.
int columnOf(QStringView ref)
{
    // Letters are read as base 26 with A as 1. C5 gives 3 and returns 2; XFD gives 16384 and
    // returns 16383; XFE goes past kMostColumns on its last letter and returns -1. A reference
    // that starts with a digit leaves col at 0 and also returns -1.
    int col = 0;
    for (QChar c : ref) {
        const char16_t u = c.toUpper().unicode();
        if (u < 'A' || u > 'Z')
            break;
        col = col * 26 + (u - 'A' + 1);
        if (col > kMostColumns)
            return -1;
    }
    return col - 1;
}

// Fills *rows with one list per sheet row index. Gaps before a row are padded with empty lists,
// and gaps before a cell with nulls.
bool readXlsx(const QString& path, SheetRows* rows, QString* error)
{
    int err = 0;
    // zip_discard closes the archive on every return path and writes nothing back.
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err),
                                                           &zip_discard);
    if (!archive) {
        *error = QStringLiteral("不是有效的excel文件");
        return false;
    }
    // Strings and styles are read before the sheet because cells refer to them by index.
    const QStringList strings = sharedStrings(archive.get());
    const QList<bool> dates = dateStyles(archive.get());
    QByteArray sheet;
    if (!zipEntry(archive.get(), firstSheetPart(archive.get()), &sheet)) {
        *error = QStringLiteral("文件中没有工作表");
        return false;
    }
    QXmlStreamReader x(sheet);
    int rowIndex = -1;
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (x.name() == QLatin1String("row")) {
            bool ok = false;
            const int r = x.attributes().value(QLatin1String("r")).toInt(&ok);
            // A row with r="5" goes to index 4; a row without r follows the previous one, so a
            // first row without r lands at index 0.
            rowIndex = ok ? r - 1 : rowIndex + 1;
            // A row with r="0" gives -1 and fails here, just like a row past the limit. The whole
            // read stops, and no rows are skipped.
            if (rowIndex < 0 || rowIndex >= kMostRows) {
                *error = QStringLiteral("工作表的行号超出范围");
                return false;
            }
            while (rows->size() <= rowIndex)
                rows->append(QVariantList());
        } else if (x.name() == QLatin1String("c") && rowIndex >= 0) {
            const auto attrs = x.attributes();
            const QString type = attrs.value(QLatin1String("t")).toString();
            const int style = attrs.value(QLatin1String("s")).toInt();
            // A cell without an r reference goes just after the last cell already in the row.
            int col = attrs.hasAttribute(QLatin1String("r")) ? columnOf(attrs.value(QLatin1String("r")))
                                                              : int((*rows)[rowIndex].size());
            QString raw;
            bool any = false;
            // Collects the text of v, and of t inside an inline string, up to the cell's end tag.
            // A cell with neither, such as an empty styled cell, leaves any false and is skipped.
            while (!(x.isEndElement() && x.name() == QLatin1String("c")) && !x.atEnd()) {
                x.readNext();
                if (x.isStartElement() && (x.name() == QLatin1String("v") || x.name() == QLatin1String("t"))) {
                    raw += x.readElementText();
                    any = true;
                }
            }
            if (!any || col < 0 || col >= kMostColumns)
                continue;
            QVariant value;
            if (type == QLatin1String("s")) {
                const int i = raw.toInt();
                // A shared string index that is out of range, or missing, gives an empty text.
                value = i >= 0 && i < strings.size() ? strings.at(i) : QString();
            } else if (type == QLatin1String("str") || type == QLatin1String("inlineStr") || type == QLatin1String("e")) {
                value = raw;
            } else if (type == QLatin1String("b")) {
                value = raw == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            } else {
                bool ok = false;
                const double d = raw.toDouble(&ok);
                value = ok ? QVariant(d) : QVariant(raw);
                // Only a number in a date style and inside this serial range becomes a QDate,
                // counting whole days only, because the fraction is cut off. dates.value gives
                // false for a style past the list, for example when styles.xml is missing.
                if (ok && dates.value(style) && d >= 1 && d < 2958466)
                    value = QDate(1899, 12, 30).addDays(qint64(d));
            }
            QVariantList& r = (*rows)[rowIndex];
            while (r.size() <= col)
                r.append(QVariant());
            // A later cell at the same position overwrites the earlier one.
            r[col] = value;
        }
    }
    // A malformed sheet fails the read, although the rows parsed so far stay in *rows.
    if (x.hasError()) {
        *error = x.errorString();
        return false;
    }
    return true;
}

// ---- .xls through FreeXL ----

bool readXls(const QString& path, SheetRows* rows, QString* error)
{
    // FreeXL returns dates and times as text, which dateCell later parses like typed text.
    // Integers are turned into doubles, so both readers hand numbers over in the same form.
    const void* handle = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &handle) != FREEXL_OK) {
        // The handle is closed even on a failed open, if FreeXL set one.
        if (handle)
            freexl_close(handle);
        *error = QStringLiteral("不是有效的excel文件");
        return false;
    }
    unsigned int rowCount = 0;
    unsigned short colCount = 0;
    // Only the first worksheet is read. Dimensions beyond the same limits as for .xlsx are refused
    // before any row is built.
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK
        || freexl_worksheet_dimensions(handle, &rowCount, &colCount) != FREEXL_OK || rowCount > unsigned(kMostRows)
        || colCount > kMostColumns) {
        freexl_close(handle);
        *error = QStringLiteral("文件中没有工作表");
        return false;
    }
    for (unsigned int r = 0; r < rowCount; ++r) {
        QVariantList row;
        for (unsigned short c = 0; c < colCount; ++c) {
            FreeXL_CellValue cell;
            QVariant v;
            // A cell FreeXL cannot read, or one of a type not listed below, stays null, so every
            // row has exactly colCount entries.
            if (freexl_get_cell_value(handle, r, c, &cell) == FREEXL_OK) {
                switch (cell.type) {
                case FREEXL_CELL_INT:
                    v = double(cell.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    v = cell.value.double_value;
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    v = QString::fromUtf8(cell.value.text_value);
                    break;
                default:
                    break;
                }
            }
            row.append(v);
        }
        rows->append(row);
    }
    freexl_close(handle);
    return true;
}

// A cell as the spreadsheet would show it in a plain column: whole numbers
// without a decimal point, so a telephone typed as a number stays digits.
QString cellText(const QVariant& v)
{
    // A QDate is written through dbDate. A double that is whole and below 1e15 in size is printed
    // without a decimal point, so 1088886666.0 gives 1088886666, while 3.25 stays 3.25, with up to
    // 15 significant digits. Anything else becomes trimmed text.
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return dbDate(v.toDate());
    if (v.metaType().id() == QMetaType::Double) {
        const double d = v.toDouble();
        if (std::fabs(d) < 1e15 && d == std::floor(d))
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    return v.toString().trimmed();
}

// Dates are numbers of days since 1899-12-30 in the sheet when typed as
// dates, text otherwise; anything else is no date.
QVariant dateCell(const QVariant& v)
{
    // A date has three sources: a QDate from a date-styled .xlsx cell, a bare double taken as a
    // serial and cut to whole days, or text parsed by typed::date. A serial out of range, or text
    // that does not parse, gives null.
    if (v.isNull())
        return {};
    QDate d;
    if (v.metaType().id() == QMetaType::QDate) {
        d = v.toDate();
    } else if (v.metaType().id() == QMetaType::Double) {
        const double serial = v.toDouble();
        if (serial >= 1 && serial < 2958466)
            d = QDate(1899, 12, 30).addDays(qint64(serial));
    } else {
        // Typed into the sheet as text: read as any date typed into a form.
        d = typed::date(v.toString(), QStringLiteral("日期")).value().value_or(QDate());
    }
    return d.isValid() ? QVariant(dbDate(d)) : QVariant();
}

QString cellAt(const QVariantList& row, int column)
{
    // A column past the end of a short row reads as an empty text.
    return column < row.size() ? cellText(row.at(column)) : QString();
}

// The sheet name used both for the export and for the template.
const QString kSheet = QStringLiteral("客户资料");

} // namespace

bool readWorksheet(const QString& path, SheetRows* rows, QString* error)
{
    // Clearing first means a failed read never leaves cells from an earlier file in *rows.
    rows->clear();
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("无法打开文件：") + path;
        return false;
    }
    // The contents decide, not the name: a zip is .xlsx, anything else is
    // tried as the older binary format.
    const bool zipped = probe.read(2) == QByteArrayLiteral("PK");
    // The probe is closed before the chosen reader opens the file again by its path.
    probe.close();
    return zipped ? readXlsx(path, rows, error) : readXls(path, rows, error);
}

QStringList CustomerSpreadsheet::templateHeader()
{
    // The first 13 fields of the customer list, in order. readImport maps columns 0 to 12 by
    // position, so the order of CustomerList::fields decides which cell fills which field.
    return CustomerList::fields().mid(0, 13);
}

Outcome CustomerSpreadsheet::exportRows(const QString& path, const QStringList& fields, const QList<QVariantList>& rows,
                                        const Progress& progress)
{
    return printing::writeTextSheet(path, kSheet, fields, rows, progress);
}

Outcome CustomerSpreadsheet::writeTemplate(const QString& path)
{
    // One value for each of the 13 template columns; the example leaves 0-based columns 6 and 11
    // empty.
    const QVariantList example{
        QStringLiteral("张三"), QStringLiteral("01088886666"), QStringLiteral("海淀区"), QStringLiteral("中关村"),
        QStringLiteral("中关村大街1号3单元501"), QStringLiteral("澄源科技"), QString(), QStringLiteral("家庭"),
        QStringLiteral("5月1日"), QStringLiteral("A001"), QStringLiteral("2026-12-01"), QString(),
        QStringLiteral("下午送")};
    return printing::writeTextSheet(path, kSheet, templateHeader(), {example});
}

CustomerSpreadsheet::ImportPlan CustomerSpreadsheet::readImport(const QString& path, const Progress& progress)
{
    ImportPlan plan;
    SheetRows rows;
    QString error;
    if (!readWorksheet(path, &rows, &error)) {
        plan.outcome = Outcome::refused(QStringLiteral("无法读取该文件：") + QFileInfo(path).fileName()
                                        + QStringLiteral("（") + error + QStringLiteral("），没有导入任何数据"));
        return plan;
    }

    const QStringList header = templateHeader();
    const QVariantList first = rows.value(0);
    // Every title except the one at 0-based index 11 must match exactly, compared as trimmed cell
    // text. An empty sheet gives an empty first row and fails here.
    for (int c = 0; c < header.size(); ++c) {
        if (c == 11)
            continue;
        if (cellAt(first, c) != header.at(c)) {
            plan.outcome = Outcome::refused(QStringLiteral("该文件第一行的标题和客户模板的第一行不同，没有导入任何数据！！"));
            return plan;
        }
    }

    // For example, addresses in 0-based rows 1, 2 and 3 with none in row 4 give last 4 and total
    // 3. Rows below the first blank address are never read, even if they hold data.
    int last = 1;  // rows 2 .. last, 0-based 1 .. last-1
    while (last < rows.size() && !cellAt(rows.at(last), 4).isEmpty())
        ++last;
    const int total = last - 1;

    plan.customers.reserve(total);
    for (int r = 1; r < last; ++r) {
        const QVariantList& row = rows.at(r);
        CustomerRow c;
        c.name = cellAt(row, 0);
        c.phone = cellAt(row, 1);
        c.district = cellAt(row, 2);
        c.subDistrict = cellAt(row, 3);
        c.address = cellAt(row, 4);
        c.company = cellAt(row, 5);
        c.idNumber = cellAt(row, 6);
        c.type = cellAt(row, 7);
        c.birthday = cellAt(row, 8);
        c.code = cellAt(row, 9);
        // A last-order cell that is no date becomes an empty text, because the null variant
        // converts to an empty string.
        c.lastOrder = dateCell(row.value(10)).toString();
        // Index 11 is skipped, matching the header check, which ignores that column.
        c.note = cellAt(row, 12);
        plan.customers << c;
        // Progress receives r from 1 to total. A false return drops every row read so far, and the
        // refused outcome keeps writeImport from writing.
        if (progress && !progress(r, total)) {
            plan.customers.clear();
            plan.outcome = Outcome::refused(QStringLiteral("导入已取消，没有导入任何数据"));
            return plan;
        }
    }
    return plan;
}

Outcome CustomerSpreadsheet::writeImport(const ImportPlan& plan)
{
    // A refusal from reading is passed on as it is, and nothing is written.
    if (!plan.outcome)
        return plan.outcome;
    const Outcome written = db_.write([&] {
        // The same rule as a customer added by hand: no other station adds
        // a customer while the import runs.
        db_.serialise(customers::kAddressLock);
        // Every row of the plan is inserted inside the same write and under the same lock.
        for (const CustomerRow& c : plan.customers)
            customers::insert(db_, c);
        return Outcome::done();
    });
    // A failed write is returned without the count message.
    if (!written)
        return written;
    return Outcome::done(QStringLiteral("导入完毕，共导入") + QString::number(plan.customers.size())
                         + QStringLiteral("个客户"));
}

Outcome CustomerSpreadsheet::importFile(const QString& path, const Progress& progress, int* imported)
{
    // Set to 0 first, so any refusal reports 0 imported.
    if (imported)
        *imported = 0;
    const ImportPlan plan = readImport(path, progress);
    const Outcome o = writeImport(plan);
    if (o && imported)
        *imported = int(plan.customers.size());
    return o;
}

} // namespace ts
