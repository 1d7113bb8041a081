// The rule for user names and passwords that the installation manager splices into statement texts.
#include "deployment/DdlNameRule.h"

#include "access/OracleName.h"

namespace deployment {

bool DdlNameRule::fits(const QString& value) {
    return value.isEmpty() || (dbaccess::isOracleName(value) && !value.startsWith(u'"'));
}

QString DdlNameRule::refusal(const QString& caption) {
    return QStringLiteral("NEDOVOLJEN ZNAK (ime je črka, nato črke, števke, _, $ ali #) V POLJU ") + caption;
}

QString DdlNameRule::emptyRefusal(const QString& caption) {
    return QStringLiteral("POLJE %1 NE SME BITI PRAZNO").arg(caption);
}

} // namespace deployment
