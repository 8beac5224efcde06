#pragma once

// Random and damaged text for the tests that feed a reader what no operator,
// file or device should send it. Each run draws a new seed unless
// TONGSHUI_TEST_SEED names one; a failure names the seed, so the same run
// can be repeated:
//
//   TEST(SomeReader, NeverLeavesItsBounds)
//   {
//       test::RandomText random;
//       SCOPED_TRACE(random.trace());
//       for (int i = 0; i < 2000; ++i)
//           check(reader(random.text(u"0123456789-.", 30)));
//   }

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <random>
#include <string>

namespace ts::test {

class RandomText {
public:
    RandomText() : seed_(chosenSeed()), engine_(seed_) {}

    std::uint64_t seed() const { return seed_; }
    std::string trace() const
    {
        return "seed " + std::to_string(seed_) + " (TONGSHUI_TEST_SEED=" + std::to_string(seed_) + " repeats it)";
    }

    // A whole number from 0 to n - 1.
    int below(int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(engine_)); }
    bool chance(int percent) { return below(100) < percent; }

    // Up to maxLength characters drawn from `alphabet`, now and then one
    // from anywhere in Unicode's first plane.
    QString text(QStringView alphabet, int maxLength)
    {
        QString out;
        const int n = below(maxLength + 1);
        for (int i = 0; i < n; ++i)
            out += chance(3) ? anyCharacter() : alphabet.at(below(int(alphabet.size())));
        return out;
    }
    // Up to maxLength characters of `alphabet` and nothing else.
    QString pick(QStringView alphabet, int maxLength)
    {
        QString out;
        for (int n = below(maxLength + 1); n > 0; --n)
            out += alphabet.at(below(int(alphabet.size())));
        return out;
    }
    QString digits(int maxLength) { return pick(u"0123456789", maxLength); }

    // `from` with a few characters changed, dropped, doubled or inserted.
    QString damaged(QString from, QStringView alphabet)
    {
        for (int k = below(4); k >= 0; --k) {
            const qsizetype at = from.isEmpty() ? 0 : below(int(from.size()));
            const QChar c = chance(30) ? anyCharacter() : alphabet.at(below(int(alphabet.size())));
            switch (below(4)) {
            case 0:
                if (!from.isEmpty())
                    from[at] = c;
                break;
            case 1:
                from.remove(at, 1);
                break;
            case 2:
                from.insert(at, from.mid(at, 1));
                break;
            default:
                from.insert(at, c);
                break;
            }
        }
        return from;
    }

    QByteArray bytes(int maxLength)
    {
        QByteArray out;
        const int n = below(maxLength + 1);
        for (int i = 0; i < n; ++i)
            out += char(below(256));
        return out;
    }
    // `from` with some bytes changed and perhaps cut short.
    QByteArray damaged(QByteArray from)
    {
        for (int k = below(8); k >= 0 && !from.isEmpty(); --k)
            from[below(int(from.size()))] = char(below(256));
        if (chance(20) && !from.isEmpty())
            from.truncate(below(int(from.size())));
        return from;
    }

    std::mt19937_64& engine() { return engine_; }

private:
    static std::uint64_t chosenSeed()
    {
        bool ok = false;
        const qulonglong fixed = qEnvironmentVariable("TONGSHUI_TEST_SEED").toULongLong(&ok);
        return ok ? fixed : std::random_device{}();
    }
    QChar anyCharacter()
    {
        char16_t u = char16_t(below(0x10000));
        // A lone surrogate is no character; a few stand in for the damage a
        // wrongly decoded file does.
        if (u >= 0xD800 && u <= 0xDFFF && !chance(10))
            u = 0xFFFD;
        return QChar(u);
    }

    std::uint64_t seed_;
    std::mt19937_64 engine_;
};

} // namespace ts::test
