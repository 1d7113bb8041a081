// The demo data holds a disabled foreign key with an orphan row on purpose; checks that expect a
// healthy database put it right first.
#pragma once

#include "access/Query.h"
#include "access/Session.h"

#include <QString>

// Deletes the orphan of the demo's disabled key and enables the key, on a session that may.
inline void enableDemoKeys(dbaccess::Session& dba) {
    for (const char* sql : {"delete plom.dobavnice where stevilka = 2",
                            "alter table plom.dobavnice enable constraint fk_dobavnice_partnerji"}) {
        dbaccess::Query query(dba);
        query.setSqlText(QString::fromLatin1(sql));
        query.execute();
    }
    dba.commit();
}
