#include "widgets/data_grid.h"

#include "storage/dates.h"
#include "storage/db.h"
#include "storage/money.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFuture>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPainter>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <numeric>
#include <optional>
#include <vector>

namespace ts {

namespace {

bool isNumberType(QMetaType t)
{
    switch (t.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:  // so that they order as SQLite's 0 and 1 do
        return true;
    default:
        return t == QMetaType::fromType<Money>();
    }
}

double numberOf(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().toDouble();
    return v.toDouble();
}

// Whether a column holds numbers: its type from the query where the engine
// tells it, else the values themselves. PostgreSQL hands numeric columns over
// as exact text, so there the field type is what makes them numbers.
bool isNumberColumn(QMetaType fieldType, const QList<QVariantList>& rows, int column)
{
    if (isNumberType(fieldType))
        return true;
    bool any = false;
    for (const QVariantList& r : rows) {
        const QVariant& v = r.at(column);
        if (v.isNull())
            continue;
        if (!isNumberType(v.metaType()))
            return false;
        any = true;
    }
    return any;
}

// Which columns of rows read from a statement hold numbers.
std::vector<bool> numberColumns(const Rows& rows)
{
    std::vector<bool> numbers;
    for (int c = 0; c < rows.fields().size(); ++c)
        numbers.push_back(isNumberColumn(QMetaType(), rows.data(), c));
    return numbers;
}

// The positions in `fields` of the fields named (without regard to case),
// in the order named; a name not among them is left out.
QList<int> fieldsNamed(const QStringList& fields, const QStringList& names)
{
    QList<int> found;
    for (const QString& name : names)
        for (int i = 0; i < fields.size(); ++i)
            if (fields.at(i).compare(name, Qt::CaseInsensitive) == 0) {
                found << i;
                break;
            }
    return found;
}

class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace

// A statement split into what it selects and the order it asks for, so that
// the grid can count it, sum it and page through it in that order or in
// another one.
struct PagedQuery {
    QString body;        // without its trailing order by
    QStringList order;   // its own order terms, usable outside the statement
    Binds binds;

    static PagedQuery of(const Query& q)
    {
        PagedQuery p;
        p.binds = q.binds;
        p.body = whole(q.sql);
        static const QRegularExpression orderBy(QStringLiteral("\\sorder\\s+by\\s"),
                                                QRegularExpression::CaseInsensitiveOption);
        qsizetype at = -1;
        qsizetype after = -1;
        for (auto it = orderBy.globalMatch(p.body); it.hasNext();) {
            const auto m = it.next();
            at = m.capturedStart();
            after = m.capturedEnd();
        }
        if (at < 0)
            return p;
        const QString tail = p.body.mid(after);
        // Only an order by of the statement itself: not one inside a
        // sub-select, nor one followed by a limit.
        if (tail.contains(QLatin1Char(')')) || tail.contains(QRegularExpression(
                QStringLiteral("\\b(limit|offset)\\b"), QRegularExpression::CaseInsensitiveOption)))
            return p;
        p.body = p.body.left(at);
        for (QString term : tail.split(QLatin1Char(','))) {
            term = term.trimmed();
            // "k.id" names the same column as "id" once the statement is a sub-select.
            static const QRegularExpression qualifier(QStringLiteral("^[^\\s.\"]+\\."));
            term.remove(qualifier);
            if (!term.isEmpty())
                p.order << term;
        }
        return p;
    }

    // The statement without a closing semicolon, fit to be a sub-select.
    static QString whole(const QString& sql)
    {
        QString body = sql.trimmed();
        while (body.endsWith(QLatin1Char(';')))
            body = body.chopped(1).trimmed();
        return body;
    }

