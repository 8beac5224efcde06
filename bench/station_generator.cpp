/*
 * Fills an empty database with a made-up water station: lookup tables, then customers, then years
 * of order lines with their ledger rows, then stock movements, then the customer rows with their
 * totals, and last the ticket, card and bucket accounts. Every value is drawn from a seeded
 * splitmix64 generator, so a given StationSize gives the same draws on each run. The ledger draws
 * from a second stream so that its draws do not shift the others. Large tables go through
 * BatchInsert, which binds many rows to one prepared multi-row insert and must be flushed before
 * each commit. Customers stay in memory while their orders are written, so their totals can be
 * stored with them afterwards.
 */
#include "station_generator.h"

#include "storage/money.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <array>
#include <cmath>
#include <vector>

namespace ts::bench {

namespace {

// splitmix64: the same numbers on every platform and library, which the
// standard distributions do not promise.
class Random {
public:
    // The seed is scrambled once so that neighbouring seeds such as 1 and 2 do not start from
    // neighbouring states.
    explicit Random(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Reduces a draw modulo n, so n must be positive; callers wrap computed bounds in std::max(1,
    // ...) for this reason. The result lies in 0..n-1.
    int below(int n) { return int(next() % std::uint64_t(n)); }
    // Keeps the top 53 bits and divides by 2^53, giving a double in [0, 1) that can never reach 1.
    double unit() { return double(next() >> 11) / double(1ull << 53); }
    // True with probability p. chance(0) is always false because unit() is never below zero.
    bool chance(double p) { return unit() < p; }
    template <class T, std::size_t N>
    const T& pick(const std::array<T, N>& a) { return a[std::size_t(below(int(N)))]; }
    // Builds a string of n random decimal digits, used for phone, identity and address numbers.
    QString digits(int n)
    {
        QString s;
        s.reserve(n);
        for (int i = 0; i < n; ++i)
            s += QChar(u'0' + below(10));
        return s;
    }

private:
    std::uint64_t state_;
};

QString u8(const char* s) { return QString::fromUtf8(s); }

// kDistricts and kDistrictCodes are indexed in step: district d gets its short code at the same
// position, which prefixes customer codes.
const std::array<const char*, 10> kDistricts = {"朝阳区", "海淀区", "东城区", "西城区", "丰台区",
                                                "石景山区", "通州区", "昌平区", "大兴区", "顺义区"};
const std::array<const char*, 10> kDistrictCodes = {"CY", "HD", "DC", "XC", "FT", "SJ", "TZ", "CP", "DX", "SY"};
const std::array<const char*, 16> kAreaHeads = {"阳光", "望京", "金色", "幸福", "翠微", "紫竹", "碧水", "东方",
                                                "和平", "锦绣", "华远", "康乐", "怡景", "丽都", "天通", "龙湖"};
const std::array<const char*, 8> kAreaTails = {"花园", "小区", "家园", "公寓", "新村", "嘉园", "名苑", "里"};
const std::array<const char*, 24> kRoads = {"建国路", "长安街", "中关村大街", "学院路", "复兴路", "朝阳北路",
                                            "东三环中路", "西直门外大街", "望京西路", "安立路", "广渠路", "丰台北路",
                                            "石景山路", "新华大街", "回龙观西大街", "黄村西大街", "府前街", "光华路",
                                            "知春路", "花园路", "北苑路", "马甸东路", "南礼士路", "劲松路"};
const std::array<const char*, 30> kSurnames = {"王", "李", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴",
                                               "徐", "孙", "胡", "朱", "高", "林", "何", "郭", "马", "罗",
                                               "梁", "宋", "郑", "谢", "韩", "唐", "冯", "于", "董", "萧"};
const std::array<const char*, 48> kGiven = {"伟", "芳", "娜", "秀英", "敏", "静", "丽", "强", "磊", "军", "洋", "勇",
                                            "艳", "杰", "娟", "涛", "明", "超", "秀兰", "霞", "平", "刚", "桂英", "华",
                                            "建国", "建华", "志强", "海燕", "晓东", "文", "斌", "玉兰", "丹", "萍",
                                            "鹏", "宇", "浩", "凯", "婷", "雪", "琳", "欣", "子涵", "一鸣", "思远",
                                            "国庆", "春梅", "三丰"};
const std::array<const char*, 12> kCompanyHeads = {"华信", "中科", "东方", "远洋", "百合", "鑫达", "宏图", "恒通",
                                                   "博雅", "新星", "金桥", "天成"};
const std::array<const char*, 6> kCompanyTails = {"科技有限公司", "贸易公司", "设计院", "律师事务所", "中学",
                                                  "连锁超市"};

struct Type {
    const char* name;
    int commissionFen;
};
// commissionFen is in fen and goes through yuanFen, so a value of 100 stores one yuan. Index 0 is
// the type given to most customers.
const std::array<Type, 5> kTypes = {{{"家庭", 100}, {"单位", 150}, {"商铺", 120}, {"学校", 80}, {"酒店", 100}}};

struct Product {
    const char* code;
    const char* type;
    const char* name;
    const char* unit;
    int priceYuan;
    int ticketPriceYuan;
    bool bucket;
};
// The first four rows are the bucket products that order lines, ticket sales and rentals pick with
// below(4). Rows 4 to 6 are the occasional goods. Indices in this table also serve as product
// numbers (index + 1) in stock movements.
const std::array<Product, 7> kProducts = {{
    {"P001", "水", "纯净水18.9L", "桶", 12, 10, true},
    {"P002", "水", "矿泉水18.9L", "桶", 18, 15, true},
    {"P003", "水", "山泉水18.9L", "桶", 15, 13, true},
    {"P004", "水", "天然水11.3L", "桶", 10, 8, true},
    {"P005", "水", "纯净水550ml", "箱", 24, 24, false},
    {"P006", "水", "矿泉水350ml", "箱", 30, 30, false},
    {"P007", "饮水机", "立式温热饮水机", "台", 298, 298, false},
}};

const std::array<const char*, 20> kWorkers = {"张师傅", "李师傅", "王师傅", "赵师傅", "刘师傅", "陈师傅", "杨师傅",
                                              "周师傅", "吴师傅", "孙师傅", "马师傅", "郭师傅", "何师傅", "高师傅",
                                              "罗师傅", "梁师傅", "宋师傅", "谢师傅", "韩师傅", "唐师傅"};
const std::array<const char*, 6> kSalespeople = {"钱经理", "冯经理", "董经理", "萧经理", "于经理", "曹经理"};

struct Customer {
    QString name, phone, region, subArea, address, company, type, code, salesperson;
    int commissionFen = 0;
    qint64 units = 0;     // 订水总数量
    // Summed from Money::units() of each order line and turned back into Money with fromUnits when
    // the customer row is written.
    qint64 moneyUnits = 0;  // 订水总金额 in ten-thousandths
    qint64 orders = 0;
    // Stays invalid for a customer who never ordered, and the last-order column is then written as
    // null.
    QDate lastOrder;
};

// Rows go out many at a time through one prepared statement per batch size:
// a round trip per row would make the PostgreSQL half take an hour.
class BatchInsert {
public:
    BatchInsert(Db& db, const QString& table, const QStringList& columns, int rowsPerStatement)
        : db_(db), table_(table), columns_(columns), perStatement_(rowsPerStatement)
    {
    }

    // Values are converted for the engine as they are queued. Once a full statement's worth of
    // values is pending, the batch goes out at once, so pending_ never holds more than one full
    // statement.
    void add(QVariantList row)
    {
        for (QVariant& v : row)
            pending_ << engineValue(v);
        if (pending_.size() >= columns_.size() * perStatement_)
            flush();
    }

    // Runs one insert with every pending row. A caller must flush before committing, or the rows
    // still queued fall outside that transaction.
    void flush()
    {
        const int rows = int(pending_.size() / columns_.size());
        if (rows == 0)
            return;
        // Two prepared statements are kept: full_ for the usual size and partial_ for a short
        // final batch. With 100 rows per statement and 250 rows added, add() sends two full
        // batches, and the last flush prepares partial_ once for 50 rows.
        QSqlQuery& q = rows == perStatement_ ? full_ : partial_;
        // Re-prepares only when the row count differs from the one last prepared for this
        // statement, so repeated full batches reuse one prepared query.
        if (rows != preparedRows(q)) {
            q = QSqlQuery(db_.handle());
            const QString one = QLatin1Char('(') + QStringList(columns_.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
            const QString sql = QStringLiteral("insert into %1 (%2) values ").arg(table_, columns_.join(QLatin1Char(',')))
                                + QStringList(rows, one).join(QLatin1Char(','));
            if (!q.prepare(sql))
                throw DbError(q.lastError().text(), sql);
            (rows == perStatement_ ? fullRows_ : partialRows_) = rows;
        }
        // Placeholders are positional across all rows, so value i belongs to row i / columns and
        // column i % columns, in the order of columns_.
        for (int i = 0; i < pending_.size(); ++i)
            q.bindValue(i, pending_.at(i));
        if (!q.exec())
            throw DbError(q.lastError().text(), q.lastQuery());
        pending_.clear();
    }

private:
    int preparedRows(const QSqlQuery& q) const { return &q == &full_ ? fullRows_ : partialRows_; }
    QVariant engineValue(const QVariant& v) const
    {
        // Only Money needs converting: PostgreSQL gets the exact decimal text, and the other
        // engine gets a double.
        if (v.metaType() != QMetaType::fromType<Money>())
            return v;
        const Money m = v.value<Money>();
        return db_.engine() == Engine::Postgres ? QVariant(m.toDecimalString()) : QVariant(m.toDouble());
    }

    Db& db_;
    QString table_;
    QStringList columns_;
    int perStatement_;
    QVariantList pending_;
    QSqlQuery full_;
    QSqlQuery partial_;
    int fullRows_ = 0;
    int partialRows_ = 0;
};

// Splits a UTF-8 comma list into column names. The order must match the order of values passed to
// add().
QStringList cols(const char* list) { return u8(list).split(QLatin1Char(',')); }

// Money that moves outside the order lines, as the business operations and
// the operator's hand entries write it to the ledger: a day's few ticket
// sales, deposits, rents, refunds and expenses.
struct LedgerKind {
    const char* name;
    bool income;
    // Fractional averages are met by rounding up at random each day, as done where the day's
    // ledger rows are drawn.
    double perDay;  // how many a day, on average
    int leastYuan;
    int mostYuan;
    // Decides the entry type written and whether the row names an order document: hand entries
    // never do.
    bool byHand;
};
const std::array<LedgerKind, 14> kLedgerKinds = {{
    {"水票销售", true, 3.0, 100, 600, false},
    {"租桶押金", true, 1.0, 30, 90, false},
    {"桶租金收取", true, 0.6, 10, 60, false},
    {"饮水机租金", true, 0.3, 20, 100, false},
    {"收饮水机押金", true, 0.2, 100, 300, false},
    {"饮水机清洗", true, 0.5, 10, 30, false},
    {"桶押金返还", false, 0.5, 30, 90, false},
    {"返还饮水机押金", false, 0.15, 100, 300, false},
    {"水票回收", false, 0.3, 10, 200, false},
    {"其他收入", true, 0.2, 5, 200, true},
    {"水电费支出", false, 0.1, 100, 800, true},
    {"运费支出", false, 0.4, 20, 300, true},
    {"送水工工资支出", false, 0.07, 2000, 5000, true},
    {"招待费支出", false, 0.1, 50, 500, true},
}};

// Converts fen to Money units at 100 units a fen, so yuanFen(50) is half a yuan.
Money yuanFen(qint64 fen) { return Money::fromUnits(fen * 100); }

} // namespace

GeneratedCounts generateStation(Db& db, const StationSize& size, const std::function<void(const QString&)>& progress)
{
    Random rnd(size.seed);
    GeneratedCounts counts;
    // Skips waiting for the disk on each commit in SQLite to speed up bulk loading.
    if (db.engine() == Engine::Sqlite)
        db.exec(QStringLiteral("pragma synchronous=off"));

    // ---- small tables ----
    std::vector<std::vector<QString>> areas(kDistricts.size());
    {
        // The lookup tables are few rows each and go in one transaction with plain statements
        // instead of batches.
        Transaction tx(db);
        for (std::size_t d = 0; d < kDistricts.size(); ++d) {
            db.exec(QStringLiteral("insert into 区域 (区域) values (:r)"), {{QStringLiteral("r"), u8(kDistricts[d])}});
            for (int a = 0; a < 8; ++a) {
                // Each district gets eight area names mixed from the head and tail lists. For
                // district 1 and area 2 this gives head (5 + 6) % 16 = 11 and tail 3.
                const QString area = u8(kAreaHeads[(d * 5 + std::size_t(a) * 3) % kAreaHeads.size()])
                                     + u8(kAreaTails[(d + std::size_t(a)) % kAreaTails.size()]);
                areas[d].push_back(area);
                db.exec(QStringLiteral("insert into 小区域 (区域,小区域) values (:r,:a)"),
                        {{QStringLiteral("r"), u8(kDistricts[d])}, {QStringLiteral("a"), area}});
            }
        }
        for (const Type& t : kTypes)
            db.exec(QStringLiteral("insert into 客户类型 (客户类型,提成) values (:t,:c)"),
                    {{QStringLiteral("t"), u8(t.name)}, {QStringLiteral("c"), QVariant::fromValue(yuanFen(t.commissionFen))}});
        // The single warehouse; every stock, order and movement row below names it.
        db.exec(QStringLiteral("insert into 库房名称 (库房名称) values ('总库')"));
        for (const Product& p : kProducts) {
            db.exec(QStringLiteral("insert into 产品列表 (产品编号,产品类型,产品名称,产品单位,单价,进货价,水票优惠单价,业务员提成) "
                                   "values (:c,:t,:n,:u,:p,:b,:tp,:s)"),
                    {{QStringLiteral("c"), u8(p.code)}, {QStringLiteral("t"), u8(p.type)}, {QStringLiteral("n"), u8(p.name)},
                     {QStringLiteral("u"), u8(p.unit)}, {QStringLiteral("p"), QVariant::fromValue(Money::yuan(p.priceYuan))},
                     {QStringLiteral("b"), QVariant::fromValue(Money::yuan(p.priceYuan / 2))},
                     {QStringLiteral("tp"), QVariant::fromValue(Money::yuan(p.ticketPriceYuan))},
                     {QStringLiteral("s"), QVariant::fromValue(yuanFen(50))}});
            // Each product starts with 5000 in stock at its sale price. The purchase price above
            // is half the sale price, in whole yuan.
            db.exec(QStringLiteral("insert into 库存总表 (库房名称,产品名称,单价,数量) values ('总库',:n,:p,:q)"),
                    {{QStringLiteral("n"), u8(p.name)}, {QStringLiteral("p"), QVariant::fromValue(Money::yuan(p.priceYuan))},
                     {QStringLiteral("q"), 5000}});
        }
        for (const char* w : kWorkers)
            db.exec(QStringLiteral("insert into 员工列表 (姓名,电话,所用车辆,配送提成) values (:n,:p,'三轮车','是')"),
                    {{QStringLiteral("n"), u8(w)}, {QStringLiteral("p"), QStringLiteral("139") + rnd.digits(8)}});
        for (const char* s : kSalespeople)
            db.exec(QStringLiteral("insert into 业务员表 (姓名) values (:n)"), {{QStringLiteral("n"), u8(s)}});
        tx.commit();
    }

    // ---- customers, kept in memory until their totals are known ----
    std::vector<Customer> customers(std::size_t(std::max(0, size.customers)));
    // One running counter per district, so customer codes count separately within each district.
    std::array<int, kDistricts.size()> codeSeq{};
    for (std::size_t i = 0; i < customers.size(); ++i) {
        Customer& c = customers[i];
        const int d = rnd.below(int(kDistricts.size()));
        // Seventy percent of customers get type 0; the rest get one of the other types evenly.
        const int t = rnd.unit() < 0.7 ? 0 : 1 + rnd.below(int(kTypes.size()) - 1);
        c.region = u8(kDistricts[std::size_t(d)]);
        // The sub-area is drawn from the customer's own district, so area and district always
        // agree.
        c.subArea = areas[std::size_t(d)][std::size_t(rnd.below(8))];
        c.type = u8(kTypes[std::size_t(t)].name);
        c.commissionFen = kTypes[std::size_t(t)].commissionFen;
        c.name = u8(rnd.pick(kSurnames)) + u8(rnd.pick(kGiven));
        if (t != 0)
            c.company = u8(rnd.pick(kCompanyHeads)) + u8(rnd.pick(kCompanyTails));
        // A mobile number is 1, a second digit from 3 to 9, and nine more digits. A landline
        // starts with 5 to 8 and has eight digits in all.
        const QString mobile = QStringLiteral("1") + QChar(u'3' + rnd.below(7)) + rnd.digits(9);
        const QString landline = QChar(u'5' + rnd.below(4)) + rnd.digits(7);
        const double kind = rnd.unit();
        // Sixty-five percent get a mobile number, twenty percent a landline, and fifteen percent
        // both, separated by a space.
        c.phone = kind < 0.65 ? mobile : kind < 0.85 ? landline : mobile + QLatin1Char(' ') + landline;
        c.address = c.region + u8(rnd.pick(kRoads)) + QString::number(1 + rnd.below(300)) + u8("号") + c.subArea
                    + QString::number(1 + rnd.below(40)) + u8("号楼") + QString::number(1 + rnd.below(6)) + u8("单元")
                    + QString::number(1 + rnd.below(24)) + QStringLiteral("%1").arg(1 + rnd.below(4), 2, 10, QLatin1Char('0'))
                    + u8("室");
        // The district code plus a five-digit count within that district, so the third customer of
        // district 1 gets HD00003.
        c.code = QString::fromLatin1(kDistrictCodes[std::size_t(d)])
                 + QStringLiteral("%1").arg(++codeSeq[std::size_t(d)], 5, 10, QLatin1Char('0'));
        if (rnd.chance(0.3))
            c.salesperson = u8(rnd.pick(kSalespeople));
    }
    progress(QStringLiteral("%1 位客户已生成").arg(customers.size()));

    // ---- order lines ----
    BatchInsert lines(db, QStringLiteral("产品销售开票"),
                      cols("单据编号,购物日期,产品名称,数量,应付货款,配送工,客户编号,提成,欠款,区域,地址,电话,时间,收款方式,"
                           "客户姓名,小区域,销售单价,已发数量,发货完毕,是否预约,发货备注,交款完毕,手工编号,操作员,单位,"
                           "发货时间,回单登记,客户类型,库房名称,产品类型,实付货款,实付票数,签单数,签单日期,签单人姓名,"
                           "结算日期,回桶名称,回桶数量"),
                      100);
    // The ledger: a delivery receipt per cash order paid, and the day's
    // other money. Its numbers come from a stream of their own, so that the
    // rest of the station is the same as before the ledger was generated.
    BatchInsert ledger(db, QStringLiteral("费用登记表"), cols("资金名称,金额,经手人,时间,资金类型,录入类型,单据编号"), 200);
    // A separate stream for the ledger: its draws leave rnd untouched, so customers, orders and
    // stock come out the same with or without ledger generation.
    Random money(size.seed ^ 0x5EED1ED6E4ull);
    const auto ledgerRow = [&](const QString& name, bool income, Money amount, const QString& day, bool byHand,
                               const QString& doc) {
        // Expenses are stored as negative amounts. A missing document is stored as null rather
        // than an empty string.
        ledger.add({name, QVariant::fromValue(income ? amount : -amount), QStringLiteral("admin"), day,
                    income ? u8("收入") : u8("支出"), byHand ? u8("手工录入") : u8("业务生成"),
                    doc.isEmpty() ? QVariant() : QVariant(doc)});
        ++counts.ledgerRows;
    };
    // The generated span is exactly size.years calendar years ending on lastDay, both ends
    // included.
    const QDate first = size.lastDay.addYears(-size.years).addDays(1);
    const int n = int(customers.size());
    // The batches below are committed every 50000 lines instead of once, which keeps each
    // transaction bounded.
    db.handle().transaction();
    qint64 sinceCommit = 0;
    // With no customers the order loop does not run at all, because every order needs a customer
    // to draw.
    for (QDate day = first; n > 0 && day <= size.lastDay; day = day.addDays(1)) {
        const QString dayText = day.toString(QStringLiteral("yyyy-MM-dd"));
        const QString docPrefix = day.toString(QStringLiteral("yyyyMMdd"));
        const bool today = day == size.lastDay;
        // About ninety to a hundred and ten percent of the requested rate. With 500 lines a day,
        // the target is 450 plus 0..99, so 450 to 549.
        const int target = size.linesPerDay * 9 / 10 + rnd.below(std::max(1, size.linesPerDay / 5));
        int written = 0;
        int seq = 0;
        // The sequence cap keeps the document number at four digits, so a day never holds more
        // than 9999 orders.
        while (written < target && seq < 9999) {
            // Regular customers order far more often than the rest.
            const int ci = std::min(n - 1, int(std::pow(rnd.unit(), 1.6) * n));
            Customer& c = customers[std::size_t(ci)];
            // The document number is the day as yyyyMMdd plus a four-digit sequence, so it is
            // unique within the generated range.
            const QString doc = docPrefix + QStringLiteral("%1").arg(++seq, 4, 10, QLatin1Char('0'));
            const double pay = rnd.unit();
            // Seventy percent cash, fifteen tickets, seven IOU, five prepaid, two card and one
            // percent free.
            const QString method = pay < 0.70 ? u8("现金") : pay < 0.85 ? u8("水票") : pay < 0.92 ? u8("签单")
                                   : pay < 0.97 ? u8("预付款") : pay < 0.99 ? u8("水卡") : u8("免费");
            const QString worker = u8(rnd.pick(kWorkers));
            // Order times fall between 07:00 and 18:59, with random seconds.
            const int minute = 7 * 60 + rnd.below(12 * 60);
            const QString at = dayText + QStringLiteral(" %1:%2:%3").arg(minute / 60, 2, 10, QLatin1Char('0'))
                                             .arg(minute % 60, 2, 10, QLatin1Char('0')).arg(rnd.below(60), 2, 10, QLatin1Char('0'));
            // Orders before the last day are always delivered; on the last day forty percent are
            // still outstanding.
            const bool delivered = !today || rnd.chance(0.6);
            // Only IOU orders can be unpaid. Those before the last day are paid seventy percent of
            // the time, and those on the last day never are.
            const bool settled = method != u8("签单") || (!today && rnd.chance(0.7));
            const double many = rnd.unit();
            // Eighty percent of orders have one line, seventeen percent two, and three percent
            // three.
            const int nLines = many < 0.8 ? 1 : many < 0.97 ? 2 : 3;
            qint64 orderUnits = 0;
            Money orderCash;
            // The loop also stops when the day's target is reached, so the last order of a day may
            // get fewer lines than drawn.
            for (int l = 0; l < nLines && written < target; ++l, ++written) {
                // Eighty-five percent of lines are one of the four bucket products. Buckets come
                // in quantities of 1 to 3, and other goods one at a time.
                const int pi = rnd.unit() < 0.85 ? rnd.below(4) : 4 + rnd.below(3);
                const Product& p = kProducts[std::size_t(pi)];
                const int qty = p.bucket ? 1 + rnd.below(3) : 1;
                // Free orders cost nothing, and ticket orders use the ticket price.
                const Money price = method == u8("免费") ? Money() : Money::yuan(method == u8("水票") ? p.ticketPriceYuan : p.priceYuan);
                const Money amount = price * qty;
                const bool paidAtEntry = method == u8("预付款") || method == u8("免费");
                const bool iou = method == u8("签单");
                // Values follow the column list of lines exactly. The customer number is ci + 1
                // because the customer ids written later are 1-based.
                lines.add({doc, dayText, u8(p.name), qty, QVariant::fromValue(amount), worker, ci + 1,
                           QVariant::fromValue(p.bucket ? yuanFen(100) * qty : Money()),
                           QVariant::fromValue(settled ? Money() : amount), c.region, c.address, c.phone, at, method,
                           c.name, c.subArea, QVariant::fromValue(price), delivered ? qty : 0, delivered, false, QString(),
                           settled && (delivered || paidAtEntry), c.code, QStringLiteral("admin"), c.company,
                           delivered ? at : QString(), paidAtEntry ? u8("否") : QVariant(), c.type, u8("总库"), u8(p.type),
                           QVariant::fromValue(settled && method == u8("现金") ? amount : Money()),
                           method == u8("水票") ? qty : 0, iou ? qty : 0, iou ? QVariant(dayText) : QVariant(),
                           iou ? c.name : QVariant(), settled && delivered ? QVariant(dayText) : QVariant(),
                           p.bucket ? QVariant(u8(p.name)) : QVariant(), p.bucket && delivered ? qty : 0});
                c.units += qty;
                c.moneyUnits += amount.units();
                orderUnits += qty;
                if (settled && method == u8("现金"))
                    orderCash += amount;
            }
            // One ledger receipt per paid, delivered cash order, for the sum of its lines.
            if (settled && delivered && method == u8("现金"))
                ledgerRow(u8("送水收款"), true, orderCash, dayText, false, doc);
            ++c.orders;
            c.lastOrder = day;
            ++counts.orders;
        }
        for (const LedgerKind& k : kLedgerKinds) {
            // A whole number of rows a day around the kind's average.
            const int rows = int(k.perDay) + (money.chance(k.perDay - int(k.perDay)) ? 1 : 0);
            for (int r = 0; r < rows; ++r) {
                // A whole number of yuan, from leastYuan to mostYuan inclusive.
                const Money amount = Money::yuan(k.leastYuan + money.below(k.mostYuan - k.leastYuan + 1));
                // A business row names one of the day's orders.
                QString doc;
                if (!k.byHand)
                    doc = docPrefix + QStringLiteral("%1").arg(1 + money.below(std::max(1, seq)), 4, 10, QLatin1Char('0'));
                ledgerRow(u8(k.name), k.income, amount, dayText, k.byHand, doc);
            }
        }
        counts.orderLines += written;
        sinceCommit += written;
        // Batches are flushed before committing so that their queued rows land in the transaction
        // being closed.
        if (sinceCommit >= 50000) {
            lines.flush();
            ledger.flush();
            db.handle().commit();
            db.handle().transaction();
            sinceCommit = 0;
        }
        // Reports progress once per year, on its last day.
        if (day.month() == 12 && day.day() == 31)
            progress(QStringLiteral("%1 年的订单已写入，共 %2 行").arg(day.year()).arg(counts.orderLines));
    }
    lines.flush();
    ledger.flush();
    db.handle().commit();
    progress(QStringLiteral("订单共 %1 行，收支 %2 行").arg(counts.orderLines).arg(counts.ledgerRows));

    // ---- stock movements: a delivery from the maker most days, goods
    // issued to the shop now and then ----
    {
        // Stock movements use rnd again, after all orders, so they depend on the same draws as
        // before.
        BatchInsert in(db, QStringLiteral("入库明细表"),
                       cols("产品编号,产品名称,单价,数量,金额,原始单据编号,单据日期,备注,入库单号,入库时间,库房名称"), 200);
        BatchInsert out(db, QStringLiteral("出库明细表"),
                        cols("产品编号,产品名称,单价,数量,金额,原始单据编号,单据日期,备注,出库单号,出库时间,库房名称"), 200);
        db.handle().transaction();
        int supplierDoc = 0;
        for (QDate day = first; day <= size.lastDay; day = day.addDays(1)) {
            const QString dayText = day.toString(QStringLiteral("yyyy-MM-dd"));
            const QString number = day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("0001");
            // No supplier delivery on Sundays (Qt day 7). Every other day brings 50 to 199 of each
            // of the first three products.
            if (day.dayOfWeek() != 7) {
                ++supplierDoc;
                for (int pi = 0; pi < 3; ++pi) {
                    const Product& p = kProducts[std::size_t(pi)];
                    const int qty = 50 + rnd.below(150);
                    const Money price = Money::yuan(p.priceYuan / 2);
                    in.add({pi + 1, u8(p.name), QVariant::fromValue(price), qty, QVariant::fromValue(price * qty),
                            QStringLiteral("GY%1").arg(supplierDoc, 6, 10, QLatin1Char('0')), dayText, QString(), number,
                            dayText, u8("总库")});
                }
            }
            // Goods go out on days divisible by three. Each time, one of the non-bucket products
            // leaves at half price, 1 to 10 units.
            if (day.day() % 3 == 0) {
                const Product& p = kProducts[std::size_t(4 + rnd.below(3))];
                const Money price = Money::yuan(p.priceYuan / 2);
                const int qty = 1 + rnd.below(10);
                out.add({5, u8(p.name), QVariant::fromValue(price), qty, QVariant::fromValue(price * qty),
                         QStringLiteral("LY%1").arg(day.toJulianDay()), dayText, QString(), number, dayText, u8("总库")});
            }
        }
        in.flush();
        out.flush();
        db.handle().commit();
        progress(QStringLiteral("出入库明细已写入"));
    }

    // ---- customers, with the totals their orders gave them ----
    BatchInsert rows(db, QStringLiteral("客户资料"),
                     cols("id,客户类型,客户地区,联系电话,客户姓名,客户单位,身份证号,生日,联系地址,小区域,最后订水时间,手工编码,"
                          "备用1,洗机频率,最后洗机时间,下次洗机时间,订水总数量,订水总金额,订水总次数,业务员,提成,预付款剩余,积分"),
                     200);
    db.handle().transaction();
    for (int i = 0; i < n; ++i) {
        const Customer& c = customers[std::size_t(i)];
        const bool cleaning = rnd.chance(0.2);
        // The last cleaning falls within the 120 days before lastDay, and the next one is 90 days
        // after it.
        const QDate cleaned = size.lastDay.addDays(-rnd.below(120));
        const bool prepaid = rnd.chance(0.1);
        // Ids are given explicitly as i + 1 to match the customer numbers already used in the
        // order lines.
        rows.add({i + 1, c.type, c.region, c.phone, c.name, c.company,
                  rnd.chance(0.2) ? QVariant(QStringLiteral("110") + rnd.digits(15)) : QVariant(),
                  rnd.chance(0.3) ? QVariant(QStringLiteral("%1-%2-%3").arg(1950 + rnd.below(50)).arg(1 + rnd.below(12), 2, 10, QLatin1Char('0')).arg(1 + rnd.below(28), 2, 10, QLatin1Char('0')))
                                  : QVariant(),
                  c.address, c.subArea,
                  c.lastOrder.isValid() ? QVariant(c.lastOrder.toString(QStringLiteral("yyyy-MM-dd"))) : QVariant(), c.code,
                  rnd.chance(0.1) ? QVariant(u8("送货前请先打电话，白天家里没人时放门卫室")) : QVariant(QString()),
                  cleaning ? QVariant(90) : QVariant(),
                  cleaning ? QVariant(cleaned.toString(QStringLiteral("yyyy-MM-dd"))) : QVariant(),
                  cleaning ? QVariant(cleaned.addDays(90).toString(QStringLiteral("yyyy-MM-dd"))) : QVariant(), c.units,
                  QVariant::fromValue(Money::fromUnits(c.moneyUnits)), c.orders, c.salesperson,
                  QVariant::fromValue(yuanFen(c.commissionFen)),
                  QVariant::fromValue(prepaid ? Money::yuan(50 * (1 + rnd.below(10))) : Money()),
                  QVariant::fromValue(prepaid ? Money::yuan(rnd.below(500)) : Money())});
        // Flushes every 50000 customers so progress is reported only after those rows have been
        // sent.
        if ((i + 1) % 50000 == 0) {
            rows.flush();
            progress(QStringLiteral("%1 位客户已写入").arg(i + 1));
        }
    }
    rows.flush();
    // Ids were given explicitly; the counter must carry on after them.
    if (db.engine() == Engine::Postgres && n > 0)
        db.exec(QStringLiteral("select setval(pg_get_serial_sequence('客户资料','id'), :n)"), {{QStringLiteral("n"), n}});
    db.handle().commit();
    counts.customers = n;
    // Runs after the customer rows are committed, because it reads the customer count back from
    // 客户资料.
    generateAccounts(db, size, progress);
    // Refreshes the planner statistics after the bulk load.
    if (db.engine() == Engine::Sqlite)
        db.exec(QStringLiteral("analyze"));
    else
        db.exec(QStringLiteral("vacuum analyze"));
    return counts;
}

qint64 generateAccounts(Db& db, const StationSize& size, const std::function<void(const QString&)>& progress)
{
    // A stream of its own, seeded from the same seed, so the accounts can be generated against the
    // customers already written.
    Random rnd(size.seed + 7);
    // The highest customer id sets the range for drawing customers. Without customers, no accounts
    // are written.
    const qint64 n = db.scalar(QStringLiteral("select coalesce(max(id),0) from 客户资料")).toLongLong();
    if (n == 0)
        return 0;
    const QDate first = size.lastDay.addYears(-size.years).addDays(1);
    BatchInsert sales(db, QStringLiteral("水票销售明细"),
                      cols("客户编号,商品名称,购买数量,应付货款,实付货款,时间,客户名称,时间编号,单价,备注,联系地址,"
                           "赠送水票名称,赠送水票数量,赠送饮水机名称,赠送饮水机数量,赠送饮水机库房"),
                      100);
    BatchInsert tracking(db, QStringLiteral("水票跟踪"),
                         cols("水票号码,购买人,销售人,购买时间,购买人编号,购买人地址,销售编号,消费时间,消费人,消费地址,收票人,单据编号"),
                         200);
    BatchInsert cards(db, QStringLiteral("水卡销售明细"),
                      cols("客户编号,商品名称,购买数量,应付货款,实付货款,时间,客户名称,时间编号"), 100);
    std::map<std::pair<qint64, int>, qint64> ticketsLeft, cardsLeft;
    std::array<qint64, 4> sold{};
    // A counter starting from the first day's 08:00 in milliseconds. It is incremented for every
    // ticket sale, card sale and rental, so each of them gets a distinct key.
    qint64 key = QDateTime(first, QTime(8, 0)).toMSecsSinceEpoch();
    qint64 number = 100000;
    qint64 count = 0;
    db.handle().transaction();
    for (QDate day = first; day <= size.lastDay; day = day.addDays(1)) {
        const QString dayText = day.toString(QStringLiteral("yyyy-MM-dd"));
        // Zero to five ticket sales a day, each of 10 to 50 tickets for one of the bucket products
        // at its ticket price.
        for (int s = rnd.below(6); s > 0; --s) {
            const qint64 customer = 1 + rnd.below(int(n));
            const int pi = rnd.below(4);
            const Product& p = kProducts[std::size_t(pi)];
            const int qty = 10 * (1 + rnd.below(5));
            const Money price = Money::yuan(p.ticketPriceYuan);
            const QString at = dayText + QStringLiteral(" %1:%2:00").arg(8 + rnd.below(10), 2, 10, QLatin1Char('0')).arg(rnd.below(60), 2, 10, QLatin1Char('0'));
            const QString saleKey = QString::number(++key);
            sales.add({customer, u8(p.name), qty, QVariant::fromValue(price * qty), QVariant::fromValue(price * qty), at,
                       u8("客户") + QString::number(customer), saleKey, QVariant::fromValue(price), QString(), QString(),
                       QString(), 0, QString(), 0, QString()});
            qint64 used = 0;
            // A third of sales get a numbered tracking row per ticket, each spent with seventy
            // percent chance. For the rest, the spent count is drawn directly.
            if (rnd.chance(0.33)) {
                for (int t = 0; t < qty; ++t) {
                    const bool spent = rnd.chance(0.7);
                    used += spent;
                    tracking.add({QStringLiteral("P") + QString::number(++number), u8("客户") + QString::number(customer),
                                  QStringLiteral("admin"), dayText, customer, QString(), saleKey,
                                  spent ? QVariant(dayText) : QVariant(), spent ? QVariant(u8("客户") + QString::number(customer)) : QVariant(),
                                  QVariant(), spent ? QVariant(u8(kWorkers[std::size_t(rnd.below(int(kWorkers.size())))])) : QVariant(),
                                  QVariant()});
                }
            } else {
                used = rnd.below(qty + 1);
            }
            // Remaining tickets are summed per customer and product. Because std::map keeps its
            // keys ordered, the balance rows come out sorted by customer.
            ticketsLeft[{customer, pi}] += qty - used;
            sold[std::size_t(pi)] += qty;
            ++count;
        }
        // On half the days, one card sale of 10 to 30 units at the full price.
        if (rnd.chance(0.5)) {
            const qint64 customer = 1 + rnd.below(int(n));
            const int pi = rnd.below(4);
            const Product& p = kProducts[std::size_t(pi)];
            const int qty = 10 * (1 + rnd.below(3));
            cards.add({customer, u8(p.name), qty, QVariant::fromValue(Money::yuan(p.priceYuan) * qty),
                       QVariant::fromValue(Money::yuan(p.priceYuan) * qty), dayText + QStringLiteral(" 10:00:00"),
                       u8("客户") + QString::number(customer), QString::number(++key)});
            cardsLeft[{customer, pi}] += rnd.below(qty + 1);
        }
    }
    sales.flush();
    tracking.flush();
    cards.flush();
    // Balances are written only after every sale has been counted, so each customer and product
    // pair becomes exactly one row.
    BatchInsert balances(db, QStringLiteral("客户水票总表"), cols("客户编号,客户名称,产品名称,还剩数量"), 200);
    for (const auto& [k, left] : ticketsLeft)
        balances.add({k.first, u8("客户") + QString::number(k.first), u8(kProducts[std::size_t(k.second)].name), left});
    balances.flush();
    BatchInsert cardBalances(db, QStringLiteral("客户水卡总表"), cols("客户编号,客户名称,产品名称,还剩数量,手工编号,联系地址"), 200);
    for (const auto& [k, left] : cardsLeft)
        cardBalances.add({k.first, u8("客户") + QString::number(k.first), u8(kProducts[std::size_t(k.second)].name), left,
                          QString(), QString()});
    cardBalances.flush();
    for (std::size_t pi = 0; pi < sold.size(); ++pi)
        db.exec(QStringLiteral("insert into 水票库存表 (商品名称,数量) values (:p,:n)"),
                {{QStringLiteral("p"), u8(kProducts[pi].name)}, {QStringLiteral("n"), 100000 - sold[pi] % 100000}});

    // Buckets: a rental or a loan for one customer in five, some of it back.
    BatchInsert rentals(db, QStringLiteral("出租桶"),
                        cols("产品名称,客户编号,桶数,时间,客户姓名,收取押金,未还数量,库房名称,租桶编号"), 200);
    BatchInsert rentalJournal(db, QStringLiteral("出租桶明细"),
                              cols("产品名称,客户编号,桶数,时间,客户姓名,收取押金,库房名称,租桶编号"), 200);
    BatchInsert loans(db, QStringLiteral("欠桶"), cols("产品名称,客户编号,桶数,时间,客户姓名,未还数量"), 200);
    BatchInsert loanJournal(db, QStringLiteral("欠桶明细表"), cols("产品名称,客户编号,桶数,时间,客户姓名"), 200);
    // About one customer in five has buckets out: sixty percent as a rental with a 30-yuan deposit
    // per bucket, the rest as a loan.
    for (qint64 c = 1; c <= n; ++c) {
        if (!rnd.chance(0.2))
            continue;
        const Product& p = kProducts[std::size_t(rnd.below(4))];
        const int buckets = 1 + rnd.below(4);
        // The date is drawn within years × 365 days of the first day.
        const QString at = first.addDays(rnd.below(size.years * 365)).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 10:00:00");
        const QString name = u8("客户") + QString::number(c);
        if (rnd.chance(0.6)) {
            const QString rentalKey = u8("租") + QString::number(++key);
            const Money deposit = Money::yuan(30) * buckets;
            // Between one bucket and all of them are still unreturned.
            rentals.add({u8(p.name), c, buckets, at, name, QVariant::fromValue(deposit), 1 + rnd.below(buckets), u8("总库"), rentalKey});
            rentalJournal.add({u8(p.name), c, buckets, at, name, QVariant::fromValue(deposit), u8("总库"), rentalKey});
        } else {
            loans.add({u8(p.name), c, buckets, at, name, 1 + rnd.below(buckets)});
            loanJournal.add({u8(p.name), c, buckets, at, name});
        }
    }
    rentals.flush();
    rentalJournal.flush();
    loans.flush();
    loanJournal.flush();
    // One transaction holds all the account tables, including the batches flushed above.
    db.handle().commit();
    progress(QStringLiteral("水票销售 %1 笔，跟踪号码 %2 个").arg(count).arg(number - 100000));
    return count;
}

} // namespace ts::bench
