/*
 * Converts the gateway password to and from the form stored in 短信帐户.密码. Encoding turns the GB18030
 * bytes of the text into 6-bit groups written as characters offset by kFirstCode. Decoding
 * collects 6-bit groups back into bytes and reads them as GB18030.
 */
#include "sms/sms_password.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QStringEncoder>

namespace ts::sms {

namespace {

constexpr int kFirstCode = 60;
// The column never held more than this.
constexpr int kMostCharacters = 9999;

QByteArray gbBytes(const QString& text)
{
    QStringEncoder encode("GB18030");
    return encode(text);
}

QString gbText(const QByteArray& bytes)
{
    QStringDecoder decode("GB18030");
    return decode(bytes);
}

} // namespace

QString encodePassword(const QString& password)
{
    const QByteArray bytes = gbBytes(password);
    QString out;
    quint32 buffer = 0;
    int bits = 0;
    // Each byte is shifted into buffer, and every complete 6 bits becomes one character; masking
    // leaves fewer than 6 bits, so buffer never overflows. Example: "A" (0x41) gives group 16 with
    // 2 bits left over, then the padded group 16, so "LL".
    for (const char c : bytes) {
        buffer = (buffer << 8) | quint8(c);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += QChar(char16_t(kFirstCode + ((buffer >> bits) & 0x3f)));
        }
        buffer &= (1u << bits) - 1;
    }
    // The leftover bits are padded with zeros on the right to fill a last group.
    if (bits > 0)
        out += QChar(char16_t(kFirstCode + ((buffer << (6 - bits)) & 0x3f)));
    return out.left(kMostCharacters);
}

QString decodePassword(const QString& stored)
{
    QByteArray bytes;
    quint32 buffer = 0;
    int bits = 0;
    for (const QChar c : stored) {
        const int code = c.unicode();
        if (code < kFirstCode) {
            // Bits left over from an incomplete group are the zero filling.
            buffer = 0;
            bits = 0;
            bytes += gbBytes(QString(c));
            continue;
        }
        // The mask maps a character at or above kFirstCode+64 into the 0–63 range instead of
        // overflowing the group.
        buffer = (buffer << 6) | quint32((code - kFirstCode) & 0x3f);
        bits += 6;
        // A byte is emitted once 8 bits are collected; the zero padding left at the end never
        // reaches 8 bits and is dropped. Example: "LL" gives 12 bits, so one byte 0x41 with 4 zero
        // bits discarded.
        if (bits >= 8) {
            bits -= 8;
            bytes += char((buffer >> bits) & 0xff);
            buffer &= (1u << bits) - 1;
        }
    }
    return gbText(bytes);
}

} // namespace ts::sms