    QString from() const { return QStringLiteral(" from (") + body + QStringLiteral(") t"); }
};

QString quotedName(const QString& field)
{
    QString n = field;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// Rows in load order plus the order they are shown in. Rows given to the
// grid are all here and a sort only permutes the second, so "no sort" is
// the load order again. A statement given to the grid keeps only the pages
// read last; a sort runs it again in the new order.
class DataGridModel : public QAbstractTableModel {
public:
    explicit DataGridModel(QObject* parent)
        : QAbstractTableModel(parent)
        , watcher_(new QFutureWatcher<Rows>(this))
    {
        // Rows are other rows after a reset (a load, a sort).
        connect(this, &QAbstractItemModel::modelAboutToBeReset, this, [this] { colours_.clear(); });
        // Told in this thread when the side connection has answered; a
        // watcher given the next statement's count no longer hears the last.
        connect(watcher_, &QFutureWatcherBase::finished, this, [this] {
            if (counting_ && pending_.isFinished())
                takeCount(true);
        });
    }

    static constexpr int kPageRows = 200;
    static constexpr int kPagesKept = 8;

    void setData(const QStringList& fields, const QList<QMetaType>& types, QList<QVariantList> rows)
    {
        beginResetModel();
        clearStatement();
        fields_ = fields;
        numbers_.clear();
        for (int c = 0; c < fields.size(); ++c)
            numbers_.push_back(isNumberColumn(c < types.size() ? types.at(c) : QMetaType(), rows, c));
        rows_ = std::move(rows);
        order_.resize(rows_.size());
        std::iota(order_.begin(), order_.end(), 0);
        endResetModel();
    }

    // Reads the first page in the order that orderFor gives for the
    // statement's fields; whether a column holds numbers comes from that
    // page. Only a sort chosen earlier needs the fields before the first
    // page: then they are asked for on their own.
    // The footer's sums (`sumsOf` names their fields once the fields are
    // known) come with the count: added up from the first page when that
    // page is the whole answer. Otherwise one aggregate statement reads the
    // count and the sums on the side connection while the first page is
    // shown; until it answers, the model holds the first page's rows.
    void setStatement(Db& db, const Query& q, bool orderNeedsFields,
                      const std::function<QString(const QStringList&)>& orderFor,
                      const std::function<QList<int>(const QStringList&)>& sumsOf)
    {
        beginResetModel();
        clearStatement();
        rows_.clear();
        order_.clear();
        try {
            statement_ = PagedQuery::of(q);
            fields_.clear();
            if (orderNeedsFields)
                fields_ = db.select(QStringLiteral("select t.*") + statement_.from() + QStringLiteral(" limit 0"),
                                    statement_.binds)
                              .fields();
            db_ = &db;
            orderSql_ = orderFor(fields_);
            Rows first;
            try {
                first = db.select(pageQuery(0));
            } catch (const DbError&) {
                // An order by a column the statement does not select cannot
                // be said outside it: the statement keeps its own order then,
                // which both engines hand on through a plain sub-select.
                if (statement_.order.isEmpty())
                    throw;
                statement_ = PagedQuery{PagedQuery::whole(q.sql), {}, q.binds};
                orderSql_ = orderFor(fields_);
                first = db.select(pageQuery(0));
            }
            fields_ = first.fields();
            const QList<int> summed = sumsOf ? sumsOf(fields_) : QList<int>();
            if (first.size() < kPageRows) {
                // A first page that is not full is the whole answer: counting
                // or summing would only read the same rows again.
                count_ = first.size();
                for (int f : summed) {
                    Money total;
                    for (const QVariantList& row : first.data())
                        total += Money::fromVariant(row.at(f));
                    loadedSums_[f] = total;
                }
            } else {
                QStringList exprs{QStringLiteral("count(*)")};
                for (int f : summed)
                    exprs << sumExpression(db.engine(), f);
                count_ = first.size();
                countQuery_ = {QStringLiteral("select ") + exprs.join(QLatin1Char(',')) + statement_.from(), statement_.binds};
                countedSums_ = summed;
                counting_ = true;
                // Read here after all (inside a transaction): known at once.
                // Read aside, it is taken in from the event loop even when
                // it is quick, so that callers see one course of events.
                const bool aside = db.readsAside();
                pending_ = db.selectAside(countQuery_);
                if (!aside)
                    takeCount(false);
            }
            numbers_ = numberColumns(first);
            keep(0, first.data());
        } catch (...) {
            clearStatement();
            fields_.clear();
            numbers_.clear();
            endResetModel();
            throw;
        }
        endResetModel();
        if (counting_)
            watcher_->setFuture(pending_);
    }

    // For a list whose caller goes to its last row at once (the order board,
    // the newest order at the bottom), in the statement's own order: the
    // count, the page of the last row, and the footer's sums (fields named
    // in `summed`); the first page is read only when the operator scrolls
    // up to it. Given the key of a record the caller stays on (keyField
    // holding key) in a statement ordered by that field alone, the same
    // count tells the record's row, and its page is read instead. Such a
    // list is read again and again the same way (the board after every
    // order): its statements are kept prepared.
    // Returns the row to go to (-1: none, the list is empty); nothing, and
    // nothing changed, when the statement cannot be read so (a summed field
    // it lacks, an order it keeps inside): the caller loads it the usual way.
    std::optional<int> setStatementAtEnd(Db& db, const Query& q, const QStringList& summed, const QString& keyField,
                                         const QVariant& key)
    {
        const PagedQuery statement = PagedQuery::of(q);
        const QString orderSql = orderClause(statement.order);
        const bool byKey = !keyField.isEmpty() && key.isValid() && !key.isNull() && statement.order.size() == 1
                           && statement.order.first().compare(keyField, Qt::CaseInsensitive) == 0;
        // Sums go with the count where their expression is known without
        // the fields' types: always on SQLite, on PostgreSQL once an earlier
        // load has shown the fields hold numbers.
        const bool sumsWithCount =
            db.engine() != Engine::Postgres
            || std::all_of(summed.cbegin(), summed.cend(), [&](const QString& n) { return numericSeen_.contains(n.toLower()); });
        Binds binds = statement.binds;
        QStringList exprs{QStringLiteral("count(*)")};
        if (byKey) {
            const QString column = QStringLiteral("t.") + quotedName(keyField);
            exprs << QStringLiteral("count(*) filter (where %1=:gridkey)").arg(column)
                  << QStringLiteral("count(*) filter (where %1<:gridkey)").arg(column);
            binds.insert(QStringLiteral("gridkey"), key);
        }
        if (sumsWithCount)
            for (const QString& name : summed)
                exprs << sumExpression(db.engine(), name, true);
        Rows last;
        int page = 0;
        int goTo = -1;
        int count = 0;
        bool found = false;
        std::vector<bool> numbers;
        std::map<int, Money> sums;
        try {
            const Rows counted = db.selectKept({QStringLiteral("select ") + exprs.join(QLatin1Char(',')) + statement.from(), binds});
            count = counted.isEmpty() ? 0 : counted.value(0, 0).toInt();
            found = byKey && !counted.isEmpty() && counted.value(0, 1).toInt() > 0;
            goTo = found ? counted.value(0, 2).toInt() : count - 1;
            page = goTo > 0 ? goTo / kPageRows : 0;
            last = db.selectKept(pageQuery(statement, orderSql, page));
            // Rows deleted between the two statements: the page is not where
            // the count said.
            if (page > 0 && last.isEmpty())
                return std::nullopt;
            numbers = numberColumns(last);
            const QList<int> fields = fieldsNamed(last.fields(), summed);
            if (fields.size() < summed.size())
                return std::nullopt;
            QStringList sumExprs;
            for (int f : fields)
                sumExprs << sumExpression(db.engine(), last.fields().at(f), numbers.at(f));
            const int firstSum = byKey ? 3 : 1;
            const Rows r = sumsWithCount || fields.isEmpty()
                               ? counted
                               : db.selectKept({QStringLiteral("select ") + sumExprs.join(QLatin1Char(',')) + statement.from(),
                                                statement.binds});
            for (int i = 0; i < fields.size(); ++i)
                sums[fields.at(i)] =
                    sumOf(db.engine(), r.isEmpty() ? QVariant() : r.value(0, i + (sumsWithCount ? firstSum : 0)));
            // The last page is as long as the count says unless rows came or
            // went in between; the page read is what is shown.
            if (!found)
                goTo = page * kPageRows + int(last.size()) - 1;
            for (int c = 0; c < int(numbers.size()); ++c) {
                const QString name = last.fields().at(c).toLower();
                if (numbers.at(c))
                    numericSeen_.insert(name);
                else if (std::any_of(last.data().cbegin(), last.data().cend(),
                                     [c](const QVariantList& row) { return !row.at(c).isNull(); }))
                    numericSeen_.remove(name);
            }
        } catch (const DbError&) {
            return std::nullopt;
        }
        beginResetModel();
        clearStatement();
        rows_.clear();
        order_.clear();
        statement_ = statement;
        db_ = &db;
        orderSql_ = orderSql;
        fields_ = last.fields();
        // A list that ends on the page read ends there, whatever the count
        // said a moment before.
        count_ = found && int(last.size()) == kPageRows ? std::max(count, (page + 1) * kPageRows)
                                                         : page * kPageRows + int(last.size());
        loadedSums_ = std::move(sums);
        numbers_ = std::move(numbers);
        keptReads_ = true;
        keep(page, last.data());
        endResetModel();
        return goTo;
    }

    // Whether the rows held are all the statement has; false while its count
    // is on its way.
    bool isCounted() const { return !counting_; }
    bool sumOnItsWay(int field) const { return counting_ && countedSums_.contains(field); }

    // Waits for a count on its way and takes it in: for a caller that needs
    // the whole number now (the last row, a row far down).
    void waitForCount()
    {
        if (!counting_)
            return;
        pending_.waitForFinished();
        takeCount(true);
    }

    // Told when a count that was on its way has been taken in.
    std::function<void()> counted;

    bool isStatement() const { return db_ != nullptr; }
    Db* db() const { return db_; }
    const PagedQuery& statement() const { return statement_; }

    // The order terms of a sort on `field` (empty: the statement's own).
    QStringList orderTerms(int field, DataGrid::SortState state) const
    {
        QStringList terms;
        if (state != DataGrid::SortState::None && field >= 0) {
            // Empty values first, as in the rows kept here; equal keys keep
            // the statement's order in both directions.
            terms << quotedName(fields_.at(field))
                         + (state == DataGrid::SortState::Ascending ? QStringLiteral(" asc nulls first")
                                                                    : QStringLiteral(" desc nulls last"));
        }
        terms << statement_.order;
        return terms;
    }

    void sort(int field, DataGrid::SortState state)
    {
        beginResetModel();
        if (isStatement()) {
            orderSql_ = orderClause(orderTerms(field, state));
            pages_.clear();
            used_.clear();
            endResetModel();
            return;
        }
        std::iota(order_.begin(), order_.end(), 0);
        if (state != DataGrid::SortState::None && field >= 0) {
            const bool number = numbers_.at(field);
            // Keys are read once; the order board can hold thousands of rows.
            std::vector<double> nums;
            QStringList texts;
            std::vector<bool> nulls(rows_.size());
            for (qsizetype i = 0; i < rows_.size(); ++i) {
                const QVariant& v = rows_.at(i).at(field);
                nulls[i] = v.isNull();
                if (number)
                    nums.push_back(nulls[i] ? 0.0 : numberOf(v));
                else
                    texts << displayText(field, v);
            }
            // Empty values first, as the database sorts them; equal keys keep
            // their load order in both directions.
            auto less = [&](int a, int b) {
                if (nulls[a] != nulls[b])
                    return bool(nulls[a]);
                if (nulls[a])
                    return false;
                return number ? nums[a] < nums[b] : texts.at(a) < texts.at(b);
            };
            if (state == DataGrid::SortState::Ascending)
                std::stable_sort(order_.begin(), order_.end(), less);
            else
                std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) { return less(b, a); });
        }
        endResetModel();
    }

