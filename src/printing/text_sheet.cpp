/*
 * Turns rows of QVariant values into a one-sheet .xlsx through libxlsxwriter, in two forms: every
 * value as the list's display text, or typed cells holding numbers, amounts and dates. Both
 * writers first convert all rows in memory, then open the workbook, write the header in row 0 and
 * each entry one row below it, and close. Progress is reported over both passes against twice the
 * row count, and a refusal at either stage leaves no file. The Workbook wrapper owns the library
 * handle and keeps the UTF-8 copies of the strings handed to it.
 */
#include "printing/text_sheet.h"

#include "storage/dates.h"
#include "storage/money.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

#include <xlsxwriter.h>

namespace ts::printing {

namespace {

// xlsxwriter takes UTF-8 C strings; every text of one write lives until the
// workbook is closed.
class Workbook {
public:
    // path_ is declared before book_, so it is built first and its bytes exist when workbook_new
    // reads them; a null handle means the file could not be created.
    explicit Workbook(const QString& path) : path_(QFile::encodeName(path)), book_(workbook_new(path_.constData())) {}
    ~Workbook()
    {
        // A close() already made leaves book_ null, so the book is never closed twice, and an
        // early return from a writer still gets it closed here.
        if (book_)
            workbook_close(book_);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    bool ok() const { return book_ != nullptr; }
    lxw_worksheet* sheet(const QString& name)
    {
        // The title is what a spreadsheet program shows for the book before
        // it is saved under a name of the operator's own.
        lxw_doc_properties properties{};
        // The same name is used as the document title and the sheet name, each stored through
        // keep().
        properties.title = keep(name);
        workbook_set_properties(book_, &properties);
        return workbook_add_worksheet(book_, keep(name));
    }
    lxw_error close()
    {
        // The file is written here, so the caller needs this code to tell a failed save from a
        // good one.
        const lxw_error e = workbook_close(book_);
        book_ = nullptr;
        return e;
    }
    // A number format of the book, made once per write.
    lxw_format* format(const char* numberFormat)
    {
        // Each call adds a new format to the book; the writers call it once per kind before the
        // rows, so every cell of a kind shares one format.
        lxw_format* f = workbook_add_format(book_);
        format_set_num_format(f, numberFormat);
        return f;
    }
    // Writable, because the document properties take char*; the library
    // copies them.
    char* keep(const QString& text)
    {
        // Each string is appended to texts_, and its bytes are handed out from there, so they
        // outlive the call that made them.
        texts_.append(text.toUtf8());
        return texts_.last().data();
    }

private:
    QByteArray path_;
    lxw_workbook* book_;
    QList<QByteArray> texts_;
};

const QString kExportCancelled = QStringLiteral("导出已取消，没有生成文件");

// Display text of one value: null gives an empty string, a QDate or QDateTime goes through
// dateText, a Money or double goes through Money's display form, and anything else uses
// QVariant::toString.
QString cellText(const QVariant& v)
{
    if (v.isNull())
        return {};
    const int type = v.metaType().id();
    if (type == QMetaType::QDateTime || type == QMetaType::QDate)
        return dateText(v);
    if (v.metaType() == QMetaType::fromType<Money>() || type == QMetaType::Double)
        return Money::fromVariant(v).toDisplayString();
    return v.toString();
}

// One cell as the typed export writes it.
struct Cell {
    // Empty cells are skipped when writing, so the spreadsheet cell stays blank.
    enum Kind { Empty, Text, Number, Amount, Date, DateTime } kind = Empty;
    QString text;
    double number = 0;
    lxw_datetime when{};
};

// Money and double are tested before the switch, so they become Amount cells with the amount
// format rather than plain numbers.
Cell typedCell(const QVariant& v)
{
    Cell c;
    if (v.isNull())
        return c;
    const int type = v.metaType().id();
    if (v.metaType() == QMetaType::fromType<Money>() || type == QMetaType::Double) {
        c.kind = Cell::Amount;
        c.number = Money::fromVariant(v).toDouble();
        return c;
    }
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        c.kind = Cell::Number;
        // All four integer kinds are read through toLongLong and written as a double.
        c.number = double(v.toLongLong());
        return c;
    case QMetaType::Bool:
        c.kind = Cell::Text;
        c.text = v.toBool() ? QStringLiteral("是") : QStringLiteral("否");
        return c;
    default:
        break;
    }
    // Everything left, including QDate and QDateTime values, is first turned into display text; an
    // empty text gives an Empty cell.
    const QString text = cellText(v);
    if (text.isEmpty())
        return c;
    // Dates reach the lists as text in one fixed form; nothing else the
    // lists hold looks like it.
    static const QRegularExpression dateForm(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}( \\d{2}:\\d{2}:\\d{2})?$"));
    if (dateForm.match(text).hasMatch()) {
        const QDateTime at = parseDateText(text);
        if (at.isValid()) {
            // The optional time part decides the kind: a 10-character text is a date only, and the
            // 19-character form also carries a time.
            c.kind = text.size() > 10 ? Cell::DateTime : Cell::Date;
            c.when = {at.date().year(), quint8(at.date().month()), quint8(at.date().day()), quint8(at.time().hour()),
                      quint8(at.time().minute()), double(at.time().second())};
            return c;
        }
    }
    c.kind = Cell::Text;
    c.text = text;
    return c;
}

} // namespace

Outcome writeTypedSheet(const QString& path, const QString& sheetName, const QStringList& header,
                        const QList<QVariantList>& rows, const SheetProgress& progress)
{
    // Conversion counts 1..n and writing counts n+1..2n out of 2n; with 3 rows the callback sees
    // 1, 2, 3 and then 4, 5, 6 of 6.
    const int total = int(rows.size()) * 2;
    QList<QList<Cell>> cells;
    cells.reserve(rows.size());
    for (const QVariantList& r : rows) {
        QList<Cell> row;
        for (const QVariant& v : r)
            row << typedCell(v);
        cells << row;
        // A refusal here comes before the workbook exists, so there is nothing to remove.
        if (progress && !progress(int(cells.size()), total))
            return Outcome::refused(kExportCancelled);
    }

    Workbook book(path);
    if (!book.ok())
        return Outcome::refused(QStringLiteral("无法写入文件：") + path);
    lxw_worksheet* sheet = book.sheet(sheetName);
    // Amounts show at least two and at most four decimals; dates are written as spreadsheet dates
    // with a display format.
    lxw_format* amount = book.format("0.00##");
    lxw_format* date = book.format("yyyy-mm-dd");
    lxw_format* dateTime = book.format("yyyy-mm-dd hh:mm:ss");
    for (int c = 0; c < header.size(); ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), book.keep(header.at(c)), nullptr);
    bool cancelled = false;
    // Row 0 holds the header, so entry r goes to row r + 1; a row shorter than the header leaves
    // its last cells blank.
    for (int r = 0; r < cells.size() && !cancelled; ++r) {
        for (int c = 0; c < cells.at(r).size(); ++c) {
            const Cell& cell = cells.at(r).at(c);
            const lxw_row_t row = lxw_row_t(r + 1);
            const lxw_col_t col = lxw_col_t(c);
            switch (cell.kind) {
            case Cell::Empty:
                break;
            case Cell::Text:
                worksheet_write_string(sheet, row, col, book.keep(cell.text), nullptr);
                break;
            case Cell::Number:
                worksheet_write_number(sheet, row, col, cell.number, nullptr);
                break;
            case Cell::Amount:
                worksheet_write_number(sheet, row, col, cell.number, amount);
                break;
            case Cell::Date:
            case Cell::DateTime: {
                // The value is copied because worksheet_write_datetime takes a non-const pointer
                // and cell is const.
                lxw_datetime when = cell.when;
                worksheet_write_datetime(sheet, row, col, &when, cell.kind == Cell::Date ? date : dateTime);
                break;
            }
            }
        }
        // Checked once per written row, after the whole row is written.
        cancelled = progress && !progress(int(rows.size()) + r + 1, total);
    }
    // The book is closed before the cancellation test so that the library has finished with the
    // file before it is removed; otherwise the destructor would write it afterwards.
    const bool closed = book.close() == LXW_NO_ERROR;
    if (cancelled) {
        QFile::remove(path);
        return Outcome::refused(kExportCancelled);
    }
    if (!closed)
        return Outcome::refused(QStringLiteral("无法写入文件：") + path);
    return Outcome::done();
}

