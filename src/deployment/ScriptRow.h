// One row of ORVI_UTIL.ORVI_EXS as the script window lists and runs it.
#pragma once

#include <QString>

namespace deployment {

struct ScriptRow {
    QString name;
    qint64 counter = 0;
    QString stat;
    QString cont;    // SCRIPT_CONT as the list delivers it
    QString err;
    QString owner;   // empty without the optional columns
    QString rowid;

    // Two installations may each have a script of the same name, so the owner is part of the key.
    QString key() const { return name + QString::number(counter) + u'/' + owner; }
};

} // namespace deployment