    const QString& orderSql() const { return orderSql_; }

    // Whether the rows are in the order of one field alone, going up.
    bool orderedBy(int field) const
    {
        return orderSql_.trimmed().compare(QStringLiteral("order by ") + fields_.at(field), Qt::CaseInsensitive) == 0;
    }

    // A read of the statement's rows: by statements kept prepared for a
    // list read again and again the same way.
    Rows readRows(const Query& q) const { return keptReads_ ? db_->selectKept(q) : db_->select(q); }

    // The row of the first record whose field holds key, from the pages at
    // hand, while the rows are in that field's order: -1 when those pages do
    // not tell (not there, or first on its page, where the page before may
    // hold the key too). The board finds the line it was on this way after
    // every order, in the page it has just read.
    int heldRow(int field, const QVariant& key) const
    {
        if (!orderedBy(field))
            return -1;
        for (const auto& [page, rows] : pages_)
            for (int i = 0; i < int(rows.size()); ++i)
                if (rows.at(i).at(field) == key)
                    return i > 0 || page == 0 ? page * kPageRows + i : -1;
        return -1;
    }

    // Reads the page that holds `row`, known to be the record whose `field`
    // holds `key` while the rows are ordered by that field, from either
    // side of the key: an index finds those rows, where an offset would
    // step over every row before them. A record near the edge of its page
    // shows rows of the neighbouring page on the same screen: that page is
    // read along with it.
    void readPageAround(int row, int field, const QVariant& key)
    {
        constexpr int kScreenRows = 60;
        const int page = row / kPageRows;
        if (!orderedBy(field) || pages_.count(page))
            return;
        const int before = row % kPageRows;
        const bool previous = page > 0 && before < kScreenRows;
        // While the list is still counted its rows beyond the first page are
        // not known yet: the next page is asked for, and kept if it is there.
        const bool next = kPageRows - before < kScreenRows && (counting_ || (page + 1) * kPageRows < count_);
        const QString column = QStringLiteral("t.") + quotedName(fields_.at(field));
        Binds binds = statement_.binds;
        binds.insert(QStringLiteral("gridkey"), key);
        auto read = [&](const char* op, const char* direction, int limit) {
            return readRows({QStringLiteral("select t.*") + statement_.from() + QStringLiteral(" where ") + column
                                 + QLatin1String(op) + QStringLiteral(":gridkey order by ") + column
                                 + QLatin1String(direction) + QStringLiteral(" limit %1").arg(limit),
                             binds})
                .data();
        };
        // Going back from the key, nearest first.
        const QList<QVariantList> earlier = before > 0 || previous ? read("<", " desc", before + (previous ? kPageRows : 0))
                                                                    : QList<QVariantList>();
        const QList<QVariantList> later = read(">=", "", kPageRows - before + (next ? kPageRows : 0));
        QList<QVariantList> rows;
        for (qsizetype i = std::min<qsizetype>(before, earlier.size()) - 1; i >= 0; --i)
            rows << earlier.at(i);
        rows << later.mid(0, kPageRows - before);
        keep(page, std::move(rows));
        if (previous && !pages_.count(page - 1) && earlier.size() == before + kPageRows) {
            QList<QVariantList> back;
            for (qsizetype i = earlier.size() - 1; i >= before; --i)
                back << earlier.at(i);
            keep(page - 1, std::move(back));
        }
        if (next && !pages_.count(page + 1) && later.size() > kPageRows - before)
            keep(page + 1, later.mid(kPageRows - before));
        // The rows just read are there whatever the count says: the caller
        // goes to the record without waiting for the count.
        if (counting_) {
            const int held = page * kPageRows + int(std::min<qsizetype>(later.size(), kPageRows - before)) + before;
            const int heldNext = pages_.count(page + 1) ? (page + 1) * kPageRows + int(pages_.at(page + 1).size()) : 0;
            holdRows(std::max(held, heldNext));
        }
    }

    // While the count is on its way: rows known to be there are listed now.
    void holdRows(int rows)
    {
        if (!counting_ || rows <= count_)
            return;
        beginInsertRows({}, count_, rows - 1);
        count_ = rows;
        endInsertRows();
    }

