// NUMBER bytes to qlonglong or double.
#include "access/oci/OracleNumber.h"

#include <QByteArray>

#include <limits>

namespace dbaccess::oci {

namespace {

constexpr unsigned char kZero = 0x80;
constexpr unsigned char kSignBit = 0x80;
constexpr int kExponentBias = 65;
constexpr unsigned char kNegativeTerminator = 102;
constexpr unsigned char kLargestExponent = 0xFF;
constexpr unsigned char kInfinityDigit = 101;
// Whole numbers below 2^53 and powers of ten up to 10^22 are exact doubles, so that one division
// gives the correctly rounded value; beyond them the digits go through text.
constexpr qint64 kExactMantissa = qint64(1) << 53;
constexpr int kMaxExactPower = 22;

double powerOfTen(int n) {
    double p = 1.0;
    for (int i = 0; i < n; ++i)
        p *= 10.0;
    return p;
}

} // namespace

QVariant OracleNumber::decode(const unsigned char* bytes, int length) {
    if (length <= 0)
        return QVariant();
    const unsigned char head = bytes[0];
    if (head == kZero && length == 1)
        return QVariant(qlonglong(0));
    const bool positive = (head & kSignBit) != 0;
    // Infinity is written beyond the largest finite number (9.99...E125, whose exponent byte is
    // 0xFF too): +infinity as 0xFF followed by the digit byte 101, -infinity as the lone byte 0x00.
    if (!positive && length == 1)
        return QVariant(-std::numeric_limits<double>::infinity());
    if (positive && head == kLargestExponent && length >= 2 && bytes[1] == kInfinityDigit)
        return QVariant(std::numeric_limits<double>::infinity());
    // The exponent counts base-100 places; negative numbers store every byte complemented.
    const int exponent = ((positive ? head : static_cast<unsigned char>(~head)) & 0x7F) - kExponentBias;

    // The base-100 digits, as one whole number while it fits, and as decimal text besides.
    char digits[42];
    int digitCount = 0;
    int count = 0;
    qint64 mantissa = 0;
    bool fits = true;
    for (int i = 1; i < length; ++i) {
        if (!positive && bytes[i] == kNegativeTerminator)
            break;
        const int digit = positive ? bytes[i] - 1 : 101 - bytes[i];
        fits = fits && !__builtin_mul_overflow(mantissa, 100, &mantissa) && !__builtin_add_overflow(mantissa, digit, &mantissa);
        if (digitCount + 2 <= static_cast<int>(sizeof digits)) {
            digits[digitCount++] = static_cast<char>('0' + digit / 10);
            digits[digitCount++] = static_cast<char>('0' + digit % 10);
        }
        ++count;
    }
    // value = mantissa x 10^tenPower
    const int tenPower = 2 * (exponent - count + 1);

    if (fits && tenPower >= 0) {
        qint64 whole = mantissa;
        for (int i = 0; i < tenPower && fits; ++i)
            fits = !__builtin_mul_overflow(whole, 10, &whole);
        if (fits)
            return QVariant(static_cast<qlonglong>(positive ? whole : -whole));
    }
    if (fits && mantissa < kExactMantissa && tenPower < 0 && -tenPower <= kMaxExactPower) {
        const double value = static_cast<double>(mantissa) / powerOfTen(-tenPower);
        return QVariant(positive ? value : -value);
    }
    QByteArray text = positive ? QByteArray() : QByteArray("-");
    text.append(digits, digitCount).append('e').append(QByteArray::number(tenPower));
    return QVariant(text.toDouble());
}

} // namespace dbaccess::oci
