// Small reads of the data dictionary for the browsers' plain classes: a read-only data set with text variables, and one column of its rows.
#include "sqltools/DictionaryRead.h"

#include "access/DataSet.h"

namespace sqltools {

void openReadOnly(dbaccess::DataSet& dataSet, const QStringList& sql, const QList<QPair<QString, QString>>& variables) {
    dataSet.close();
    dataSet.setReadOnly(true);
    dataSet.setQueryAllRecords(true);
    dataSet.setSql(sql);
    dataSet.deleteVariables();
    for (const auto& [name, value] : variables) {
        dataSet.declareVariable(name, dbaccess::VariableType::String);
        dataSet.setVariable(name, value);
    }
    dataSet.open();
}

QStringList columnValues(dbaccess::DataSet& dataSet, const QString& field) {
    QStringList values;
    for (; !dataSet.isEmpty() && !dataSet.eof(); dataSet.next())
        values << dataSet.field(field).asString();
    return values;
}

} // namespace sqltools
