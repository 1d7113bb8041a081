// The classic demo tables EMP and DEPT in PLOM's schema of a fresh database, with what the
// compiler tests ask of it: a statement compiled as PLOM's session compiles it, and statements
// run with binds.
#pragma once

#include "../PlomTestDatabase.h"

#include "engine/builtins/NumberText.h"
#include "engine/catalog/CatalogLookup.h"
#include "engine/server/DatabaseState.h"
#include "engine/server/SessionState.h"
#include "engine/server/SqlCompilation.h"

namespace engine::testing {

class CompilerFixture : public PlomTestDatabase {
protected:
    CompilerFixture() : PlomTestDatabase("kalvendo-compiler-") {}

    void SetUp() override {
        PlomTestDatabase::SetUp();
        exec(*plom, "alter session set nls_date_format = 'DD.MM.YYYY'");
        exec(*plom, "create table emp (empno number(4) not null, ename varchar2(10), job varchar2(9), mgr number(4), "
                    "hiredate date, sal number(7,2), deptno number(2))");
        exec(*plom, R"(insert into emp
            select 7839, 'KING', 'PRESIDENT', null, date '1981-11-17', 5000, 10 from dual union all
            select 7566, 'JONES', 'MANAGER', 7839, date '1981-04-02', 2975, 20 from dual union all
            select 7782, 'CLARK', 'MANAGER', 7839, date '1981-06-09', 2450, 10 from dual union all
            select 7788, 'SCOTT', 'ANALYST', 7566, date '1987-04-19', 3000, 20 from dual union all
            select 7369, 'SMITH', 'CLERK', 7788, date '1980-12-17', 800, 20 from dual union all
            select 7900, 'JAMES', 'CLERK', 7782, date '1981-12-03', 950.5, null from dual)");
        exec(*plom, "create table dept (deptno number(2) not null, dname varchar2(14), loc varchar2(13))");
        exec(*plom, "insert into dept select 10, 'ACCOUNTING', 'NEW YORK' from dual union all "
                    "select 20, 'RESEARCH', 'DALLAS' from dual union all select 30, 'SALES', 'CHICAGO' from dual");
        exec(*plom, "commit");
    }

    std::shared_ptr<const sql::CompiledStatement> compile(const std::string& text, const BindSet& binds = {}) {
        server::StatementLock lock(db_->state(), &plom->state());
        return server::compileStatement(db_->state(), plom->state(), text, binds);
    }

    // PLOM's view of the catalog, for driving a compiler by hand.
    catalog::CatalogLookup lookup() {
        return catalog::CatalogLookup(db_->state().connection(), server::lookupIdentity(db_->state(), plom->state()));
    }

    // Rows as "a|b;c|d" (numbers as Oracle writes them, "" for NULL), or the ORA code it fails with.
    std::string run(const std::string& text, BindSet& binds) {
        try {
            auto result = plom->execute(text, binds);
            std::string out;
            std::vector<Value> row;
            while (result.cursor && result.cursor->fetch(row)) {
                if (!out.empty()) out += ';';
                for (std::size_t i = 0; i < row.size(); ++i) {
                    if (i) out += '|';
                    if (row[i].isNumeric()) out += builtins::numberToText(row[i]);
                    else if (row[i].isText()) out += row[i].asText();
                }
            }
            return out;
        } catch (const OraError& e) {
            return e.message().substr(0, 9);
        }
    }
};

} // namespace engine::testing
