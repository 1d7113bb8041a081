// A structure dump as the stored package ORVI_UTIL.PCKSTRUKTURE gives it: prepared whole, then read line by line.
#pragma once

#include <QString>
#include <QStringList>

namespace dbaccess {
class PackageCall;
}

namespace maintenance {

class StructureDump {
public:
    static QString packageName() { return QStringLiteral("ORVI_UTIL.PCKSTRUKTURE"); }
    // What GETFROMTABLE answers once the last line has been read.
    static QString endOfDump() { return QStringLiteral("NULL"); }

    // GETALLSTRUCTURE: the objects of `user` whose names match the LIKE pattern `name`, of
    // `type` (empty: every type). Throws OracleError.
    static void prepare(dbaccess::PackageCall& package, const QString& user, const QString& name, const QString& type);
    // GETFROMTABLE until the text NULL: the dump's lines (an empty result is an empty line).
    static QStringList readLines(dbaccess::PackageCall& package);
};

} // namespace maintenance
