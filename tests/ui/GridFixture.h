// Test fixture for the data grid and its model: a QApplication, a fresh embedded database with a PLOM
// session, and tables of many rows made without inserting them one by one.
#pragma once

#include "../access/PlomSessionTest.h"

#include "access/DataSet.h"

#include "UiTestApplication.h"

#include <cmath>
#include <memory>

class GridFixture : public EmbeddedPlomSessionTest {
protected:
    static void SetUpTestSuite() { uitest::ensureApplication(); }

    // A query of 10^digits rows numbered from 0 (a cross join of a ten-row table).
    std::unique_ptr<dbaccess::DataSet> numbers(int digits, int readBuffer) {
        run("create table digits (n number(1))");
        for (int i = 0; i < 10; ++i)
            run(QStringLiteral("insert into digits values (%1)").arg(i));
        QStringList terms;
        QStringList tables;
        for (int d = 0; d < digits; ++d) {
            terms << QStringLiteral("d%1.n * %2").arg(d).arg(static_cast<qlonglong>(std::pow(10, digits - 1 - d)));
            tables << QStringLiteral("digits d%1").arg(d);
        }
        auto ds = std::make_unique<dbaccess::DataSet>(*session);
        ds->setSqlText(QStringLiteral("select %1 as num from %2").arg(terms.join(" + "), tables.join(", ")));
        ds->setReadBuffer(readBuffer);
        return ds;
    }

    // Staff of two departments, editable by ROWID.
    void createStaff() {
        run("create table dept (deptno number(4) primary key, dname varchar2(20))");
        run("create table emp (id number(6) primary key, deptno number(4), name varchar2(20))");
        run("insert into dept values (10, 'SALES')");
        run("insert into dept values (20, 'RESEARCH')");
        const char* rows[] = {"1, 10, 'ADAMS'", "2, 10, 'ALLEN'", "3, 20, 'BLAKE'", "4, 20, 'BROWN'", "5, 20, 'CLARK'"};
        for (const char* row : rows)
            run(QStringLiteral("insert into emp values (%1)").arg(QLatin1String(row)));
        session->commit();
    }

    // The staff of createStaff(), editable by ROWID, open.
    std::unique_ptr<dbaccess::DataSet> openStaff(bool cached = false) {
        createStaff();
        auto ds = std::make_unique<dbaccess::DataSet>(*session);
        ds->setSqlText("select e.*, e.rowid from emp e order by id");
        ds->setCachedUpdates(cached);
        ds->open();
        return ds;
    }
};