    static QString orderClause(const QStringList& terms)
    {
        return terms.isEmpty() ? QString() : QStringLiteral(" order by ") + terms.join(QLatin1Char(','));
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        if (parent.isValid())
            return 0;
        return isStatement() ? count_ : int(order_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(columns_.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const int field = columns_.at(index.column());
        switch (role) {
        case Qt::DisplayRole:
            return displayText(field, value(index.row(), field));
        case Qt::ToolTipRole: {
            // A long text is cut short in its cell; the tip shows all of it.
            const QString text = displayText(field, value(index.row(), field));
            return text.size() > 8 ? QVariant(text) : QVariant();
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(alignment(field));
        case Qt::BackgroundRole: {
            if (!rowColor)
                return {};
            // Once a row for each load, not for every cell of it painted.
            auto it = colours_.constFind(index.row());
            if (it == colours_.cend())
                it = colours_.insert(index.row(), rowColor(index.row()));
            return it->isValid() ? QVariant(*it) : QVariant();
        }
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < titles_.size())
            return titles_.at(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    QVariant value(int row, int field) const
    {
        if (!isStatement())
            return rows_.at(order_.at(row)).at(field);
        const QList<QVariantList>& page = pageOf(row);
        const int at = row % kPageRows;
        return at < page.size() ? page.at(at).at(field) : QVariant();
    }
    QVariantList rowAt(int row) const
    {
        if (!isStatement())
            return rows_.at(order_.at(row));
        const QList<QVariantList>& page = pageOf(row);
        const int at = row % kPageRows;
        return at < page.size() ? page.at(at) : QVariantList();
    }
    // The rows as shown, as far as they are at hand without reading more.
    QList<QVariantList> sample(int rows) const
    {
        QList<QVariantList> out;
        if (!isStatement()) {
            for (int r = 0; r < std::min(rows, int(order_.size())); ++r)
                out << rows_.at(order_.at(r));
        } else if (count_ > 0) {
            // The first page, or the page a list opened at its end read.
            out = (pages_.empty() || pages_.count(0) ? pageOf(0) : pages_.begin()->second).mid(0, rows);
        }
        return out;
    }
    int sourceRow(int row) const { return isStatement() ? row : order_.at(row); }
    int shownRow(int sourceRow) const
    {
        if (isStatement())
            return sourceRow;
        const auto it = std::find(order_.begin(), order_.end(), sourceRow);
        return it == order_.end() ? -1 : int(it - order_.begin());
    }
    const QStringList& fields() const { return fields_; }
    int fieldOfColumn(int column) const { return columns_.at(column); }
    int columnOfField(int field) const
    {
        const auto it = std::find(columns_.begin(), columns_.end(), field);
        return it == columns_.end() ? -1 : int(it - columns_.begin());
    }
    Qt::Alignment alignment(int field) const
    {
        return Qt::AlignVCenter | (numbers_.at(field) ? Qt::AlignRight : Qt::AlignLeft);
    }

    Money sum(int field) const
    {
        Money total;
        for (const QVariantList& r : rows_)
            total += Money::fromVariant(r.at(field));
        return total;
    }

    // The sums of several fields of the statement: those read with the
    // count, the others by one aggregate.
    QList<Money> sums(const QList<int>& fields) const
    {
        QList<Money> out;
        QList<int> unread;
        for (int f : fields)
            if (!loadedSums_.count(f))
                unread << f;
        std::map<int, Money> read;
        if (!unread.isEmpty()) {
            QStringList exprs;
            for (int f : unread)
                exprs << sumExpression(db_->engine(), f);
            const Rows r = db_->select(QStringLiteral("select ") + exprs.join(QLatin1Char(',')) + statement_.from(),
                                       statement_.binds);
            for (int i = 0; i < unread.size(); ++i)
                read[unread.at(i)] = sumOf(db_->engine(), r.isEmpty() ? QVariant() : r.value(0, i));
        }
        for (int f : fields)
            out << (loadedSums_.count(f) ? loadedSums_.at(f) : read.at(f));
        return out;
    }

    // SQLite adds money as doubles, so there the sum is taken in whole
    // ten-thousandths; PostgreSQL's numeric is exact as it is.
    QString sumExpression(Engine engine, int field) const { return sumExpression(engine, fields_.at(field), false); }
    // A column known to hold numbers is summed as it is on PostgreSQL; any
    // other may be text that holds figures (or nothing), and goes through
    // text to numeric, which costs several times as much.
    static QString sumExpression(Engine engine, const QString& field, bool numeric)
    {
        const QString c = QStringLiteral("t.") + quotedName(field);
        if (engine != Engine::Postgres)
            return QStringLiteral("sum(cast(round(%1*10000) as integer))").arg(c);
        return numeric ? QStringLiteral("sum(%1)").arg(c)
                       : QStringLiteral("sum(cast(nullif(trim(cast(%1 as text)),'') as numeric))").arg(c);
    }
    static Money sumOf(Engine engine, const QVariant& v)
    {
        return engine == Engine::Postgres ? Money::fromVariant(v) : Money::fromUnits(v.toLongLong());
    }

    QString displayText(int field, const QVariant& v) const
    {
        if (v.isNull())
            return {};
        const int type = v.metaType().id();
        if (type == QMetaType::QDateTime || type == QMetaType::QDate)
            return dateText(v);
        if (v.metaType() == QMetaType::fromType<Money>())
            return v.value<Money>().toDisplayString();
        // Amounts keep four decimals at most; a double would show 0.30000000000000004.
        if (type == QMetaType::Double || type == QMetaType::Float) {
            const double d = v.toDouble();
            return std::fabs(d) < 9e13 ? Money::fromVariant(v).toDisplayString() : QString::number(d, 'g', 15);
        }
        if (numbers_.at(field) && type == QMetaType::QString) {
            Money m;
            if (Money::parse(v.toString(), &m))
                return m.toDisplayString();
        }
        return v.toString();
    }

    void setPresentation(std::vector<int> columnFields, QStringList titles)
    {
        beginResetModel();
        columns_ = std::move(columnFields);
        titles_ = std::move(titles);
        endResetModel();
    }

    void setTitle(int column, const QString& title)
    {
        if (column < 0 || column >= titles_.size())
            return;
        titles_[column] = title;
        emit headerDataChanged(Qt::Horizontal, column, column);
    }

    // The background of a row as shown; asked once a row for each load.
    void setRowColor(std::function<QColor(int)> color)
    {
        rowColor = std::move(color);
        colours_.clear();
    }

private:
    // The count and the sums from their statement; when the side connection
    // could not read them, this connection reads them, and when that fails
    // too the list keeps the rows it holds, without sums.
    void takeCount(bool announce)
    {
        counting_ = false;
        Rows r;
        bool read = false;
        try {
            r = pending_.result();
            read = true;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "count on the side connection: %s\n", e.what());
        }
        if (!read) {
            try {
                r = db_->select(countQuery_);
                read = true;
            } catch (const std::exception& e) {
                std::fprintf(stderr, "count: %s\n", e.what());
            }
        }
        if (read && !r.isEmpty()) {
            // Rows deleted since the first page was read still stand in it.
            const int count = std::max(count_, r.value(0, 0).toInt());
            if (count > count_) {
                if (announce)
                    beginInsertRows({}, count_, count - 1);
                count_ = count;
                if (announce)
                    endInsertRows();
            }
            for (int i = 0; i < countedSums_.size(); ++i)
                loadedSums_[countedSums_.at(i)] = sumOf(db_->engine(), r.value(0, i + 1));
        }
        pending_ = {};
        if (announce && counted)
            counted();
    }

    void clearStatement()
    {
        if (counting_)
            pending_.cancel();
        pending_ = {};
        counting_ = false;
        countQuery_ = {};
        countedSums_.clear();
        keptReads_ = false;
        db_ = nullptr;
        statement_ = {};
        orderSql_.clear();
        pages_.clear();
        used_.clear();
        loadedSums_.clear();
        count_ = 0;
    }

    // A page's statement is the same text for every page, its offset a
    // value: a list read with kept statements keeps one for all its pages.
    Query pageQuery(int page) const { return pageQuery(statement_, orderSql_, page); }
    static Query pageQuery(const PagedQuery& statement, const QString& orderSql, int page)
    {
        Binds binds = statement.binds;
        binds.insert(QStringLiteral("gridoffset"), qint64(page) * kPageRows);
        return {QStringLiteral("select t.*") + statement.from() + orderSql
                    + QStringLiteral(" limit %1 offset :gridoffset").arg(kPageRows),
                binds};
    }

    const QList<QVariantList>& pageOf(int row) const
    {
        const int page = row / kPageRows;
        const auto it = pages_.find(page);
        if (it != pages_.end()) {
            used_.erase(std::find(used_.begin(), used_.end(), page));
            used_.push_back(page);
            return it->second;
        }
        return keep(page, readRows(pageQuery(page)).data());
    }

    const QList<QVariantList>& keep(int page, QList<QVariantList> rows) const
    {
        while (int(used_.size()) >= kPagesKept) {
            pages_.erase(used_.front());
            used_.erase(used_.begin());
        }
        used_.push_back(page);
        return pages_[page] = std::move(rows);
    }

    QStringList fields_;
    std::vector<bool> numbers_;
    QList<QVariantList> rows_;
    std::vector<int> order_;
    std::vector<int> columns_;
    QStringList titles_;

    Db* db_ = nullptr;
    PagedQuery statement_;
    QString orderSql_;
    int count_ = 0;  // while counting_: the rows of the first page
    bool counting_ = false;
    QFuture<Rows> pending_;  // the count and sums on their way
    Query countQuery_;
    QList<int> countedSums_;  // the fields the count's statement sums
    QFutureWatcher<Rows>* watcher_;  // tells when pending_ is answered
    std::map<int, Money> loadedSums_;  // by field, read with the count
    std::function<QColor(int)> rowColor;
    mutable QHash<int, QColor> colours_;  // rowColor's answers since the last reset
    bool keptReads_ = false;  // pages read by statements kept prepared
    // Fields a list opened at its end has shown to hold numbers (lower case).
    QSet<QString> numericSeen_;
    mutable std::map<int, QList<QVariantList>> pages_;
    mutable std::vector<int> used_;  // pages, least recently read first
};

// Paints a cell of the grid: its background or the selection, its text in
// its alignment, cut short with an ellipsis when it does not fit, and the
// focus frame. The item view's own delegate lays every cell out through the
// style in full (icon, check box, decoration, a text layout of its own) and
// that was half of painting a list; the grid's cells have none of those.
class DataGridCells : public QStyledItemDelegate {
public:
    // width: the width of a text in a font, which the grid has mostly
    // measured already when it sized its columns.
    DataGridCells(std::function<int(const QFont&, const QString&)> width, QObject* parent)
        : QStyledItemDelegate(parent)
        , width_(std::move(width))
    {
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QWidget* widget = option.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (option.state & QStyle::State_Active) ? QPalette::Normal
                                                                                   : QPalette::Inactive;
        const bool selected = option.state & QStyle::State_Selected;
        p->save();
        if (selected) {
            p->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
        } else {
            const QVariant background = index.data(Qt::BackgroundRole);
            if (background.isValid())
                p->fillRect(option.rect, qvariant_cast<QBrush>(background));
        }
        const QString text = index.data(Qt::DisplayRole).toString();
        if (!text.isEmpty()) {
            const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
            const QRect r = option.rect.adjusted(margin, 0, -margin, 0);
            const int align = index.data(Qt::TextAlignmentRole).toInt();
            p->setFont(option.font);
            p->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
            const QString shown = width_(option.font, text) <= r.width()
                                      ? text
                                      : QFontMetrics(option.font).elidedText(text, option.textElideMode, r.width());
            p->drawText(r, align | Qt::TextSingleLine, shown);
        }
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(option);
            focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
            focus.backgroundColor = option.palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, p, widget);
        }
        p->restore();
    }

private:
    std::function<int(const QFont&, const QString&)> width_;
};

// The sums row under the grid. It is painted in step with the grid's column
// sections so that each figure stays under its column while the operator
// resizes or scrolls.
class DataGridFooter : public QWidget {
public:
    DataGridFooter(QTableView* view, QWidget* parent)
        : QWidget(parent)
        , view_(view)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    void setCells(QMap<int, QString> texts, QMap<int, Qt::Alignment> alignments)
    {
        texts_ = std::move(texts);
        alignments_ = std::move(alignments);
        update();
    }

    QSize sizeHint() const override { return {0, fontMetrics().height() + 8}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().button());
        const QHeaderView* header = view_->horizontalHeader();
        const QWidget* viewport = view_->viewport();
        const int origin = viewport->mapTo(parentWidget(), QPoint()).x() - x();
        p.setClipRect(QRect(origin, 0, viewport->width(), height()));
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width(), 0);
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c))
                continue;
            const QRect cell(origin + header->sectionViewportPosition(c), 0, header->sectionSize(c), height());
            p.setPen(palette().color(QPalette::Mid));
            p.drawLine(cell.topRight(), cell.bottomRight());
            const auto text = texts_.find(c);
            if (text == texts_.end())
                continue;
            p.setPen(palette().color(QPalette::ButtonText));
            p.drawText(cell.adjusted(4, 0, -4, 0), int(alignments_.value(c)), *text);
        }
    }

