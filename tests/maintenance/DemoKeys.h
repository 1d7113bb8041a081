// The demo data holds disabled foreign keys with orphan rows on purpose; checks that expect a
// healthy database put them right first.
#pragma once

#include "access/Query.h"
#include "access/Session.h"

#include <QString>

// Deletes the orphans of the demo's disabled keys and enables the keys, on a session that may.
inline void enableDemoKeys(dbaccess::Session& dba) {
    for (const char* sql : {"delete plom.dobavnice where stevilka = 2", "delete direru.racuni where stevilka = 2",
                            "alter table plom.dobavnice enable constraint fk_dobavnice_partnerji",
                            "alter table direru.racuni enable constraint fk_racuni_partnerji"}) {
        dbaccess::Query query(dba);
        query.setSqlText(QString::fromLatin1(sql));
        query.execute();
    }
    dba.commit();
}
