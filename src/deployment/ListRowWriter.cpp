// Writes fields of one record of the script window's statement list back into its row.
#include "deployment/ListRowWriter.h"

#include "access/DataSet.h"
#include "access/OracleError.h"

namespace deployment {

void writeListRow(dbaccess::DataSet& list, int row, const QList<QPair<QString, QVariant>>& fields) {
    list.setRecNo(row + 1);
    try {
        list.edit();
        for (const auto& [name, value] : fields)
            list.setFieldValue(name, value);
        list.post();
    } catch (const dbaccess::OracleError&) {
        if (list.state() != dbaccess::DataSetState::Browse)
            list.cancel();
        throw;
    }
}

} // namespace deployment