private:
    QTableView* view_;
    QMap<int, QString> texts_;
    QMap<int, Qt::Alignment> alignments_;
};

DataGrid::DataGrid(QWidget* parent)
    : QWidget(parent)
    , view_(new QTableView(this))
    , model_(new DataGridModel(this))
    , footer_(new DataGridFooter(view_, this))
{
    view_->setObjectName(QStringLiteral("grid"));
    view_->setModel(model_);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setAlternatingRowColors(true);
    view_->setItemDelegate(new DataGridCells(
        [this](const QFont& font, const QString& text) {
            return font == measuredFont_ ? textWidth(QFontMetrics(font), text) : QFontMetrics(font).horizontalAdvance(text);
        },
        view_));
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
    view_->horizontalHeader()->setSectionsClickable(true);
    view_->horizontalHeader()->setHighlightSections(false);
    footer_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view_);
    layout->addWidget(footer_);

    QHeaderView* header = view_->horizontalHeader();
    connect(header, &QHeaderView::sectionClicked, this, &DataGrid::onSectionClicked);
    connect(header, &QHeaderView::sectionResized, footer_, qOverload<>(&QWidget::update));
    // A width the operator drags stays for this field across loads.
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (measuring_ || column < 0 || column >= model_->columnCount() || size <= 0)
            return;
        const QString k = key(model_->fields().at(model_->fieldOfColumn(column)));
        widths_[k] = size;
        draggedWidths_.insert(k);
    });
    connect(header, &QHeaderView::sectionMoved, footer_, qOverload<>(&QWidget::update));
    connect(header, &QHeaderView::geometriesChanged, footer_, qOverload<>(&QWidget::update));
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, footer_, qOverload<>(&QWidget::update));
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { emit currentRowChanged(current.isValid() ? current.row() : -1); });
    connect(view_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { emit rowDoubleClicked(index.row()); });
    model_->counted = [this] {
        updateFooter();
        emit counted();
    };
}

