// Every table is written by the one folder whose schema part holds it; other
// folders call that folder's functions. This reads the SQL in every source
// file and names each write that breaks the rule.

#include "storage/schema.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <cstdio>
#include <utility>

namespace ts {
namespace {

// The sources, beside the program's assets folder.
const QString kSourceDir = QDir(QStringLiteral(TS_ASSETS "/../src")).absolutePath();

// Writes whose table is named at run time, which reading the source cannot
// check: each (file, placeholder) here was read by hand instead.
const QList<std::pair<QString, QString>> kTableNamedAtRunTime{
    // The helper of the upgrade steps gives a part's yes/no columns their
    // default; the step that calls it names its own table.
    {QStringLiteral("storage/schema_version.cpp"), QStringLiteral("%1")},
};

// Temporary: writes outside the owner that the code still makes, each
// (file, table) on its own. Each goes when the write moves behind its
// owner's functions; an entry that no longer happens fails the test, so the
// list only shrinks until it is empty.
const QList<std::pair<QString, QString>> kWritesStillOutsideTheOwner{};

struct SqlWrite {
    int line;
    QString table;  // "%1" or empty: named at run time
};

// A string literal of the source, adjacent literals joined as the compiler
// joins them; `starts` holds where each piece begins in `text` and on which
// line.
struct Literal {
    QString text;
    QList<std::pair<int, int>> starts;

