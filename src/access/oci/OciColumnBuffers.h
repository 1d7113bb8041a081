// The define buffers of a query: each column fetched into arrays, many rows a call, and read back as values.
#pragma once

#include "access/oci/OciStatement.h"

#include <QVariant>

#include <memory>
#include <vector>

namespace dbaccess::oci {

class OciColumnBuffers {
public:
    // Defines every column of the executed statement. LONG and LOB columns (and text too wide
    // for a fixed buffer) arrive piece by piece through a callback, so that they are read whole;
    // BFILE columns arrive as locators, through which each file is read after its row came.
    OciColumnBuffers(OciStatement& statement, const QList<ColumnAttributes>& columns);
    ~OciColumnBuffers();
    OciColumnBuffers(const OciColumnBuffers&) = delete;
    OciColumnBuffers& operator=(const OciColumnBuffers&) = delete;

    // How many rows one fetch call brings, at most.
    int rowsPerFetch() const { return rows_; }
    // Fetches the next rows into the buffers; returns how many came, 0 at the end. Throws OracleError.
    int fetch();
    QVariant value(int row, int column) const;

    struct Column;

private:
    void define(Column& column, int position);
    // The whole file behind a BFILE locator. Throws OracleError (ORA-22288 for a file the server
    // cannot open).
    QByteArray readFile(OCILobLocator* locator);

    OciStatement& statement_;
    std::vector<std::unique_ptr<Column>> columns_;
    int rows_ = 1;
    bool finished_ = false;
};

} // namespace dbaccess::oci
