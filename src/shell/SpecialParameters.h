// Writes one row of the tool's special-parameter table ORVI_UTIL.SORVANESYS.
#pragma once

#include <QString>

namespace dbaccess {
class DataSet;
}

namespace shell {

// Works on a spare data set of the main session. The change is left uncommitted in the session's
// transaction, so other sessions see it only after the main session commits.
class SpecialParameters {
public:
    enum class Outcome { Saved, NoTable };

    explicit SpecialParameters(dbaccess::DataSet& dataSet) : dataSet_(dataSet) {}

    // Inserts the parameter, or updates it when a row of that name exists. Values travel as bind
    // variables, so any text, quotes included, is stored as typed. NoTable when the table cannot
    // be read; a failing insert or update throws the access layer's OracleError.
    Outcome save(const QString& name, const QString& value, const QString& description);

private:
    dbaccess::DataSet& dataSet_;
};

} // namespace shell