    int lineAt(int offset) const
    {
        int line = starts.first().second;
        int from = 0;
        for (const auto& [start, startLine] : starts) {
            if (start > offset)
                break;
            line = startLine;
            from = start;
        }
        return line + int(text.mid(from, offset - from).count(QLatin1Char('\n')));
    }
};

// The string literals of a C++ source, comments and character literals
// skipped.
QList<Literal> literals(const QString& src)
{
    QList<Literal> found;
    int line = 1;
    int lastEnd = 0;  // where the previous literal ended
    const int n = int(src.size());
    for (int i = 0; i < n;) {
        const QChar c = src.at(i);
        if (c == QLatin1Char('\n')) {
            ++line;
            ++i;
        } else if (src.mid(i, 2) == QStringLiteral("//")) {
            while (i < n && src.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (src.mid(i, 2) == QStringLiteral("/*")) {
            const int end = int(src.indexOf(QStringLiteral("*/"), i + 2));
            const int stop = end < 0 ? n : end + 2;
            line += int(src.mid(i, stop - i).count(QLatin1Char('\n')));
            i = stop;
        } else if (c == QLatin1Char('\'') && !(i > 0 && src.at(i - 1).isLetterOrNumber())) {
            for (++i; i < n && src.at(i) != QLatin1Char('\''); ++i)
                if (src.at(i) == QLatin1Char('\\'))
                    ++i;
            ++i;
        } else if (c == QLatin1Char('"')) {
            const int startLine = line;
            const int open = i;
            QString text;
            if (i > 0 && src.at(i - 1) == QLatin1Char('R')) {
                const int paren = int(src.indexOf(QLatin1Char('('), i));
                const QString close = QLatin1Char(')') + src.mid(i + 1, paren - i - 1) + QLatin1Char('"');
                const int end = int(src.indexOf(close, paren));
                text = src.mid(paren + 1, end - paren - 1);
                line += int(text.count(QLatin1Char('\n')));
                i = end + int(close.size());
            } else {
                for (++i; i < n && src.at(i) != QLatin1Char('"'); ++i) {
                    if (src.at(i) == QLatin1Char('\\'))
                        text += src.at(i++);
                    text += src.at(i);
                }
                ++i;
            }
            // Only white space and an encoding prefix between two literals:
            // one literal to the compiler.
            static const QRegularExpression between(QStringLiteral("^\\s*(u8|u|U|L)?R?$"));
            if (!found.isEmpty() && between.match(src.mid(lastEnd, open - lastEnd)).hasMatch()) {
                Literal& l = found.last();
                l.starts.append({int(l.text.size()), startLine});
                l.text += text;
            } else {
                found.append({text, {{0, startLine}}});
            }
            lastEnd = i;
        } else {
            ++i;
        }
    }
    return found;
}

// The writes in a source: insert into, update … set and delete from, in
// any case. An update that names no table before set is a trigger's
// `update of … on`, a select's `for update`, an upsert's `do update set`:
// none writes a table by that name.
QList<SqlWrite> sqlWrites(const QString& source)
{
    static const QRegularExpression write(
        QStringLiteral("\\b(?:insert\\s+(?:or\\s+\\w+\\s+)?into\\b\\s*([^\\s(;]*)|delete\\s+from\\b\\s*([^\\s;)]*)|"
                       "update\\s+([^\\s;]+)\\s+set\\b|update\\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression forUpdate(QStringLiteral("\\bfor\\s+update\\s*$"),
                                              QRegularExpression::CaseInsensitiveOption);
    QList<SqlWrite> writes;
    for (const Literal& l : literals(source)) {
        for (auto it = write.globalMatch(l.text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (m.captured(0).trimmed().compare(QStringLiteral("update"), Qt::CaseInsensitive) == 0 &&
                forUpdate.match(l.text).hasMatch())
                continue;
            QString table = m.captured(1) + m.captured(2) + m.captured(3);
            // A quoted name is the same table.
            table.remove(QLatin1Char('\\')).remove(QLatin1Char('"'));
            writes.append({l.lineAt(int(m.capturedStart(0))), table});
        }
    }
    return writes;
}

bool namedAtRunTime(const QString& table)
{
    return table.isEmpty() || table.startsWith(QLatin1Char('%'));
}

// Table (or other object a part writes by name) → the folder that owns it,
// read from the schema parts. `clashes` gets every name two parts claim.
QHash<QString, QString> owners(QStringList* clashes)
{
    QHash<QString, QString> map;
    const auto claim = [&](const QString& name, const QString& folder) {
        if (map.contains(name))
            *clashes << QStringLiteral("%1: %2 and %3").arg(name, map.value(name), folder);
        map.insert(name, folder);
    };
    for (const SchemaPart& p : schemaParts()) {
        for (const TableDef& t : p.tables)
            claim(t.name, p.folder);
        for (const QString& o : p.otherObjects)
            claim(o, p.folder);
    }
    return map;
}

struct Violation {
    QString file;  // under src/
    int line;
    QString table;

    QString text(const QHash<QString, QString>& owner) const
    {
        if (namedAtRunTime(table))
            return QStringLiteral("%1:%2 writes a table named at run time (%3)").arg(file).arg(line).arg(table);
        if (!owner.contains(table))
            return QStringLiteral("%1:%2 writes %3, which no schema part holds").arg(file).arg(line).arg(table);
        return QStringLiteral("%1:%2 writes %3, which %4/ owns").arg(file).arg(line).arg(table, owner.value(table));
    }
};

// The writes of one file (its path under src/) that its folder may not make.
QList<Violation> violations(const QString& file, const QString& source, const QHash<QString, QString>& owner)
{
    const QString folder = file.section(QLatin1Char('/'), 0, 0);
    QList<Violation> found;
    for (const SqlWrite& w : sqlWrites(source)) {
        const bool allowed = namedAtRunTime(w.table) ? kTableNamedAtRunTime.contains({file, w.table})
                                                     : owner.value(w.table) == folder;
        if (!allowed)
            found.append({file, w.line, w.table});
    }
    return found;
}

QString readSource(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

TEST(Ownership, TheReaderFindsEachWriteWithItsLineAndTable)
{
    struct Case {
        const char* source;
        QList<std::pair<int, const char*>> writes;
    };
    const Case cases[] = {
        {"db.run(QStringLiteral(\"update 客户资料 set 积分=0 where id=:id\"));", {{1, "客户资料"}}},
        {"q(\"INSERT INTO 费用登记表 (金额) values (1)\");\nq(\"Delete From 欠桶 where id=1\");",
         {{1, "费用登记表"}, {2, "欠桶"}}},
        // Adjacent literals are one statement, wherever the split falls.
        {"q(QStringLiteral(\"select 1\");\nq(QStringLiteral(\"insert into \"\n   \"登陆 (用户) \"\n \"values (:u)\"));",
         {{2, "登陆"}}},
        {"q(\"delete from\" u8\" 销售临时表\");", {{1, "销售临时表"}}},
        {"q(\"x\", \"y\"\n  \"z; update 产品销售开票 set 数量=1\");", {{2, "产品销售开票"}}},
        {"q(\"insert into kehu_fts(kehu_fts) values ('rebuild')\");", {{1, "kehu_fts"}}},
        {"q(\"update \\\"欠桶\\\" set 桶数=1\");", {{1, "欠桶"}}},
        {"q(R\"(\nupdate 欠桶\n set 桶数=1)\");", {{2, "欠桶"}}},
        // Named at run time.
        {"q(QStringLiteral(\"update %1 set %2=:v\").arg(t, c));", {{1, "%1"}}},
        {"q(QStringLiteral(\"insert into \") + table);", {{1, ""}}},
        // Not writes: comments, a trigger's column list, a row lock, an
        // upsert's second half, a character literal holding a quote.
        {"// update 客户资料 set 积分=0\n/* delete from 欠桶 */", {}},
        {"q(\"create trigger t after update of 客户姓名 on 客户资料 begin select 1; end\");", {}},
        {"q(\"select id from 欠桶 where id=1 for update\");", {}},
        {"q(\"on conflict (id) do update set 桶数=1\");", {}},
        {"if (c == '\"') q(\"select 1\"); // \"delete from 欠桶\"", {}},
    };
    for (const Case& c : cases) {
        QList<std::pair<int, QString>> want;
        for (const auto& [line, table] : c.writes)
            want.append({line, QString::fromUtf8(table)});
        QList<std::pair<int, QString>> got;
        for (const SqlWrite& w : sqlWrites(QString::fromUtf8(c.source)))
            got.append({w.line, w.table});
        EXPECT_EQ(got, want) << c.source;
    }
}

TEST(Ownership, APlantedWriteOutsideTheOwnerFails)
{
    QStringList clashes;
    const QHash<QString, QString> owner = owners(&clashes);
    const QString planted = QStringLiteral(
        "Outcome Planted::run()\n"
        "{\n"
        "    db_.run(QStringLiteral(\"update 客户资料 set 积分=积分+:p \"\n"
        "                           \"where id=:id\"), b);\n"
        "    db_.run(QStringLiteral(\"insert into 产品销售开票 (单据编号) values (:no)\"), b);\n"
        "    db_.run(QStringLiteral(\"delete from 没有这张表\"));\n"
        "    db_.run(QStringLiteral(\"update %1 set 积分=0\").arg(t));\n"
        "}\n");
    const QList<Violation> found = violations(QStringLiteral("orders/planted.cpp"), planted, owner);
    QStringList texts;
    for (const Violation& v : found)
        texts << v.text(owner);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("orders/planted.cpp:3 writes 客户资料, which customers/ owns"),
                                  QStringLiteral("orders/planted.cpp:6 writes 没有这张表, which no schema part holds"),
                                  QStringLiteral("orders/planted.cpp:7 writes a table named at run time (%1)")}));
    // The owner's own folder may write it.
    EXPECT_EQ(violations(QStringLiteral("customers/planted.cpp"), QStringLiteral("q(\"update 客户资料 set 积分=0\");"), owner)
                  .size(),
              0);
}

TEST(Ownership, EveryTableIsWrittenOnlyByItsOwnersFolder)
{
    QStringList clashes;
    const QHash<QString, QString> owner = owners(&clashes);
    EXPECT_TRUE(clashes.isEmpty()) << "claimed by two parts:\n" << clashes.join('\n').toStdString();

    // Every part's folder exists, and every folder with a schema file
    // brings its part, so a part left out of the program's list shows.
    const QDir src(kSourceDir);
    ASSERT_TRUE(src.exists(QStringLiteral("storage/schema.cpp"))) << kSourceDir.toStdString();
    QSet<QString> partFolders;
    for (const SchemaPart& p : schemaParts()) {
        EXPECT_TRUE(src.exists(p.folder)) << p.folder.toStdString();
        partFolders.insert(p.folder);
    }
    for (QDirIterator it(kSourceDir, {QStringLiteral("*_schema.cpp")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString file = src.relativeFilePath(it.next());
        EXPECT_TRUE(partFolders.contains(file.section(QLatin1Char('/'), 0, 0))) << file.toStdString();
    }

    QStringList wrong;
    QStringList stillOutside;
    QSet<std::pair<QString, QString>> seen;
    int files = 0;
    for (QDirIterator it(kSourceDir, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        const QString file = src.relativeFilePath(path);
        ++files;
        for (const Violation& v : violations(file, readSource(path), owner)) {
            const std::pair<QString, QString> key{v.file, v.table};
            if (kWritesStillOutsideTheOwner.contains(key)) {
                seen.insert(key);
                stillOutside << v.text(owner);
            } else {
                wrong << v.text(owner);
            }
        }
    }
    EXPECT_GT(files, 100);
    EXPECT_TRUE(wrong.isEmpty()) << "written outside the owner's folder:\n" << wrong.join('\n').toStdString();
    for (const auto& entry : kWritesStillOutsideTheOwner)
        EXPECT_TRUE(seen.contains(entry)) << entry.first.toStdString() << " no longer writes "
                                          << entry.second.toStdString() << ": take it off the list";
    if (!stillOutside.isEmpty())
        std::printf("writes still outside their owner:\n  %s\n", stillOutside.join(QStringLiteral("\n  ")).toLocal8Bit().constData());
}

} // namespace
} // namespace ts
