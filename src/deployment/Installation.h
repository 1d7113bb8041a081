// One hosted installation as ORVI_UTIL.ORVI_INSTALATIONS holds it: its number, name, instance and owners.
#pragma once

#include <QString>

namespace deployment {

// The installation manager and the multi-installation run read the same rows into this.
struct Installation {
    int userIndex = 0;
    QString userName;     // also the owner of its statement rows in ORVI_UTIL.ORVI_EXS
    QString fullName;
    QString instance;     // net service name of the database its owners live in
    QString userPlom;     // the owner that stands in for PLOM
    QString passPlom;
    QString userFaktur;   // the owner that stands in for DIRERU
    QString passFaktur;
};

} // namespace deployment