Outcome writeTextSheet(const QString& path, const QString& sheetName, const QStringList& header,
                       const QList<QVariantList>& rows, const SheetProgress& progress)
{
    const int total = int(rows.size()) * 2;
    QList<QStringList> texts;
    texts.reserve(rows.size());
    for (const QVariantList& r : rows) {
        QStringList t;
        for (const QVariant& v : r)
            t << cellText(v);
        texts << t;
        if (progress && !progress(int(texts.size()), total))
            return Outcome::refused(kExportCancelled);
    }

    Workbook book(path);
    if (!book.ok())
        return Outcome::refused(QStringLiteral("无法写入文件：") + path);
    lxw_worksheet* sheet = book.sheet(sheetName);
    for (int c = 0; c < header.size(); ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), book.keep(header.at(c)), nullptr);
    bool cancelled = false;
    for (int r = 0; r < texts.size() && !cancelled; ++r) {
        // Empty texts, null values among them, are not written, so those cells stay blank instead
        // of holding an empty string.
        for (int c = 0; c < texts.at(r).size(); ++c)
            if (!texts.at(r).at(c).isEmpty())
                worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c), book.keep(texts.at(r).at(c)), nullptr);
        cancelled = progress && !progress(int(rows.size()) + r + 1, total);
    }
    const bool closed = book.close() == LXW_NO_ERROR;
    if (cancelled) {
        QFile::remove(path);
        return Outcome::refused(kExportCancelled);
    }
    if (!closed)
        return Outcome::refused(QStringLiteral("无法写入文件：") + path);
    return Outcome::done();
}

} // namespace ts::printing
