// Writes one row of the tool's special-parameter table ORVI_UTIL.SORVANESYS.
#include "shell/SpecialParameters.h"

#include "access/DataSet.h"
#include "access/OracleError.h"
#include "access/Session.h"
#include "shell/ShellQueries.h"

namespace shell {

SpecialParameters::Outcome SpecialParameters::save(const QString& name, const QString& value,
                                                   const QString& description)
{
    using dbaccess::VariableType;
    dbaccess::Session& session = dataSet_.session();
    if (session.inTransaction())
        return Outcome::WorkOpen;
    dataSet_.close();
    dataSet_.deleteVariables();
    dataSet_.setSql(queries::specialParameterCount());
    dataSet_.declareVariable(QStringLiteral("sprem"), VariableType::String);
    dataSet_.setVariable(QStringLiteral("sprem"), name);
    int count = 0;
    try {
        dataSet_.open();
        count = static_cast<int>(dataSet_.field(QStringLiteral("STEVILO")).asInteger());
        dataSet_.close();
    } catch (const dbaccess::OracleError&) {
        dataSet_.close();
        return Outcome::NoTable;
    }

    dataSet_.deleteVariables();
    if (count > 0)
        dataSet_.setSql(queries::specialParameterUpdate());
    else
        dataSet_.setSql(queries::specialParameterInsert());
    for (const auto& [bind, text] : {std::pair{QStringLiteral("sprem"), name},
                                     std::pair{QStringLiteral("vred"), value},
                                     std::pair{QStringLiteral("opis"), description}}) {
        dataSet_.declareVariable(bind, VariableType::String);
        dataSet_.setVariable(bind, text);
    }
    try {
        dataSet_.open();
        dataSet_.close();
        session.commit();
    } catch (...) {
        dataSet_.close();
        // The transaction held nothing else: undoing it undoes only this save.
        try {
            session.rollback();
        } catch (const dbaccess::OracleError&) {
        }
        throw;
    }
    return Outcome::Saved;
}

} // namespace shell
