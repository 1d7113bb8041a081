// Test fixture for the integrity windows: the maintenance fixture's logged-on main window and DBA session, with damaged tables.
#pragma once

#include "MaintenanceFixture.h"
#include "../ui/UiTestSupport.h"

#include "access/OracleError.h"
#include "access/Query.h"

#include <QString>

#include <memory>

class IntegrityFixture : public MaintenanceFixture {
protected:
    // The first column of a query's first row, or the error's code when it fails ("ORA-01578").
    QString valueOf(const QString& sql) {
        dbaccess::Query query(*dba);
        query.setSqlText(sql);
        try {
            query.execute();
            return query.eof() ? QString() : query.field(0).asString();
        } catch (const dbaccess::OracleError& error) {
            return error.message().left(9);
        }
    }

    // PLOM.`name` with `rows` rows: A (the key PK_`name`) counts from 1, B is 'B' and A.
    void createTable(const QString& name, int rows) {
        dbaExecute(QStringLiteral("create table plom.%1 (a number not null, b varchar2(20), constraint pk_%1 primary key (a))")
                    .arg(name));
        dbaExecute(QStringLiteral("insert into plom.%1 select level, 'B' || level from dual connect by level <= %2")
                    .arg(name)
                    .arg(rows));
    }

    // Damages `rows` rows of PLOM.`table` from its `from`-th.
    void damage(const QString& table, qint64 from, qint64 rows = 1) {
        hooks().markCorrupt("PLOM", table.toStdString(), from, rows);
    }

    // Serves events until `done` holds.
    static bool waitFor(const std::function<bool()>& done) { return uitest::waitUntil(done, 60000); }
};
