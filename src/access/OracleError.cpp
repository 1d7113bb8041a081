// Oracle error values of the access layer.
#include "access/OracleError.h"

namespace dbaccess {

OracleError::OracleError(int code, const QString& message, int line, int position)
    : code_(code), message_(message), line_(line), position_(position), what_(message.toUtf8()) {}

OracleError OracleError::fromCode(int code, const QString& text) {
    return OracleError(code, QStringLiteral("ORA-%1: %2").arg(code, 5, 10, QLatin1Char('0')).arg(text));
}

} // namespace dbaccess
