// What a table refresh is built from: the names, key and columns the user chose, and the options.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace maintenance {

struct RefreshInputs {
    struct Column {
        QString name;
        bool ticked = false;
    };

    QString sourceOwner, sourceTable, link;   // the source is read through the link when one is given
    QString destOwner, destTable;             // the destination is always local
    QStringList keys;                         // "NAME TYPE", one per key column, at most nine
    QList<Column> columns;                    // in the table's column order
    bool update = true;
    bool deleteRows = false;
    bool sequence = false;
    QString seqField, seqName;
    bool procedure = false;
    QString procName;
    bool saveErrors = true;                   // without the pipe: errors to ORVI_UTIL.ORVI_ERR, else to the server output

    QString sourceName() const;
    QString destName() const;
};

} // namespace maintenance
