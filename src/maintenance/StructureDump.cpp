// A structure dump as the stored package ORVI_UTIL.PCKSTRUKTURE gives it: prepared whole, then read line by line.
#include "maintenance/StructureDump.h"

#include "access/PackageCall.h"

namespace maintenance {

void StructureDump::prepare(dbaccess::PackageCall& package, const QString& user, const QString& name,
                            const QString& type) {
    package.callProcedure(QStringLiteral("GETALLSTRUCTURE"), {user, name, type});
}

QStringList StructureDump::readLines(dbaccess::PackageCall& package) {
    QStringList lines;
    for (;;) {
        QString line = package.callStringFunction(QStringLiteral("GETFROMTABLE"));
        if (line == endOfDump())
            return lines;
        lines << std::move(line);
    }
}

} // namespace maintenance
