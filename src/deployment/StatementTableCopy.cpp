// StatementTableCopy: the existence check and the copying block.
#include "deployment/StatementTableCopy.h"

#include "access/Query.h"
#include "deployment/InstallationQueries.h"

namespace deployment {

namespace {

// Both statements take the installation's name as :upor.
void bindOwner(dbaccess::Query& query, const QString& userName) {
    query.declareVariable(QStringLiteral("upor"), dbaccess::VariableType::String);
    query.setVariable(QStringLiteral("upor"), userName);
}

} // namespace

bool StatementTableCopy::exists(dbaccess::Session& session, const QString& userName) {
    dbaccess::Query quOrviEXSExists(session);
    quOrviEXSExists.setSqlText(InstallationQueries::orviExsExists());
    bindOwner(quOrviEXSExists, userName);
    quOrviEXSExists.execute();
    // The installation already has rows when the query returned at least one row, that is, when it
    // is not at eof after execute.
    return !quOrviEXSExists.eof();
}

void StatementTableCopy::copy(dbaccess::Session& session, const QString& userName) {
    dbaccess::Query quOrviEXS(session);
    // The copy is a block given as lines (setSql), while the existence check is a single text
    // (setSqlText).
    quOrviEXS.setSql(InstallationQueries::orviExsCopy());
    bindOwner(quOrviEXS, userName);
    quOrviEXS.execute();
}

} // namespace deployment