DataGrid::~DataGrid() = default;

void DataGrid::setColumns(const QStringList& fields)
{
    columns_ = fields;
    applyColumns();
}

void DataGrid::setTitle(const QString& field, const QString& title)
{
    titles_[key(field)] = title;
    const int f = fieldIndex(field);
    model_->setTitle(f < 0 ? -1 : model_->columnOfField(f), title);
}

void DataGrid::setColumnHidden(const QString& field, bool hidden)
{
    hidden_[key(field)] = hidden;
    // Only this column changes: the others keep their place and width.
    const int f = fieldIndex(field);
    const int column = f < 0 ? -1 : model_->columnOfField(f);
    if (column < 0)
        return;
    const bool chosen = columns_.isEmpty()
                        || std::any_of(columns_.cbegin(), columns_.cend(), [&](const QString& c) { return key(c) == key(field); });
    view_->setColumnHidden(column, hidden || !chosen);
    footer_->update();
}

void DataGrid::setFooterSum(const QString& field)
{
    footerCells_[key(field)] = FooterCell{true, {}};
    updateFooter();
}

void DataGrid::setFooterText(const QString& field, const QString& text)
{
    footerCells_[key(field)] = FooterCell{false, text};
    updateFooter();
}

void DataGrid::clearFooter()
{
    footerCells_.clear();
    updateFooter();
}

void DataGrid::setSortable(bool on)
{
    sortable_ = on;
    if (!on && sortState_ != SortState::None) {
        sortField_.clear();
        sortState_ = SortState::None;
        model_->sort(-1, SortState::None);
    }
    showSortMarker();
}

void DataGrid::setSortKey(const QString& field, const QString& keyField)
{
    sortKeys_[key(field)] = keyField;
}

void DataGrid::setRowColor(std::function<QColor(int row)> color)
{
    model_->setRowColor(std::move(color));
    view_->viewport()->update();
}

void DataGrid::load(QSqlQuery& query)
{
    const QScopedValueRollback<bool> measuring(measuring_, true);
    const QSqlRecord record = query.record();
    QStringList fields;
    QList<QMetaType> types;
    for (int i = 0; i < record.count(); ++i) {
        fields << record.fieldName(i);
        types << record.field(i).metaType();
    }
    QList<QVariantList> rows;
    while (query.next()) {
        QVariantList r;
        r.reserve(fields.size());
        for (int i = 0; i < fields.size(); ++i)
            r << query.value(i);
        rows << std::move(r);
    }
    sumCache_.clear();
    model_->setData(fields, types, std::move(rows));
    open_ = true;
    applyColumns();
    emit counted();
}

void DataGrid::load(Db& db, const Query& query)
{
    const QScopedValueRollback<bool> measuring(measuring_, true);
    BusyCursor busy;
    sumCache_.clear();
    model_->setStatement(db, query, !sortField_.isEmpty(), [this](const QStringList& fields) { return orderFor(fields); },
                         [this](const QStringList& fields) { return fieldsNamed(fields, summedFields()); });
    open_ = true;
    applyColumns();
    if (model_->isCounted())
        emit counted();
}

void DataGrid::loadAtEnd(Db& db, const Query& query, const QString& keyField, const QVariant& key)
{
    {
        const QScopedValueRollback<bool> measuring(measuring_, true);
        BusyCursor busy;
        // A sort chosen earlier needs the fields before any row is read, and
        // inside a transaction a refused statement would end it on
        // PostgreSQL: those lists load from the top.
        const std::optional<int> row = sortField_.isEmpty() && !db.inTransaction()
                                           ? model_->setStatementAtEnd(db, query, summedFields(), keyField, key)
                                           : std::nullopt;
        if (row) {
            const QScopedValueRollback<int> start(startRow_, *row);
            sumCache_.clear();
            open_ = true;
            applyColumns();
            emit counted();
        }
        if (row && (*row < 0 || keyField.isEmpty() || value(*row, keyField) == key))
            return;
        if (!row)
            load(db, query);
    }
    // The record the caller stays on, where the count could not tell its row.
    const int kept = keyField.isEmpty() || !key.isValid() || key.isNull() ? -1 : findRow(keyField, key);
    if (kept >= 0)
        setCurrentRow(kept);
    else if (!isEmpty())
        setCurrentRow(rowCount() - 1);
}

QString DataGrid::orderFor(const QStringList& fields) const
{
    // A sort chosen on an earlier load applies from the first page on.
    int f = -1;
    for (int i = 0; i < fields.size() && !sortField_.isEmpty(); ++i)
        if (key(fields.at(i)) == key(sortField_))
            f = i;
    if (f < 0)
        return DataGridModel::orderClause(model_->statement().order);
    int keyField = f;
    const QString sortKey = sortKeys_.value(key(fields.at(f)));
    for (int i = 0; i < fields.size() && !sortKey.isEmpty(); ++i)
        if (key(fields.at(i)) == key(sortKey))
            keyField = i;
    return DataGridModel::orderClause(model_->orderTerms(keyField, sortState_));
}

QStringList DataGrid::summedFields() const
{
    QStringList names;
    for (auto it = footerCells_.cbegin(); it != footerCells_.cend(); ++it)
        if (it->sum)
            names << it.key();
    return names;
}

