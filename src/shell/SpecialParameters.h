// Writes one row of the tool's special-parameter table ORVI_UTIL.SORVANESYS.
#pragma once

#include <QString>

namespace dbaccess {
class DataSet;
}

namespace shell {

// Works on a spare data set of the main session, and commits what it wrote. The session's
// transaction may hold a window's uncommitted work, which is that window's to settle: the save
// then writes nothing and says so.
class SpecialParameters {
public:
    enum class Outcome { Saved, NoTable, WorkOpen };

    explicit SpecialParameters(dbaccess::DataSet& dataSet) : dataSet_(dataSet) {}

    // Inserts the parameter, or updates it when a row of that name exists. Values travel as bind
    // variables, so any text, quotes included, is stored as typed. NoTable when the table cannot
    // be read; WorkOpen when the session already holds uncommitted work; a failing insert, update
    // or commit throws the access layer's OracleError, with nothing of the save left behind.
    Outcome save(const QString& name, const QString& value, const QString& description);

private:
    dbaccess::DataSet& dataSet_;
};

} // namespace shell
