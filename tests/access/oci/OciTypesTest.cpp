// The client library's binary forms: NUMBER's internal bytes and DATE's seven bytes.
#include "access/oci/OciTypes.h"
#include "access/oci/OracleNumber.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace dbaccess::oci;

namespace {

// Adapts a byte vector to decode's pointer-and-length arguments.
QVariant decoded(const std::vector<unsigned char>& bytes) {
    return OracleNumber::decode(bytes.data(), static_cast<int>(bytes.size()));
}

} // namespace

// Whole values that fit in 64 bits come back as qlonglong; fractions, wider whole values and the
// infinities come back as double.
TEST(OracleNumber, DecodesTheInternalFormatToWholeNumbersOrDoubles) {
    const struct {
        std::vector<unsigned char> bytes;
        QVariant value;
    } cases[] = {
        {{0x80}, QVariant(qlonglong(0))},
        {{0xC1, 0x02}, QVariant(qlonglong(1))},
        {{0xC2, 0x02}, QVariant(qlonglong(100))},
        {{0xC2, 0x02, 0x18}, QVariant(qlonglong(123))},
        {{0x3E, 0x64, 0x66}, QVariant(qlonglong(-1))},
        {{0x3D, 0x64, 0x4E, 0x66}, QVariant(qlonglong(-123))},
        {{0xC0, 0x33}, QVariant(0.5)},
        {{0x3F, 0x33, 0x66}, QVariant(-0.5)},
        {{0xC2, 0x02, 0x18, 0x2E, 0x3D}, QVariant(123.456)},
        {{0xCB, 0x02}, QVariant(1e20)},
        {{0xCA, 0x0A, 0x17, 0x22, 0x49, 0x04, 0x45, 0x37, 0x4E, 0x3B, 0x08},
         QVariant(qlonglong(std::numeric_limits<qint64>::max()))},
        {{0xCA, 0x0B}, QVariant(1e19)},   // whole, but beyond 64 bits
        // The far ends: finite numbers up to 9.99...E125 share the exponent byte 0xFF (and their
        // negatives 0x00) with the infinities, which the digits beyond them tell apart.
        {{0xFF, 0x0B}, QVariant(1e125)},
        {{0xFF, 0x02}, QVariant(1e124)},
        {{0x00, 0x5B, 0x66}, QVariant(-1e125)},
        {{0xFF, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64,
          0x64, 0x64, 0x64},
         QVariant(9.999999999999999999999999999999999999999e125)},
        {{0x00, 0x02, 0x66}, QVariant(-9.9e125)},
        {{0xFF, 0x65}, QVariant(std::numeric_limits<double>::infinity())},
        {{0x00}, QVariant(-std::numeric_limits<double>::infinity())},
        {{0x80, 0x02}, QVariant(1e-130)},
    };
    for (const auto& c : cases) {
        const QVariant v = decoded(c.bytes);
        SCOPED_TRACE(c.value.toString().toStdString());
        // The type is compared first, so a whole number returned as a double, or the reverse,
        // fails even when the values are equal.
        EXPECT_EQ(v.typeId(), c.value.typeId());
        // Doubles are compared within gtest's four-ULP tolerance rather than exactly; two
        // infinities of the same sign still compare equal.
        if (c.value.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(v.toDouble(), c.value.toDouble());
        else
            EXPECT_EQ(v, c.value);
    }
}

// dateToBytes fills kDateSize bytes and dateFromBytes must give back the same date and time.
TEST(OciTypes, DateBytesRoundTripAndFollowTheDocumentedLayout) {
    unsigned char bytes[kDateSize] = {};
    const QDateTime when(QDate(2011, 3, 15), QTime(13, 45, 7));
    dateToBytes(when, bytes);
    const unsigned char expected[kDateSize] = {120, 111, 3, 15, 14, 46, 8};
    // Bytes are checked one by one, with the index in the failure message, so the wrong byte is
    // named.
    for (int i = 0; i < kDateSize; ++i)
        EXPECT_EQ(bytes[i], expected[i]) << i;
    EXPECT_EQ(dateFromBytes(bytes), when);

    // The edges of the range: the first of 1900, the last second of 9999, and a year before the
    // common era, given as -45.
    for (const QDateTime& d : {QDateTime(QDate(1900, 1, 1), QTime(0, 0)), QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)),
                               QDateTime(QDate(-45, 3, 15), QTime(12, 0))}) {
        dateToBytes(d, bytes);
        EXPECT_EQ(dateFromBytes(bytes), d) << d.toString().toStdString();
    }
}