void DataGrid::load(const Rows& rows)
{
    const QScopedValueRollback<bool> measuring(measuring_, true);
    sumCache_.clear();
    model_->setData(rows.fields(), {}, rows.data());
    open_ = true;
    applyColumns();
    emit counted();
}

void DataGrid::setRows(const QStringList& fields, const QList<QVariantList>& rows)
{
    const QScopedValueRollback<bool> measuring(measuring_, true);
    sumCache_.clear();
    model_->setData(fields, {}, rows);
    open_ = true;
    applyColumns();
    emit counted();
}

void DataGrid::closeData()
{
    const QScopedValueRollback<bool> measuring(measuring_, true);
    sumCache_.clear();
    model_->setData({}, {}, {});
    open_ = false;
    applyColumns();
}

QStringList DataGrid::fields() const
{
    return model_->fields();
}

int DataGrid::rowCount() const
{
    model_->waitForCount();
    return model_->rowCount();
}

bool DataGrid::isCounted() const
{
    return model_->isCounted();
}

bool DataGrid::isEmpty() const
{
    // A list still being counted has a full first page.
    return model_->rowCount() == 0;
}

bool DataGrid::hasRow(int row) const
{
    if (row < 0)
        return false;
    if (row < model_->rowCount())
        return true;
    model_->waitForCount();
    return row < model_->rowCount();
}

