// Reads Oracle's internal NUMBER format, so that numbers arrive without a detour through text.
#pragma once

#include <QVariant>

namespace dbaccess::oci {

class OracleNumber {
public:
    // `bytes` holds the exponent byte and the base-100 mantissa (1 to 21 bytes, as a VARNUM
    // holds them after its length byte). Whole numbers that fit 64 bits come back as qlonglong,
    // every other number as double, as the embedded back end gives them.
    static QVariant decode(const unsigned char* bytes, int length);
};

} // namespace dbaccess::oci
