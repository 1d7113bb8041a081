// Finds the input variables of a master query: ":I..." for whole numbers and ":S..." for texts.
#include "sqltools/MasterVariableScanner.h"

namespace sqltools {

MasterVariableScanner::Result MasterVariableScanner::scan(const QString& query) {
    Result result;
    for (qsizetype at = query.indexOf(u':'); at >= 0; at = query.indexOf(u':', at)) {
        ++at;
        const QChar letter = at < query.size() ? query.at(at).toUpper() : QChar();
        if (letter != u'I' && letter != u'S') {
            result.outcome = Outcome::WrongLetter;
            return result;
        }
        qsizetype end = at + 1;
        while (end < query.size() && (query.at(end).isLetterOrNumber() || query.at(end) == u'_'))
            ++end;
        const QString name = query.mid(at, end - at).toUpper();
        at = end;
        if (result.names.contains(name))
            continue;
        // The limit is checked only for a name not yet seen, so repeated uses of three known names
        // never count as a fourth.
        if (result.names.size() == kMaxVariables) {
            result.outcome = Outcome::TooMany;
            return result;
        }
        result.names << name;
    }
    return result;
}

} // namespace sqltools