int DataGrid::fieldIndex(const QString& field) const
{
    const QStringList& fields = model_->fields();
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant DataGrid::value(int row, const QString& field) const
{
    const int f = fieldIndex(field);
    if (f < 0 || !hasRow(row))
        return {};
    return model_->value(row, f);
}

QString DataGrid::text(int row, const QString& field) const
{
    const int f = fieldIndex(field);
    if (f < 0 || !hasRow(row))
        return {};
    return model_->displayText(f, model_->value(row, f));
}

QVariantMap DataGrid::rowValues(int row) const
{
    QVariantMap values;
    if (!hasRow(row))
        return values;
    const QStringList& fields = model_->fields();
    const QVariantList r = model_->rowAt(row);
    for (int f = 0; f < fields.size() && f < r.size(); ++f)
        values.insert(fields.at(f), r.at(f));
    return values;
}

int DataGrid::findRow(const QString& field, const QVariant& value) const
{
    const int f = fieldIndex(field);
    if (f < 0 || isEmpty())
        return -1;
    if (!model_->isStatement()) {
        for (int r = 0; r < rowCount(); ++r)
            if (model_->value(r, f) == value)
                return r;
        return -1;
    }
    Db& db = *model_->db();
    const PagedQuery& q = model_->statement();
    Binds binds = q.binds;
    binds.insert(QStringLiteral("gridkey"), value);
    const QString column = QStringLiteral("t.") + quotedName(model_->fields().at(f));
    const QString order = model_->orderSql();
    // In the list's own order by its key, the rows before a record are the
    // ones with a smaller key: an index answers that without sorting.
    if (model_->orderedBy(f)) {
        if (const int held = model_->heldRow(f, value); held >= 0)
            return held;
        // One statement: whether the record is there, and the rows before it.
        const Rows r = model_->readRows({QStringLiteral("select count(*) filter (where %1=:gridkey), count(*)").arg(column)
                                             + q.from() + QStringLiteral(" where ") + column
                                             + QStringLiteral("<=:gridkey"),
                                         binds});
        if (r.isEmpty() || r.value(0, 0).toInt() == 0)
            return -1;
        const int row = r.value(0, 1).toInt() - r.value(0, 0).toInt();
        // The caller goes to the record next: its page is read from the key.
        model_->readPageAround(row, f, value);
        return row;
    }
    const QVariant rn = db.scalar(QStringLiteral("select min(rn) from (select row_number() over (%1) as rn, %2 as k")
                                          .arg(order.trimmed(), column)
                                      + q.from() + QStringLiteral(") x where k=:gridkey"),
                                  binds);
    return rn.isNull() ? -1 : rn.toInt() - 1;
}

Rows DataGrid::allRows() const
{
    if (model_->isStatement())
        return model_->db()->select(QStringLiteral("select t.*") + model_->statement().from() + model_->orderSql(),
                                    model_->statement().binds);
    QList<QVariantList> rows;
    rows.reserve(rowCount());
    for (int r = 0; r < rowCount(); ++r)
        rows << model_->rowAt(r);
    return Rows(model_->fields(), std::move(rows));
}

int DataGrid::currentRow() const
{
    const QModelIndex current = view_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void DataGrid::setCurrentRow(int row)
{
    if (!hasRow(row)) {
        view_->setCurrentIndex({});
        return;
    }
    int column = 0;
    while (column < model_->columnCount() - 1 && view_->isColumnHidden(column))
        ++column;
    view_->setCurrentIndex(model_->index(row, column));
}

QVariantMap DataGrid::currentValues() const
{
    return rowValues(currentRow());
}

QString DataGrid::title(const QString& field) const
{
    const int f = fieldIndex(field);
    return titles_.value(key(field), f >= 0 ? model_->fields().at(f) : field);
}

bool DataGrid::isColumnShown(const QString& field) const
{
    const int f = fieldIndex(field);
    const int column = f < 0 ? -1 : model_->columnOfField(f);
    return column >= 0 && !view_->isColumnHidden(column);
}

QString DataGrid::footerText(const QString& field) const
{
    // The sums of a long list come with its count.
    model_->waitForCount();
    return footerShown_.value(key(field));
}

DataGrid::SortState DataGrid::sortState(const QString& field) const
{
    return key(field) == key(sortField_) ? sortState_ : SortState::None;
}

void DataGrid::applyColumns()
{
    // Sections the model resets are no widths the operator chose.
    const QScopedValueRollback<bool> measuring(measuring_, true);
    const int current = currentRow();
    const QStringList& fields = model_->fields();
    std::vector<int> order;
    std::vector<bool> chosen(fields.size(), columns_.isEmpty());
    for (const QString& c : std::as_const(columns_)) {
        const int f = fieldIndex(c);
        if (f >= 0 && !chosen[f]) {
            order.push_back(f);
            chosen[f] = true;
        }
    }
    // Fields nobody asked to see still travel with the row, out of sight.
    for (int f = 0; f < fields.size(); ++f)
        if (columns_.isEmpty() || !chosen[f])
            order.push_back(f);
    QStringList titles;
    for (int f : order)
        titles << titles_.value(key(fields.at(f)), fields.at(f));

    if (!sortField_.isEmpty() && fieldIndex(sortField_) < 0) {
        sortField_.clear();
        sortState_ = SortState::None;
    }
    model_->setPresentation(order, titles);
    // A statement was read in the chosen order already.
    if (!sortField_.isEmpty() && !model_->isStatement())
        sortBy(fieldIndex(sortField_), sortState_);

    for (int c = 0; c < int(order.size()); ++c) {
        const int f = order.at(c);
        view_->setColumnHidden(c, !chosen[f] || hidden_.value(key(fields.at(f))));
    }
    measureColumns();
    showSortMarker();
    updateFooter();
    // A fresh load starts on its first row, as a reopened data set does; a
    // list opened at its end on its last.
    const int start = isEmpty() ? -1 : startRow_ >= 0 && startRow_ < model_->rowCount() ? startRow_ : 0;
    setCurrentRow(current >= 0 && current < model_->rowCount() ? current : start);
}

int DataGrid::textWidth(const QFontMetrics& fm, const QString& text)
{
    if (text.isEmpty())
        return 0;
    const auto known = textWidths_.constFind(text);
    if (known != textWidths_.cend())
        return *known;
    // Bounded: a day of searches through every customer would fill it.
    if (textWidths_.size() >= 20000)
        textWidths_.clear();
    const int w = fm.horizontalAdvance(text);
    textWidths_.insert(text, w);
    return w;
}

void DataGrid::measureColumns()
{
    // Widths come from the titles and the first rows of every load, up to a
    // cap: a list that starts the day empty widens as its rows arrive, and
    // never narrows again, so columns do not jump from one load to the next.
    // A width the operator dragged is his and stays. Long texts are cut short
    // at the cap and shown whole in their tooltips.
    const QFontMetrics fm = view_->fontMetrics();
    if (view_->font() != measuredFont_) {
        textWidths_.clear();
        measuredFont_ = view_->font();
    }
    const QFontMetrics titleFm = view_->horizontalHeader()->fontMetrics();
    const int cap = fm.horizontalAdvance(QLatin1Char('M')) * 24;
    const QList<QVariantList> sample = model_->sample(40);
    QHeaderView* header = view_->horizontalHeader();
    const QScopedValueRollback<bool> measuring(measuring_, true);
    for (int c = 0; c < model_->columnCount(); ++c) {
        const int f = model_->fieldOfColumn(c);
        const QString k = key(model_->fields().at(f));
        if (!draggedWidths_.contains(k)) {
            int w = titleFm.horizontalAdvance(model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) + 24;
            for (const QVariantList& r : sample)
                w = std::max(w, std::min(cap, textWidth(fm, model_->displayText(f, r.at(f))) + 12));
            widths_[k] = std::max(widths_.value(k, 0), w);
        }
        const int width = widths_.value(k);
        if (header->sectionSize(c) != width)
            header->resizeSection(c, width);
    }
}

void DataGrid::updateFooter()
{
    footerShown_.clear();
    if (model_->isStatement()) {
        // One aggregate statement for every sum not read yet.
        // While a long list is counted its sums are on their way with the
        // count: their cells stay empty until it comes.
        QList<int> missing;
        for (auto it = footerCells_.cbegin(); it != footerCells_.cend(); ++it) {
            const int f = fieldIndex(it.key());
            if (it->sum && f >= 0 && !sumCache_.contains(it.key()) && !model_->sumOnItsWay(f))
                missing << f;
        }
        const QList<Money> sums = model_->sums(missing);
        for (int i = 0; i < missing.size(); ++i)
            sumCache_.insert(key(model_->fields().at(missing.at(i))), sums.at(i));
    }
    QMap<int, QString> texts;
    QMap<int, Qt::Alignment> alignments;
    for (auto it = footerCells_.cbegin(); it != footerCells_.cend(); ++it) {
        const int f = fieldIndex(it.key());
        QString text = it->text;
        if (it->sum && f < 0)
            text.clear();
        else if (it->sum && model_->isStatement() && !sumCache_.contains(it.key()))
            text.clear();
        else if (it->sum)
            text = (model_->isStatement() ? sumCache_.value(it.key()) : model_->sum(f)).toDisplayString();
        footerShown_.insert(it.key(), text);
        const int column = f < 0 ? -1 : model_->columnOfField(f);
        if (column < 0)
            continue;
        texts.insert(column, text);
        alignments.insert(column, Qt::AlignVCenter | (it->sum ? Qt::AlignRight : Qt::AlignLeft));
    }
    footer_->setCells(texts, alignments);
    footer_->setVisible(!footerCells_.isEmpty());
}

void DataGrid::onSectionClicked(int column)
{
    if (column >= 0 && column < model_->columnCount())
        clickTitle(model_->fields().at(model_->fieldOfColumn(column)));
    // The header turns its own marker on a click; ours is the one that counts.
    showSortMarker();
}

void DataGrid::clickTitle(const QString& field)
{
    const int f = fieldIndex(field);
    if (!sortable_ || !open_ || f < 0 || field.contains(QLatin1Char(';')))
        return;
    SortState next = SortState::Ascending;
    if (key(field) == key(sortField_)) {
        if (sortState_ == SortState::Ascending)
            next = SortState::Descending;
        else if (sortState_ == SortState::Descending)
            next = SortState::None;
    }
    BusyCursor busy;
    sortField_ = next == SortState::None ? QString() : model_->fields().at(f);
    sortState_ = next;
    sortBy(f, next);
    showSortMarker();
}

void DataGrid::sortBy(int field, SortState state)
{
    if (field < 0)
        return;
    int keyField = fieldIndex(sortKeys_.value(key(model_->fields().at(field))));
    if (keyField < 0)
        keyField = field;
    // The operator stays on the same record, wherever the sort moves it.
    const int current = currentRow();
    if (model_->isStatement()) {
        // Read from the engine, the record is found again by its number.
        const QString idField = QStringLiteral("id");
        const QVariant id = current >= 0 && fieldIndex(idField) >= 0 ? value(current, idField) : QVariant();
        model_->sort(keyField, state);
        setCurrentRow(id.isNull() ? (rowCount() > 0 ? 0 : -1) : std::max(0, findRow(idField, id)));
        return;
    }
    const int source = current >= 0 ? model_->sourceRow(current) : -1;
    model_->sort(keyField, state);
    if (source >= 0)
        setCurrentRow(model_->shownRow(source));
}

void DataGrid::showSortMarker()
{
    QHeaderView* header = view_->horizontalHeader();
    const int f = sortField_.isEmpty() ? -1 : fieldIndex(sortField_);
    const int column = f < 0 ? -1 : model_->columnOfField(f);
    header->setSortIndicatorShown(sortable_);
    if (column < 0 || sortState_ == SortState::None)
        header->setSortIndicator(-1, Qt::AscendingOrder);
    else
        header->setSortIndicator(column, sortState_ == SortState::Ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

} // namespace ts
