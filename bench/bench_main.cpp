// Benchmarks on a generated station, each beside the same work done through
// the engine's own C library. Run with the databases that tongshui-gen wrote:
//   TONGSHUI_BENCH_SQLITE=/tmp/station.db
//   TONGSHUI_BENCH_PG=postgresql://user@host:port/dbname
// Each case reports ours_ms and bare_ms (medians over its iterations, the
// two run alternately) and ratio = ours_ms / bare_ms.
#include "bare_sql.h"

#include "app/login.h"
#include "customers/customer_list.h"
#include "customers/customer_records.h"
#include "customers/customer_search_index.h"
#include "money/handover_slip.h"
#include "money/ledger_query.h"
#include "orders/order_basket.h"
#include "orders/order_board.h"
#include "orders/order_entry.h"
#include "session/clock.h"
#include "session/login_values.h"
#include "stock/stock_movements.h"
#include "storage/dates.h"
#include "storage/db.h"
#include "storage/passwords.h"
#include "storage/time_zone.h"
#include "widgets/data_grid.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <vector>

namespace ts::bench {
namespace {

// Each engine gets one opened database: the target parsed from the environment, the program's Db
// on it, and a second, separate connection through the engine's C library that every bare side
// uses. Because the two are separate sessions, any session setting must be made on both.
struct Station {
    DbTarget target;
    std::unique_ptr<Db> db;
    std::unique_ptr<BareSql> bare;
};

// This function-local static map is filled in main by openStation before registration, and every
// case reads it with at(). registerAll registers cases only for engines that have an entry, so
// at() always finds one.
std::map<Engine, Station>& stations()
{
    static std::map<Engine, Station> s;
    return s;
}

// An unset or empty variable returns false without a message, and that engine's cases are then
// left out. A parse or open failure prints the variable's name with the error and also returns
// false.
bool openStation(Engine engine, const char* variable)
{
    const QString text = qEnvironmentVariable(variable);
    if (text.isEmpty())
        return false;
    QString error;
    const auto target = DbTarget::parse(text, &error);
    // When parsing fails, target is empty, Db::open is never called, and the message printed is
    // the one parse wrote into error.
    auto db = target ? Db::open(*target, &error) : nullptr;
    if (!db) {
        std::fprintf(stderr, "%s: %s\n", variable, error.toUtf8().constData());
        return false;
    }
    // A call for an engine that is already open replaces its station, which destroys the earlier
    // connections.
    stations()[engine] = Station{*target, std::move(db), BareSql::open(*target)};
    return true;
}

// The vector is taken by value, so sorting leaves the caller's samples in order. For an even count
// the upper middle value is returned: {4,1,3,2} sorts to {1,2,3,4}, and index 2 gives 3. An empty
// vector gives 0.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Reads the resident size from the Linux proc file, whose line looks like "VmRSS:   204800 kB".
// Dropping the six-character label, trimming and taking the first word gives 204800 kB, which
// divided by 1024 is 200 MB. Where the file or line is missing the result is 0.
double rssMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// Milliseconds of painting in the cases that show a grid, reported apart
// from the reading.
std::vector<double>& paintTimes()
{
    // paint appends to this, and paired reads it and clears it when its case ends. A case that
    // paints before its timed loop must clear it itself, or those paints count in the median.
    static std::vector<double> t;
    return t;
}

// Runs ours and bare alternately; the benchmark's own time is ours.
void paired(benchmark::State& state, const std::function<void()>& ours, const std::function<void()>& bare)
{
    // Each iteration pushes one sample in milliseconds to each vector, so both medians are taken
    // over the same number of runs.
    std::vector<double> o, b;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        ours();
        // Ours always runs first in an iteration and bare second, so any warm-up or cache left by
        // ours benefits bare, never the reverse.
        const double oursNs = double(t.nsecsElapsed());
        // registerAll sets UseManualTime on paired cases, so this value is the time the benchmark
        // reports; the bare run that follows is kept out of it.
        state.SetIterationTime(oursNs / 1e9);
        t.restart();
        bare();
        b.push_back(double(t.nsecsElapsed()) / 1e6);
        o.push_back(oursNs / 1e6);
    }
    // The medians are taken over the whole case, after the loop. The counters go into the report
    // as written, with no averaging over iterations.
    const double om = median(o), bm = median(b);
    // Only cases whose ours side calls paint have samples here. Without them the case reports no
    // paint_ms and no ratio_unpainted.
    if (!paintTimes().empty()) {
        const double pm = median(paintTimes());
        state.counters["paint_ms"] = pm;
        // Bare SQL paints nothing: the ratio of the reading alone.
        state.counters["ratio_unpainted"] = bm > 0 ? (om - pm) / bm : 0;
    }
    // Cleared in every case, painted or not, so the next case starts with no samples.
    paintTimes().clear();
    state.counters["ours_ms"] = om;
    state.counters["bare_ms"] = bm;
    state.counters["ratio"] = bm > 0 ? om / bm : 0;
}

// The customer list's 23 columns, in the order the grid shows them. The id column comes first and
// is retitled in listGrid.
QStringList listColumns()
{
    return QStringLiteral("id,客户姓名,联系电话,客户地区,小区域,联系地址,客户类型,积分,客户单位,手工编码,最后订水时间,"
                          "预付款剩余,生日,备用1,洗机频率,最后洗机时间,下次洗机时间,身份证号,业务员,提成,订水总数量,"
                          "订水总次数,订水总金额")
        .split(QLatin1Char(','));
}

// The customer list's grid as the list sets it up, on screen.
std::unique_ptr<DataGrid> listGrid()
{
    // The grid is built, shown and laid out once before any timing, so the timed runs cover
    // loading and painting but not widget creation.
    auto grid = std::make_unique<DataGrid>();
    grid->setColumns(listColumns());
    grid->setSortable(true);
    grid->setTitle(QStringLiteral("id"), QStringLiteral("客户编号"));
    grid->resize(900, 480);
    grid->show();
    // Lets the show and the first layout run now, so the first timed paint does not carry them.
    QApplication::processEvents();
    return grid;
}

// What the grid sends for a statement: its count and its first page.
void bareFirstScreen(BareSql& bare, const Query& q)
{
    // The statement is split at its last " order by ": "select a from x where y order by id" gives
    // a body of "select a from x where y" and an order of " order by id". Every statement passed
    // here ends with an order clause.
    const qsizetype at = q.sql.lastIndexOf(QStringLiteral(" order by "));
    const QString body = q.sql.left(at);
    const QString order = q.sql.mid(at);
    // The count runs over the body as a derived table, without the order, which cannot change the
    // count.
    bare.read(QStringLiteral("select count(*) from (") + body + QStringLiteral(") t"), q.binds);
    // The first page is 200 rows at offset 0, the page size BM_BoardRefresh also uses to find the
    // last page.
    bare.read(QStringLiteral("select t.* from (") + body + QStringLiteral(") t") + order + QStringLiteral(" limit 200 offset 0"),
              q.binds);
}

void paint(DataGrid& grid)
{
    // Only the grab is timed here; loading is timed by the caller as part of ours.
    QElapsedTimer t;
    t.start();
    // Painted, as the operator sees it.
    grid.view()->viewport()->grab();
    // Each sample goes to paintTimes, where paired finds it for paint_ms and ratio_unpainted.
    paintTimes().push_back(double(t.nsecsElapsed()) / 1e6);
}

void showFirstScreen(DataGrid& grid, Db& db, const Query& q)
{
    // Loads the query, puts the cursor on the first row, then paints. All three run inside ours,
    // so the paint counts in ours_ms and is also reported apart.
    grid.load(db, q);
    grid.setCurrentRow(0);
    paint(grid);
}

// On a PC of two cores, parallel workers of the server compete with the
// program itself; `serial` turns them off for both sides to show the cost.
void setParallel(Station& s, bool on)
{
    // "reset" returns the session to the server's configured value; "set ... = 0" stops parallel
    // gathers for that session only.
    const QString sql = on ? QStringLiteral("reset max_parallel_workers_per_gather")
                           : QStringLiteral("set max_parallel_workers_per_gather = 0");
    // Set on both connections, since each is its own session and the setting does not cross
    // between them.
    s.db->exec(sql);
    s.bare->run(sql);
}

void BM_OpenCustomerList(benchmark::State& state, Engine engine, bool serial)
{
    // This case is registered with serial only for PostgreSQL, since the setting is a PostgreSQL
    // one.
    Station& s = stations().at(engine);
    if (serial)
        setParallel(s, false);
    auto grid = listGrid();
    // The query is built once before timing, so both sides run exactly the same SQL and binds in
    // every iteration.
    const Query q = CustomerList(*s.db).search(CustomerFilter().onOpening());
    paired(state, [&] { showFirstScreen(*grid, *s.db, q); }, [&] { bareFirstScreen(*s.bare, q); });
    // The grid still holds the last iteration's load, so this reports the number of rows the list
    // found.
    state.counters["rows"] = grid->rowCount();
    state.counters["rss_mb"] = rssMb();
    // Restored after the loop so later cases on the same connections run with parallel workers
    // again.
    if (serial)
        setParallel(s, true);
}

// The old way: every row of the list read, even by bare SQL.
void BM_ReadWholeCustomerListBare(benchmark::State& state, Engine engine)
{
    // This case has no paired run and no manual time: the benchmark times the loop itself. It
    // reads every row of the opening query, with no count and no page.
    Station& s = stations().at(engine);
    const Query q = CustomerList(*s.db).search(CustomerFilter().onOpening());
    for (auto _ : state)
        benchmark::DoNotOptimize(s.bare->read(q.sql, q.binds));
}

// Kinds 0 to 7 each fill one field: two phone lengths, two name lengths, the code, a full address,
// a district and a short address. Kind 7 and any other value fall to the default, and searchLabel
// names the kinds in the same order.
CustomerFilter searchFilter(int kind)
{
    CustomerFilter f;
    switch (kind) {
    case 0: f.phone = QStringLiteral("5678"); break;
    case 1: f.phone = QStringLiteral("62345"); break;
    case 2: f.name = QStringLiteral("王建国"); break;
    case 3: f.name = QStringLiteral("三丰"); break;
    case 4: f.code = QStringLiteral("HD0123"); break;
    case 5: f.address = QStringLiteral("花园路12号"); break;
    case 6: f.region = QStringLiteral("海淀区"); break;
    default: f.address = QStringLiteral("望京"); break;
    }
    return f;
}

const char* searchLabel(int kind)
{
    // Indexed by kind with no check, so kind must be 0 to 7, which is the range registerAll
    // passes.
    static const char* labels[] = {"phone_4_digits", "phone_5_digits", "name_3_chars", "name_2_chars",
                                   "code", "address", "district", "address_2_chars"};
    return labels[kind];
}

// The same search as a plain like on every row, which the index replaces.
Query plainScan(const CustomerFilter& f)
{
    // "where 1=1" comes before these conditions, so each one can begin with " and " whatever is
    // filled.
    QString where;
    Binds b;
    auto like = [&](const QString& column, const QString& typed) {
        if (typed.isEmpty())
            return;
        where += QStringLiteral(" and ") + column + QStringLiteral(" like :p") + QString::number(b.size())
                 + QLatin1String(kLikeEscape);
        b.insert(QStringLiteral("p") + QString::number(b.size()), containsPattern(typed));
    };
    like(QStringLiteral("客户姓名"), f.name);
    like(QStringLiteral("联系电话"), f.phone);
    like(QStringLiteral("手工编码"), f.code);
    like(QStringLiteral("联系地址"), f.address);
    // District is matched by equality rather than by like.
    if (!f.region.isEmpty()) {
        where += QStringLiteral(" and 客户地区=:region");
        b.insert(QStringLiteral("region"), f.region);
    }
    // The statement ends with " order by id", which bareFirstScreen needs in order to split it
    // into body and order.
    return {QStringLiteral("select ") + CustomerList::fields().join(QLatin1Char(','))
                + QStringLiteral(" from 客户资料 where 1=1") + where + QStringLiteral(" order by id"),
            b};
}

void BM_SearchCustomers(benchmark::State& state, Engine engine, int kind)
{
    Station& s = stations().at(engine);
    auto grid = listGrid();
    // Built once; the same filter feeds the program's indexed search and the plain scan.
    const CustomerFilter f = searchFilter(kind);
    const Query q = CustomerList(*s.db).search(f);
    paired(state, [&] { showFirstScreen(*grid, *s.db, q); }, [&] { bareFirstScreen(*s.bare, q); });
    state.counters["rows"] = grid->rowCount();
    std::vector<double> scan;
    // The plain scan runs three times after the paired loop and only through bare. It is reported
    // as plain_like_bare_ms, the median of the three, and does not affect ours_ms or bare_ms.
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        bareFirstScreen(*s.bare, plainScan(f));
        scan.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    state.counters["plain_like_bare_ms"] = median(scan);
}

void BM_SaveCustomerWithListOpen(benchmark::State& state, Engine engine)
{
    Station& s = stations().at(engine);
    auto grid = listGrid();
    CustomerList list(*s.db);
    const Query q = list.search(CustomerFilter().onOpening());
    showFirstScreen(*grid, *s.db, q);
    // The opening screen above painted once, and that paint would otherwise join the timed
    // samples.
    paintTimes().clear();
    // The argument is the customer id, 10 or 150000 from Arg, so one run saves a customer near the
    // start of the table and one far into it.
    const qint64 id = state.range(0);
    CustomerRecords records(*s.db);
    // The loaded record is dereferenced without a check, so the id must exist in the station.
    CustomerInput input = *records.load(id);
    // Both sides increment the same counter, so every save, ours or bare, writes a text different
    // from the one before.
    int n = 0;
    paired(state,
           [&] {
               input.note = QStringLiteral("备注%1").arg(++n);
               if (!records.update(id, input.name, input))
                   state.SkipWithError("save refused");
               grid->load(*s.db, q);
               // After reloading, the cursor is moved to the saved customer's row, found by id.
               grid->setCurrentRow(grid->findRow(QStringLiteral("id"), id));
               paint(*grid);
           },
           [&] {
               s.bare->run(QStringLiteral("update 客户资料 set 备用1=:n where id=:id"),
                           {{QStringLiteral("n"), QStringLiteral("备注%1").arg(++n)}, {QStringLiteral("id"), id}});
               bareFirstScreen(*s.bare, q);
               // Counting the ids below the customer's gives the row's position, which is how the
               // bare side finds where the saved row falls.
               s.bare->read(QStringLiteral("select count(*) from 客户资料 where id<:id"), {{QStringLiteral("id"), id}});
           });
}

void BM_CallerLookup(benchmark::State& state, Engine engine, const char* number)
{
    Station& s = stations().at(engine);
    // The number is a string literal from registerAll, read as Latin-1, so only ASCII digits are
    // expected.
    const QString n = QString::fromLatin1(number);
    CustomerList list(*s.db);
    // Holds the size from the last ours run, reported as rows after the loop.
    long long found = 0;
    paired(state, [&] { found = list.byTelephone(n).size(); },
           [&] {
               s.bare->read(QStringLiteral("select * from 客户资料 where 1=1")
                                + (s.db->engine() == Engine::Sqlite && n.size() >= 3
                                       ? QStringLiteral(" and id in (select rowid from kehu_fts where kehu_fts match :q)")
                                       : QString())
                                + QStringLiteral(" and 联系电话 like :p escape '\\' order by id"),
                            {{QStringLiteral("q"), QStringLiteral("联系电话 : \"") + n + QStringLiteral("\"")},
                             {QStringLiteral("p"), containsPattern(n)}});
           });
    state.counters["rows"] = double(found);
}

void BM_Login(benchmark::State& state, Engine engine)
{
    Station& s = stations().at(engine);
    // Gives login a fresh directory for its path argument; it is removed when the case returns.
    QTemporaryDir dir;
    LoginInput in;
    in.user = QStringLiteral("admin");
    in.password = QStringLiteral("admin");
    // The stored password is read once, outside the timing, so the bare side's check compares
    // against the same value each time without reading it again.
    const QString stored = s.db->scalar(QStringLiteral("select 密码 from 登陆 where 用户='admin'")).toString();
    paired(state,
           [&] {
               LoginValues v;
               if (!Login(*s.db).login(in, dir.path(), v))
                   state.SkipWithError("login refused");
           },
           [&] {
               // Sets nulls to 0 in five totals of 客户资料 within one transaction. After the first
               // iteration there are no nulls left, so later runs only scan.
               s.bare->run(QStringLiteral("begin"));
               for (const char* c : {"订水总数量", "订水总次数", "订水总金额", "预付款剩余", "积分"})
                   s.bare->run(QStringLiteral("update 客户资料 set %1=0 where %1 is null").arg(QString::fromUtf8(c)));
               s.bare->run(QStringLiteral("commit"));
               s.bare->read(QStringLiteral("select id,密码,right1 from 登陆 where 用户=:u order by id"),
                            {{QStringLiteral("u"), in.user}});
               // The typed password is checked against the stored value; a mismatch marks the case
               // as an error.
               if (!passwordMatches(in.password, stored))
                   state.SkipWithError("bare password check failed");
               // A second transaction resets 串口编号 and 录音设备, then the commission method's first row
               // is read.
               s.bare->run(QStringLiteral("begin"));
               s.bare->run(QStringLiteral("update 串口编号 set 编号=0"));
               s.bare->run(QStringLiteral("update 录音设备 set 录音设备=''"));
               s.bare->run(QStringLiteral("commit"));
               s.bare->read(QStringLiteral("select 方式 from 提成方式 limit 1"));
           });
}

// Order lines with their three date columns, as a list of orders reads them.
void BM_ReadOrderDates(benchmark::State& state, Engine engine, bool pinned)
{
    Station& s = stations().at(engine);
    // The pinned variant uses the zone the program pins at start. The unset variant removes TZ and
    // calls tzset, so the C library reads the system zone again.
    if (pinned) {
        pinLocalTimeZone();
    } else {
        qunsetenv("TZ");
        tzset();
    }
    // Reading ids up to 20000 keeps the row count the same from run to run and from one engine to
    // the other.
    const QString sql = QStringLiteral("select id,单据编号,购物日期,签单日期,结算日期,预约时间 from 产品销售开票 where id<=20000 order by id");
    // Only the size is kept, passed through DoNotOptimize, so the read cannot be dropped as
    // unused.
    paired(state, [&] { benchmark::DoNotOptimize(s.db->select(sql).size()); }, [&] { s.bare->read(sql); });
    // Leaves TZ pinned again whichever variant ran, as main sets it, so the cases that follow see
    // the same zone.
    qunsetenv("TZ");
    pinLocalTimeZone();
}

// ---- order entry ----

LoginValues orderLogin()
{
    // Only these three fields are filled. commissionMethod is passed again to basket.setQuantity
    // in BM_ConfirmOrder, and operatorName is written into each bare order line.
    LoginValues v;
    v.operatorName = QStringLiteral("admin");
    v.commissionMethod = QStringLiteral("产品");
    v.stockWarning = QStringLiteral("提示");
    return v;
}

// The regular customer orders every few days and has years of order lines;
// the occasional one a handful.
qint64 customerOfKind(int kind)
{
    // Kind 0 gives customer 1; any other kind gives customer 150000.
    return kind == 0 ? 1 : 150000;
}

const char* customerLabel(int kind)
{
    return kind == 0 ? "regular" : "occasional";
}

// The telephone that finds the customer alone (a mobile number; a landline
// of eight digits may also sit inside another customer's mobile number).
QString telephoneOf(Db& db, OrderEntry& entry, qint64 id)
{
    // Only the text before the first space is kept, so a field holding "13912345678 62345678"
    // yields "13912345678".
    const QString phone = db.scalar(QStringLiteral("select 联系电话 from 客户资料 where id=:id"), {{QStringLiteral("id"), id}})
                              .toString()
                              .section(QLatin1Char(' '), 0, 0);
    const CustomerSearch found = entry.search(CustomerField::Telephone, phone);
    // Empty unless the search finds exactly one customer and that customer has this id, so the
    // case never times a lookup that lands on someone else.
    return found.found == CustomerSearch::Found::One && found.customer.id == id ? phone : QString();
}

// The order form's customer load for a calling number: the search by
// telephone, then the customer and every query of the status panel.
void BM_OrderFormCustomerLoad(benchmark::State& state, Engine engine, int kind)
{
    Station& s = stations().at(engine);
    const LoginValues login = orderLogin();
    OrderEntry entry(*s.db, login);
    const qint64 id = customerOfKind(kind);
    const QString phone = telephoneOf(*s.db, entry, id);
    // Without a telephone that finds the customer alone, the case ends as an error before any
    // timing.
    if (phone.isEmpty()) {
        state.SkipWithError("the customer's telephone does not find him alone");
        return;
    }
    // The bare search uses the index only on SQLite and only when the number is at least
    // ContainsSearch::kIndexedLength long.
    const bool fts = engine == Engine::Sqlite && phone.size() >= ContainsSearch::kIndexedLength;
    const QString search = QStringLiteral("select id from 客户资料 where 1=1")
                           + (fts ? QStringLiteral(" and id in (select rowid from kehu_fts where kehu_fts match :q)") : QString())
                           + QStringLiteral(" and 联系电话 like :p escape '\\' order by id limit 2");
    const Binds searchBinds{{QStringLiteral("q"), QStringLiteral("联系电话 : \"") + phone + QStringLiteral("\"")},
                            {QStringLiteral("p"), containsPattern(phone)}};
    const Binds b{{QStringLiteral("id"), id}};
    paired(state,
           [&] {
               if (entry.search(CustomerField::Telephone, phone).found != CustomerSearch::Found::One)
                   state.SkipWithError("customer not found");
           },
           [&] {
               // The bare side reads, in order: the search, the customer row, then six reads of
               // sums and products taken from other tables for the same customer.
               s.bare->read(search, searchBinds);
               s.bare->read(QStringLiteral("select * from 客户资料 where id=:id"), b);
               s.bare->read(QStringLiteral("select sum(未还数量) from 欠桶 where 客户编号=:id"), b);
               s.bare->read(QStringLiteral("select sum(数量) as sl, sum(租金) as cc from 饮水机租借表 where 客户编号=:id"), b);
               s.bare->read(QStringLiteral("select sum(签单数) from 产品销售开票 where 客户编号=:id and 收款方式=:way"),
                            {{QStringLiteral("id"), id}, {QStringLiteral("way"), QStringLiteral("签单")}});
               s.bare->read(QStringLiteral("select sum(收取押金) from 出租桶 where 客户编号=:id"), b);
               s.bare->read(QStringLiteral("select 产品名称 from 产品销售开票 where 客户编号=:id order by id desc limit 1"), b);
               s.bare->read(QStringLiteral("select 产品名称,还剩数量 from 客户水票总表 where 客户编号=:id"), b);
           });
    // Read after timing, so the count of the customer's order lines does not count in either
    // median.
    state.counters["order_lines"] = s.db->scalar(QStringLiteral("select count(*) from 产品销售开票 where 客户编号=:id"), b)
                                        .toDouble();
}

// shuaxinmain on the busiest recent day: the board's first screen (count,
// first page, footer sums) and the day's figures.
void BM_BoardRefresh(benchmark::State& state, Engine engine)
{
    Station& s = stations().at(engine);
    // The day is the latest 购物日期 not later than today. left(10) keeps the "yyyy-MM-dd" part of the
    // text for parsing.
    const QDate day = QDate::fromString(
        dateText(s.db->scalar(QStringLiteral("select max(购物日期) from 产品销售开票 where 购物日期<=:today"),
                              {{QStringLiteral("today"), dbDate(QDate::currentDate())}}))
            .left(10),
        QStringLiteral("yyyy-MM-dd"));
    // The grid shows OrderBoard's columns with a footer sum for each summed column, as the board
    // sets it up, and is shown before timing.
    auto grid = std::make_unique<DataGrid>();
    grid->setColumns(OrderBoard::columns());
    for (const QString& c : OrderBoard::summedColumns())
        grid->setFooterSum(c);
    grid->resize(760, 520);
    grid->show();
    QApplication::processEvents();
    OrderBoard board(*s.db);
    const Query q = board.query(BoardFilter(), day);
    QStringList sums;
    // Gives one "sum(column)" per summed column, in the same order, for the bare footer statement.
    for (const QString& c : OrderBoard::summedColumns())
        sums << QStringLiteral("sum(%1)").arg(c);
    const QString body = q.sql.left(q.sql.lastIndexOf(QStringLiteral(" order by ")));
    const QString order = q.sql.mid(q.sql.lastIndexOf(QStringLiteral(" order by ")));
    // The board's cursor goes to the last line, so the grid reads that page too.
    grid->load(*s.db, q);
    // The offset of the last 200-row page: 450 rows give 449/200 = 2, so offset 400. Any count up
    // to 200, and zero too, since -1/200 truncates to 0, gives offset 0.
    const int lastPage = (grid->rowCount() - 1) / 200 * 200;
    paired(state,
           [&] {
               grid->load(*s.db, q);
               // The cursor goes to the last row, which makes the grid read that page as well.
               grid->setCurrentRow(grid->rowCount() - 1);
               board.figures(day);
               paint(*grid);
           },
           [&] {
               bareFirstScreen(*s.bare, q);
               // Skipped when the last page is the first, since bareFirstScreen has already read
               // that page.
               if (lastPage > 0)
                   s.bare->read(QStringLiteral("select t.* from (") + body + QStringLiteral(") t") + order
                                    + QStringLiteral(" limit 200 offset %1").arg(lastPage),
                                q.binds);
               // The footer's sums run over the body without its order, in one statement.
               s.bare->read(QStringLiteral("select ") + sums.join(QLatin1Char(',')) + QStringLiteral(" from (") + body
                                + QStringLiteral(") t"),
                            q.binds);
               s.bare->read(OrderBoard::figuresQuery(day).sql, OrderBoard::figuresQuery(day).binds);
           });
    // Reported from the grid as loaded by the last ours run.
    state.counters["lines"] = grid->rowCount();
}

// 收支明细查询 of the station's last whole month: the grid's first screen
// (row count, first page, the footer's sum of 金额), painted.
void BM_LedgerMonth(benchmark::State& state, Engine engine)
{
    Station& s = stations().at(engine);
    // byDate with a fixed first and last day selects one whole month, so the row count stays the
    // same between runs.
    LedgerQuery::Filter f;
    f.byDate = true;
    f.from = QDate(2026, 11, 1);
    f.to = QDate(2026, 11, 30);
    const Query q = LedgerQuery::query(f);
    auto grid = std::make_unique<DataGrid>();
    grid->setColumns({QStringLiteral("资金名称"), QStringLiteral("金额"), QStringLiteral("经手人"), QStringLiteral("时间"),
                      QStringLiteral("资金类型"), QStringLiteral("单据编号")});
    grid->setFooterSum(QStringLiteral("金额"));
    grid->resize(860, 480);
    grid->show();
    QApplication::processEvents();
    const QString body = q.sql.left(q.sql.lastIndexOf(QStringLiteral(" order by ")));
    // The footer's sum as the grid asks for it: exact on both engines.
    const QString sum = engine == Engine::Postgres
                            ? QStringLiteral("sum(cast(nullif(trim(cast(t.\"金额\" as text)),'') as numeric))")
                            : QStringLiteral("sum(cast(round(t.\"金额\"*10000) as integer))");
    // Ours loads, sets the cursor and paints; bare reads the count, the first page and the footer
    // sum.
    paired(state, [&] { showFirstScreen(*grid, *s.db, q); },
           [&] {
               bareFirstScreen(*s.bare, q);
               s.bare->read(QStringLiteral("select ") + sum + QStringLiteral(" from (") + body + QStringLiteral(") t"),
                            q.binds);
           });
    state.counters["rows"] = grid->rowCount();
}

// 业务交接单 of the station's last day: the ledger summed by type and name,
// and the day's dispenser sales.
void BM_HandoverSlip(benchmark::State& state, Engine engine)
{
    Station& s = stations().at(engine);
    const QDate day(2026, 12, 10);
    // The bounds form a half-open window, from midnight of the day to midnight of the next, so
    // rows timed anywhere in the day count once.
    const Binds period{{QStringLiteral("d1"), dbDate(day)}, {QStringLiteral("d2"), dbDate(day.addDays(1))}};
    Binds dispensers = period;
    // The dispenser statement gets a copy of the period binds with one more bind for the product
    // type.
    dispensers.insert(QStringLiteral("kind"), QStringLiteral("饮水机"));
    HandoverFigures f;
    // f keeps the last ours result, reported as income.
    paired(state, [&] { f = handover::compute(*s.db, day, day, day); },
           [&] {
               s.bare->read(QStringLiteral("select 资金类型,资金名称,sum(金额) as total from 费用登记表 "
                                           "where 时间>=:d1 and 时间<:d2 group by 资金类型,资金名称"),
                            period);
               s.bare->read(QStringLiteral("select sum(实付货款) as cc from 产品销售开票 where 产品类型=:kind "
                                           "and 购物日期>=:d1 and 购物日期<:d2"),
                            dispensers);
           });
    state.counters["income"] = f.income.toDouble();
    // Counted after timing, and not in either median.
    state.counters["ledger_rows_that_day"] =
        s.db->scalar(QStringLiteral("select count(*) from 费用登记表 where 时间>=:d1 and 时间<:d2"), period).toDouble();
}

// 35 column names in one order. bareConfirm makes one placeholder per name, and its values list
// must follow this same order, one value per column.
const QString kOrderColumns = QStringLiteral(
    "单据编号,购物日期,产品名称,数量,应付货款,配送工,客户编号,提成,欠款,区域,地址,电话,时间,收款方式,客户姓名,小区域,"
    "销售单价,已发数量,发货完毕,售前库存,售后库存,是否预约,预约时间,发货备注,交款完毕,手工编号,操作员,单位,发货时间,"
    "录音文件,回单登记,客户类型,库房名称,订水间隔天数,产品类型");

// The statements of a confirmed cash order of the basket's lines, as the
// confirmation sends them, through the C library.
void bareConfirm(BareSql& bare, Engine engine, const OrderDraft& d, const QList<BasketLine>& lines, const LoginValues& login)
{
    // Uses the program's clock, so the fixed time BM_ConfirmOrder sets decides the day and the
    // order number.
    const QDateTime now = clock::now();
    const QString day = now.date().toString(QStringLiteral("yyyyMMdd"));
    // On SQLite "begin immediate" takes the write lock at the start, before the stock check and
    // the numbering, rather than at the first write.
    bare.run(engine == Engine::Sqlite ? QStringLiteral("begin immediate") : QStringLiteral("begin"));
    // The basket is read as the confirmation reads it; the lines used below come from the caller.
    bare.read(QStringLiteral("select 行号,产品名称,数量,销售单价,总金额,提成,产品类型 from 销售临时表 "
                             "where 电话号码=:key order by 行号"),
              {{QStringLiteral("key"), d.basketKey}});
    std::map<QString, int> perProduct;
    Money total;
    int units = 0;
    // Quantities are summed per product, so one stock update covers all of that product's lines;
    // units and total add up over all lines.
    for (const BasketLine& l : lines) {
        perProduct[l.product] += l.quantity.toInt();
        units += l.quantity.toInt();
        Money amount;
        Money::parse(l.amount, &amount);
        total += amount;
    }
    std::map<QString, int> before;
    for (const auto& [product, n] : perProduct) {
        const Binds b{{QStringLiteral("w"), d.warehouse}, {QStringLiteral("p"), product}, {QStringLiteral("n"), n}};
        // The decrement applies only while the warehouse holds enough of the product.
        bare.run(QStringLiteral("update 库存总表 set 数量=coalesce(数量,0)-:n where 产品名称=:p and 库房名称=:w "
                                "and coalesce(数量,0)>=:n"),
                 b);
        // The stock before this order is the remaining sum plus the quantity taken: 47 left after
        // taking 3 gives 50.
        before[product] = bare.first(QStringLiteral("select sum(数量) as n, count(*) as c from 库存总表 "
                                                    "where 产品名称=:p and 库房名称=:w"),
                                     b)
                              .toInt()
                          + n;
    }
    if (engine == Engine::Postgres)
        bare.run(QStringLiteral("select pg_advisory_xact_lock(1, :day)"), {{QStringLiteral("day"), day.toInt()}});
    // Sorting by length first puts a five-digit suffix above every four-digit one, which plain
    // text order would not; the top row holds the highest number.
    const QString last = bare.first(QStringLiteral("select 单据编号 from 产品销售开票 where 单据编号>=:lo and 单据编号<=:hi "
                                                   "order by length(单据编号) desc, 单据编号 desc limit 20"),
                                    {{QStringLiteral("lo"), day + QStringLiteral("0000")},
                                     {QStringLiteral("hi"), day + QStringLiteral("99999")}});
    // Drops the eight-character day, adds one and pads to four digits: a last suffix of "0123"
    // gives "0124". With no order that day, last is empty, which converts to 0 and gives "0001".
    const QString number = day + QStringLiteral("%1").arg(last.mid(8).toLongLong() + 1, 4, 10, QLatin1Char('0'));
    const QString lastOrder =
        bare.first(QStringLiteral("select 最后订水时间 from 客户资料 where id=:id"), {{QStringLiteral("id"), d.customerId}});
    // Only the date part is parsed; an empty or unparsable value leaves lastAt invalid, and the
    // interval column is then written as null.
    const QDateTime lastAt = QDateTime::fromString(lastOrder.left(10), QStringLiteral("yyyy-MM-dd"));
    // The customer row takes the draft's fields and adds this order's units, total and one more
    // order. The update applies only while the prepaid balance covers spent, which is bound to a
    // default Money.
    bare.run(QStringLiteral("update 客户资料 set 备用1=:remark,联系电话=:phone,联系地址=:address,客户类型=:type,"
                            "客户地区=:district,小区域=:sub,客户姓名=:name,手工编码=:code,客户单位=:company,"
                            "订水总数量=coalesce(订水总数量,0)+:units,订水总金额=coalesce(订水总金额,0)+:total,"
                            "订水总次数=coalesce(订水总次数,0)+1,预付款剩余=coalesce(预付款剩余,0)-:spent,提成=:rate,"
                            "积分=coalesce(积分,0)+:spent,最后订水时间=:today where id=:id and coalesce(预付款剩余,0)>=:spent"),
             {{QStringLiteral("remark"), d.remark},   {QStringLiteral("phone"), d.phone},
              {QStringLiteral("address"), d.address}, {QStringLiteral("type"), d.customerType},
              {QStringLiteral("district"), d.district}, {QStringLiteral("sub"), d.subDistrict},
              {QStringLiteral("name"), d.name},       {QStringLiteral("code"), d.code},
              {QStringLiteral("company"), d.company}, {QStringLiteral("units"), units},
              {QStringLiteral("total"), total.toVariant()}, {QStringLiteral("spent"), Money().toVariant()},
              {QStringLiteral("rate"), d.commissionRate.toVariant()}, {QStringLiteral("today"), dbDate(now.date())},
              {QStringLiteral("id"), d.customerId}});
    QStringList marks;
    // One placeholder per column: 34 commas plus one gives :c0 to :c34.
    for (qsizetype i = 0; i < kOrderColumns.count(QLatin1Char(',')) + 1; ++i)
        marks << QStringLiteral(":c") + QString::number(i);
    const QString insert = QStringLiteral("insert into 产品销售开票 (") + kOrderColumns + QStringLiteral(") values (")
                           + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    // running starts at each product's stock before the order and drops line by line, so two lines
    // of one product starting at 50, of 2 and then 1, record 50→48 and 48→47.
    std::map<QString, int> running = before;
    for (const BasketLine& l : lines) {
        Money price, amount, commission;
        Money::parse(l.unitPrice, &price);
        Money::parse(l.amount, &amount);
        Money::parse(l.commission, &commission);
        const int qty = l.quantity.toInt();
        const int stockBefore = running[l.product];
        running[l.product] -= qty;
        // The order follows kOrderColumns. The last-but-one value is whole days since the last
        // order: 10 days and 5 hours of seconds, divided by 86400, give 10.
        const QVariantList values{number, dbDate(now.date()), l.product, qty, amount.toVariant(), d.worker, d.customerId,
                                  commission.toVariant(), amount.toVariant(), d.district, d.address, d.phone,
                                  dbDateTime(now), d.paymentMethod, d.name, d.subDistrict, price.toVariant(), 0, false,
                                  stockBefore, stockBefore - qty, false, QVariant(), d.deliveryRemark, false, d.code,
                                  login.operatorName, d.company, QString(QLatin1String("")), QVariant(), QVariant(),
                                  d.customerType, d.warehouse,
                                  lastAt.isValid() ? QVariant(qint64(lastAt.secsTo(now) / 86400)) : QVariant(), l.productType};
        Binds b;
        // Binds c0, c1, … pair each value with the placeholder at its position.
        for (int i = 0; i < values.size(); ++i)
            b.insert(QStringLiteral("c") + QString::number(i), values.at(i));
        bare.run(insert, b);
    }
    bare.run(QStringLiteral("commit"));
}

// A three-line cash order of a regular customer confirmed, its commit
// durable: SQLite as the program opens it (the rollback journal, synchronous
// FULL), PostgreSQL as the server is set up. Every order written is taken
// away again afterwards, so the station stays as generated.
void BM_ConfirmOrder(benchmark::State& state, Engine engine)
{
    Station& s = stations().at(engine);
    // The station's last day, with its few hundred orders already numbered.
    clock::setNow(QDateTime(QDate(2026, 12, 10), QTime(15, 0)));
    const LoginValues login = orderLogin();
    OrderEntry entry(*s.db, login);
    const qint64 id = customerOfKind(0);
    // Without the customer the case ends as an error before any basket is built.
    const std::optional<CustomerView> v = entry.load(id);
    if (!v) {
        state.SkipWithError("no such customer");
        return;
    }
    OrderDraft d;
    d.basketKey = OrderBasket::newKey();
    d.customerId = id;
    // Copies each text field of the draft from the customer's column of the same name.
    for (const auto& [field, column] : std::initializer_list<std::pair<QString*, const char*>>{
             {&d.name, "客户姓名"}, {&d.phone, "联系电话"}, {&d.address, "联系地址"}, {&d.code, "手工编码"},
             {&d.customerType, "客户类型"}, {&d.company, "客户单位"}, {&d.district, "客户地区"},
             {&d.subDistrict, "小区域"}, {&d.remark, "备用1"}})
        *field = v->text(QString::fromUtf8(column));
    d.commissionRate = v->commissionRate;
    d.paymentMethod = QStringLiteral("现金");
    // The first warehouse and the second worker; value returns an empty string when the list is
    // shorter.
    d.warehouse = entry.warehouses().value(0);
    d.worker = entry.workers().value(1);
    OrderBasket basket(*s.db, d.basketKey);
    Money rate = d.commissionRate;
    const QStringList products = entry.products().texts(QStringLiteral("产品名称"));
    // Adds the first three products with quantities 1, 2 and 1 (1 + i % 2), four units in all.
    // addProduct may change rate, and the new value is passed on to setQuantity.
    for (int i = 0; i < 3; ++i) {
        entry.addProduct(basket, products.at(i), id, d.customerType, d.paymentMethod, &rate);
        basket.setQuantity(basket.lines().last().line, QString::number(1 + i % 2),
                           {d.paymentMethod, login.commissionMethod, rate});
    }
    // Taken once after the basket is built; the bare side writes these same lines on every
    // iteration.
    const QList<BasketLine> lines = basket.lines();

    // The highest order line id, the stock quantities and the customer's totals are kept before
    // timing, so both sides' writes can be undone afterwards.
    const qint64 lastLine = s.db->scalar(QStringLiteral("select max(id) from 产品销售开票")).toLongLong();
    const Rows stock = s.db->select(QStringLiteral("select 库房名称,产品名称,数量 from 库存总表"));
    const Rows customer = s.db->select(QStringLiteral("select 订水总数量,订水总金额,订水总次数,最后订水时间 from 客户资料 "
                                                      "where id=:id"),
                                       {{QStringLiteral("id"), id}});
    paired(state,
           [&] {
               if (!entry.confirm(d).outcome)
                   state.SkipWithError("confirmation refused");
           },
           [&] { bareConfirm(*s.bare, engine, d, lines, login); });
    // How durable the commit is: SQLite's synchronous level on the program's
    // connection (2 = FULL), or the server's fsync and synchronous_commit.
    if (engine == Engine::Sqlite) {
        // On SQLite the program's connection reports its synchronous level, where 2 means FULL.
        state.counters["synchronous"] = s.db->scalar(QStringLiteral("pragma synchronous")).toDouble();
    } else {
        // On PostgreSQL each setting becomes 1 when it is on and 0 otherwise.
        state.counters["fsync_on"] = s.db->scalar(QStringLiteral("show fsync")).toString() == QLatin1String("on");
        state.counters["synchronous_commit_on"] =
            s.db->scalar(QStringLiteral("show synchronous_commit")).toString() == QLatin1String("on");
    }
    // Counts distinct order numbers on the fixed day after all iterations, so the figure includes
    // every order both sides wrote.
    state.counters["orders_that_day"] = s.db->scalar(QStringLiteral("select count(distinct 单据编号) from 产品销售开票 "
                                                                    "where 购物日期=:d"),
                                                     {{QStringLiteral("d"), QStringLiteral("2026-12-10")}})
                                            .toDouble();

    s.db->write([&] {
        // Removes every order line with an id above the saved highest, which covers the lines that
        // ours and bare inserted.
        s.db->run(QStringLiteral("delete from 产品销售开票 where id>:id"), {{QStringLiteral("id"), lastLine}});
        // Puts back every stock row's quantity as it was read before timing.
        for (int i = 0; i < stock.size(); ++i)
            s.db->run(QStringLiteral("update 库存总表 set 数量=:n where 库房名称=:w and 产品名称=:p"),
                      {{QStringLiteral("n"), stock.value(i, 2).toLongLong()},
                       {QStringLiteral("w"), stock.value(i, 0)},
                       {QStringLiteral("p"), stock.value(i, 1)}});
        // Restores the customer's totals and last order date.
        s.db->run(QStringLiteral("update 客户资料 set 订水总数量=:u,订水总金额=:m,订水总次数=:n,最后订水时间=:d where id=:id"),
                  {{QStringLiteral("u"), customer.value(0, 0).toLongLong()},
                   {QStringLiteral("m"), Money::fromVariant(customer.value(0, 1)).toVariant()},
                   {QStringLiteral("n"), customer.value(0, 2).toLongLong()},
                   {QStringLiteral("d"), customer.value(0, 3)},
                   {QStringLiteral("id"), id}});
    });
    // The basket is cleared and the clock released only after the undo, so cases that follow run
    // with the real time again.
    basket.clear();
    clock::reset();
}

// A three-line receipt into the station's warehouse, beside the same
// statements in one transaction through the engine's library. Every row it
// writes is taken away afterwards.
void bareReceipt(BareSql& bare, Engine engine, const StockDocument& d)
{
    // The day for numbering comes from the program's clock, which BM_StockReceipt fixes.
    const QString day = clock::now().date().toString(QStringLiteral("yyyyMMdd"));
    bare.run(engine == Engine::Sqlite ? QStringLiteral("begin immediate") : QStringLiteral("begin"));
    for (const StockLine& l : d.lines)
        bare.run(QStringLiteral("insert into 库存总表 (库房名称,产品编号,产品名称,规格,单价,数量,金额,业务员提成) "
                                "values (:w,:id,:p,:spec,:price,:n,:amount,:commission) "
                                "on conflict (产品名称,库房名称) do update set 数量=coalesce(库存总表.数量,0)+excluded.数量, "
                                "金额=coalesce(库存总表.金额,0)+excluded.金额, 业务员提成=excluded.业务员提成"),
                 {{QStringLiteral("w"), d.warehouse}, {QStringLiteral("id"), l.productId}, {QStringLiteral("p"), l.product},
                  {QStringLiteral("spec"), l.spec}, {QStringLiteral("price"), l.unitPrice.toVariant()},
                  {QStringLiteral("n"), l.quantity}, {QStringLiteral("amount"), l.amount.toVariant()},
                  {QStringLiteral("commission"), l.commission.toVariant()}});
    if (engine == Engine::Postgres)
        bare.run(QStringLiteral("select pg_advisory_xact_lock(2, :day)"), {{QStringLiteral("day"), day.toInt()}});
    // Receipt numbers are counted per warehouse, the highest first by length and then by text.
    const QString last = bare.first(QStringLiteral("select 入库单号 from 入库明细表 where 入库单号>=:lo and 入库单号<=:hi "
                                                   "and 库房名称=:w order by length(入库单号) desc, 入库单号 desc limit 20"),
                                    {{QStringLiteral("lo"), day + QStringLiteral("0000")},
                                     {QStringLiteral("hi"), day + QStringLiteral("99999")},
                                     {QStringLiteral("w"), d.warehouse}});
    // The same numbering as for orders: a last suffix of "0009" gives "0010", and none gives
    // "0001".
    const QString number = day + QStringLiteral("%1").arg(last.mid(8).toLongLong() + 1, 4, 10, QLatin1Char('0'));
    for (const StockLine& l : d.lines)
        bare.run(QStringLiteral("insert into 入库明细表 (产品编号,产品名称,规格,单价,数量,金额,原始单据编号,单据日期,备注,"
                                "入库单号,入库时间,库房名称) values (:id,:p,:spec,:price,:n,:amount,:source,:docdate,:remark,"
                                ":number,:day,:w)"),
                 {{QStringLiteral("id"), l.productId}, {QStringLiteral("p"), l.product}, {QStringLiteral("spec"), l.spec},
                  {QStringLiteral("price"), l.unitPrice.toVariant()}, {QStringLiteral("n"), l.quantity},
                  {QStringLiteral("amount"), l.amount.toVariant()}, {QStringLiteral("source"), d.sourceNumber},
                  {QStringLiteral("docdate"), dbDate(d.documentDate)}, {QStringLiteral("remark"), d.remark},
                  {QStringLiteral("number"), number}, {QStringLiteral("day"), dbDate(clock::now().date())},
                  {QStringLiteral("w"), d.warehouse}});
    bare.run(QStringLiteral("commit"));
}

void BM_StockReceipt(benchmark::State& state, Engine engine)
{
    Station& s = stations().at(engine);
    // The clock is fixed so receipt numbers and entry dates stay on the same day in every run.
    clock::setNow(QDateTime(QDate(2026, 12, 10), QTime(15, 0)));
    StockMovements moves(*s.db, QStringLiteral("admin"));
    const Rows products = moves.products();
    StockDocument d;
    d.sourceNumber = QStringLiteral("BENCH-RECEIPT");
    d.documentDate = QDate(2026, 12, 9);
    d.warehouse = moves.warehouses().value(0);
    // Three lines built from the first three products, each with 10 units and an amount of ten
    // times the unit price.
    for (int i = 0; i < 3; ++i) {
        StockLine l = StockMovements::receiptLineFor(products, i);
        l.quantity = 10;
        l.amount = l.unitPrice * 10;
        d.lines << l;
    }
    // Stock quantities and amounts are read before timing, so both can be put back once the case
    // ends.
    const Rows stock = s.db->select(QStringLiteral("select 库房名称,产品名称,数量,金额 from 库存总表"));
    paired(state,
           [&] {
               if (!moves.receive(d).outcome)
                   state.SkipWithError("receipt refused");
           },
           [&] { bareReceipt(*s.bare, engine, d); });
    // Counts receipt lines on file after both sides have written theirs.
    state.counters["receipt_lines_on_file"] =
        s.db->scalar(QStringLiteral("select count(*) from 入库明细表")).toDouble();
    s.db->write([&] {
        // Every receipt line this case wrote, ours or bare, carries the source number, which is
        // how they are found and deleted.
        s.db->run(QStringLiteral("delete from 入库明细表 where 原始单据编号=:s"), {{QStringLiteral("s"), d.sourceNumber}});
        for (int i = 0; i < stock.size(); ++i)
            s.db->run(QStringLiteral("update 库存总表 set 数量=:n, 金额=:a where 库房名称=:w and 产品名称=:p"),
                      {{QStringLiteral("n"), stock.value(i, 2).toLongLong()},
                       {QStringLiteral("a"), Money::fromVariant(stock.value(i, 3)).toVariant()},
                       {QStringLiteral("w"), stock.value(i, 0)},
                       {QStringLiteral("p"), stock.value(i, 1)}});
    });
    clock::reset();
}

void registerAll()
{
    // Only engines with an opened station get cases; names end in "/SQLite" or "/PostgreSQL".
    const std::pair<Engine, const char*> engines[] = {{Engine::Sqlite, "SQLite"}, {Engine::Postgres, "PostgreSQL"}};
    for (const auto& [engine, name] : engines) {
        if (!stations().count(engine))
            continue;
        const std::string e = name;
        // Each case is named title/engine, uses manual time so paired's iteration time is the
        // reported one, and reports in milliseconds. The helper is only used inside the loop,
        // which is why capturing e by reference is enough.
        auto reg = [&](const std::string& title, auto fn) {
            return benchmark::RegisterBenchmark((title + "/" + e).c_str(), fn)->UseManualTime()->Unit(benchmark::kMillisecond);
        };
        // Iteration counts are fixed per case, so each median covers a known number of samples.
        reg("OpenCustomerList", [engine](benchmark::State& s) { BM_OpenCustomerList(s, engine, false); })->Iterations(20);
        if (engine == Engine::Postgres)
            reg("OpenCustomerList/no_parallel_workers",
                [engine](benchmark::State& s) { BM_OpenCustomerList(s, engine, true); })
                ->Iterations(20);
        // Registered without manual time, because this case times its own loop rather than pairs.
        benchmark::RegisterBenchmark(("ReadWholeCustomerListBare/" + e).c_str(),
                                     [engine](benchmark::State& s) { BM_ReadWholeCustomerListBare(s, engine); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        for (int kind = 0; kind < 8; ++kind)
            reg(std::string("SearchCustomers/") + searchLabel(kind),
                [engine, kind](benchmark::State& s) { BM_SearchCustomers(s, engine, kind); })
                ->Iterations(20);
        // Two runs, one per customer id, which BM_SaveCustomerWithListOpen reads as
        // state.range(0).
        reg("SaveCustomerWithListOpen", [engine](benchmark::State& s) { BM_SaveCustomerWithListOpen(s, engine); })
            ->Arg(10)
            ->Arg(150000)
            ->Iterations(20);
        // String literals, so the captured pointers stay valid for as long as the benchmarks run.
        for (const char* number : {"62345678", "5678", "139"})
            reg(std::string("CallerLookup/") + number,
                [engine, number](benchmark::State& s) { BM_CallerLookup(s, engine, number); })
                ->Iterations(50);
        reg("Login", [engine](benchmark::State& s) { BM_Login(s, engine); })->Iterations(10);
        for (int kind = 0; kind < 2; ++kind)
            reg(std::string("OrderFormCustomerLoad/") + customerLabel(kind),
                [engine, kind](benchmark::State& s) { BM_OrderFormCustomerLoad(s, engine, kind); })
                ->Iterations(50);
        reg("ConfirmOrder", [engine](benchmark::State& s) { BM_ConfirmOrder(s, engine); })->Iterations(50);
        reg("BoardRefresh", [engine](benchmark::State& s) { BM_BoardRefresh(s, engine); })->Iterations(50);
        reg("StockReceipt", [engine](benchmark::State& s) { BM_StockReceipt(s, engine); })->Iterations(50);
        reg("LedgerMonth", [engine](benchmark::State& s) { BM_LedgerMonth(s, engine); })->Iterations(50);
        reg("HandoverSlip", [engine](benchmark::State& s) { BM_HandoverSlip(s, engine); })->Iterations(50);
        for (bool pinned : {false, true})
            reg(std::string("ReadOrderDates/") + (pinned ? "tz_pinned" : "tz_unset"),
                [engine, pinned](benchmark::State& s) { BM_ReadOrderDates(s, engine, pinned); })
                ->Iterations(10);
    }
}

} // namespace
} // namespace ts::bench

int main(int argc, char** argv)
{
    // Set before QApplication is built, so grids can be shown and painted with no display.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    // As the program does at start.
    ts::pinLocalTimeZone();
    // Built before benchmark::Initialize so Qt sees the command line first.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const bool lite = ts::bench::openStation(ts::Engine::Sqlite, "TONGSHUI_BENCH_SQLITE");
    const bool pg = ts::bench::openStation(ts::Engine::Postgres, "TONGSHUI_BENCH_PG");
    // With neither variable set, nothing can run; the message names both and the exit code is 2.
    if (!lite && !pg) {
        std::fprintf(stderr, "set TONGSHUI_BENCH_SQLITE and/or TONGSHUI_BENCH_PG to databases written by tongshui-gen\n");
        return 2;
    }
    ts::bench::registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The stations are cleared while app still exists, so the connections close here rather than
    // at static destruction after main returns.
    ts::bench::stations().clear();
    return 0;
}
