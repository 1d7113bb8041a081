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

QString DdlNameRule::emptyRefusal(const QString& caption) {
    return QStringLiteral("POLJE %1 NE SME BITI PRAZNO").arg(caption);
}

} // namespace deployment
