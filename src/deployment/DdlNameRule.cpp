// The rule for user names and passwords that the installation manager splices into statement texts.
#include "deployment/DdlNameRule.h"

#include <algorithm>

namespace deployment {

bool DdlNameRule::fits(const QString& value) {
    return std::none_of(value.cbegin(), value.cend(),
                        [](QChar c) { return c == u'\'' || c == u'"' || c.isSpace(); });
}

QString DdlNameRule::refusal(const QString& caption) {
    return QStringLiteral("NEDOVOLJEN ZNAK (narekovaj ali presledek) V POLJU ") + caption;
}

} // namespace deployment
