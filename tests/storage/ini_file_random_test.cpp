// Settings files as a person, a crashed editor or a wrong code page leaves
// them: reading never fails, and a value written reads back.

#include "storage/ini_file.h"
#include "storage/random_text.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ts {
namespace {

const QStringList kSections{QStringLiteral("一般设置"), QStringLiteral("COM1"), QStringLiteral("工作模式"), QStringLiteral("x")};
const QStringList kKeys{QStringLiteral("值"), QStringLiteral("目录"), QStringLiteral("Port"), QStringLiteral("k")};

QByteArray gb(const QString& text)
{
    QStringEncoder encode("GB18030");
    return encode(text);
}

// Lines of the kinds a settings file has, some of them damaged, in GB18030
// or as raw bytes.
QByteArray randomFile(test::RandomText& random)
{
    QByteArray out;
    if (random.chance(10))
        out += "\xEF\xBB\xBF";
    for (int n = random.below(30); n > 0; --n) {
        QString line;
        switch (random.below(5)) {
        case 0:
            line = QLatin1Char('[') + kSections.at(random.below(int(kSections.size()))) + QLatin1Char(']');
            break;
        case 1:
            line = kKeys.at(random.below(int(kKeys.size()))) + QStringLiteral(" = ") + random.text(u"值目录 \"'=;[]C:\\/", 20);
            break;
        case 2:
            line = QLatin1Char(';') + random.text(u"注释 ", 10);
            break;
        case 3:
            line = random.text(u"[]=; \t\"'abc值", 20);
            break;
        default:
            out += random.bytes(20);
            break;
        }
        out += random.chance(10) ? random.damaged(gb(line)) : gb(line);
        out += random.chance(50) ? "\r\n" : "\n";
    }
    return out;
}

TEST(IniFileRandom, AnyFileReadsAndAValueWrittenReadsBack)
{
    test::RandomText random;
    SCOPED_TRACE(random.trace());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shezhi.ini"));
    for (int round = 0; round < 200; ++round) {
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(randomFile(random));
        }
        IniFile ini = IniFile::load(path);
        for (const QString& s : kSections)
            for (const QString& k : kKeys)
                ini.value(s, k);
        if (!ini.isValid()) {
            EXPECT_FALSE(ini.errorString().isEmpty());
            EXPECT_FALSE(ini.save());
            continue;
        }
        const QString section = kSections.at(random.below(int(kSections.size())));
        const QString key = kKeys.at(random.below(int(kKeys.size())));
        const QString value = random.pick(u"值目录abcC:\\/=;[] ", 20).trimmed();
        ini.setValue(section, key, value);
        EXPECT_EQ(ini.value(section, key), value);
        QString error;
        ASSERT_TRUE(ini.save(&error)) << error.toStdString();
        EXPECT_EQ(IniFile::load(path).value(section, key), ini.value(section, key));
    }
}

} // namespace
} // namespace ts
