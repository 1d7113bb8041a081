// A fixture script for the script window's list commands: rows in N, X, E and D, another script or two, and on a server
// that hosts several installations the same script of a second installation.
#pragma once

#include "DeploymentFixture.h"

#include <QListWidget>
#include <QMenu>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>

struct FixtureRow {
    const char* stat;
    const char* cont;
    const char* err;
};

class ScriptListFixture : public DeploymentFixture {
protected:
    static inline const QString kFix = QStringLiteral("FIX");
    static inline const QString kOther = QStringLiteral("OTHER");   // the second installation's owner

    // The rows of `script` that `owner` loaded, inserted `secondsAgo` seconds back.
    void storeScript(const QString& script, const QString& owner, const std::vector<FixtureRow>& rows, int secondsAgo = 0) {
        dbaccess::Query insert(*dba);
        insert.setSqlText(QStringLiteral("insert into orvi_util.orvi_exs (script_name,script_counter,script_stat,script_cont,"
                                         "script_err,script_owner,script_date) values (:n,:c,:s,:t,:e,:o,sysdate-:ago/86400)"));
        for (const char* name : {"n", "s", "e", "o"})
            insert.declareVariable(QString::fromLatin1(name), dbaccess::VariableType::String);
        insert.declareVariable(QStringLiteral("c"), dbaccess::VariableType::Integer);
        insert.declareVariable(QStringLiteral("ago"), dbaccess::VariableType::Integer);
        insert.declareVariable(QStringLiteral("t"), dbaccess::VariableType::Long);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            insert.setVariable(QStringLiteral("n"), script);
            insert.setVariable(QStringLiteral("c"), static_cast<int>(i + 1));
            insert.setVariable(QStringLiteral("s"), QString::fromLatin1(rows[i].stat));
            insert.setVariable(QStringLiteral("t"), QString::fromUtf8(rows[i].cont));
            insert.setVariable(QStringLiteral("e"), QString::fromUtf8(rows[i].err));
            insert.setVariable(QStringLiteral("o"), owner);
            insert.setVariable(QStringLiteral("ago"), secondsAgo);
            insert.execute();
        }
        dba->commit();
    }

    // FIX of PLOM in every status, FIX of the second installation, and two more scripts of PLOM.
    void storeFixture() {
        storeScript(kFix, QStringLiteral("PLOM"),
                    {{"N", "insert into plom.fix_t values (1)", ""},
                     {"X", "insert into plom.fix_t values (2)", ""},
                     {"E", "insert into plom.no_such values (3)", "ORA-00942: table or view does not exist"},
                     {"D", "insert into plom.fix_t values (4)", ""},
                     {"E", "insert into plom.fix_t values ('x')", "ORA-01722: invalid number"}});
        storeScript(kFix, kOther, {{"N", "insert into other.t values (1)", ""},
                                   {"E", "insert into other.no_such values (2)", "ORA-00942: table or view does not exist"}});
        storeScript(QStringLiteral("SECOND"), QStringLiteral("PLOM"), {{"N", "select 1 from dual", ""}});
        storeScript(QStringLiteral("THIRD"), QStringLiteral("PLOM"), {{"X", "select 2 from dual", ""}});
    }

    // The server hosts several installations: the lists show the connected user's rows only.
    void ownerRestricted() {
        workInProgramFolder();
        writeProgramFile(QStringLiteral("vecInstalacij"), "DEMO=TRUE\r\n");
    }

    // The statuses of `script` that `owner` loaded, in counter order.
    QStringList statusesOf(const QString& script, const QString& owner) {
        QStringList statuses;
        for (const StoredRow& row : rowsOf(script))
            if (row.owner == owner)
                statuses << row.stat;
        return statuses;
    }
    using DeploymentFixture::statusesOf;

    // The committed statement text of PLOM's row `counter` of `script`.
    QString storedText(qint64 counter, const QString& script = QStringLiteral("FIX")) {
        dbaccess::DataSet row(*dba);
        row.setSqlText(QStringLiteral("select script_cont from orvi_util.orvi_exs where script_name='%1' and "
                                      "script_owner='PLOM' and script_counter=%2")
                           .arg(script)
                           .arg(counter));
        row.open();
        return row.isEmpty() ? QString() : row.field(0).asMemo();
    }

    // Another session holds PLOM's row `counter` of FIX until dba->rollback().
    void lockRow(qint64 counter) {
        dbaccess::Query lock(*dba);
        lock.setSqlText(QStringLiteral("update orvi_util.orvi_exs set script_err='held' where script_name='FIX' and "
                                       "script_owner='PLOM' and script_counter=%1").arg(counter));
        lock.execute();
    }

    // What the main session committed: its open work is dropped first.
    void dropUncommitted() { main->osOracle.rollback(); }

    // The window on FIX with every status listed.
    deployment::TfmScript& windowOnAll() {
        auto& w = windowOn(kFix);
        w.cbShowType->setEditText(QStringLiteral("A - ALL"));
        w.btRefreshClick();
        settle(w);
        return w;
    }

    // The listed row of `owner` with that counter.
    static void selectCounter(deployment::TfmScript& w, qint64 counter, const QString& owner = QStringLiteral("PLOM")) {
        for (int row = 0; row < w.rowCount(); ++row) {
            if (w.rowAt(row).counter == counter && w.rowAt(row).owner == owner) {
                w.setCurrentRow(row);
                w.napolniSkriptoIzTabele();
                return;
            }
        }
        ADD_FAILURE() << "no listed row " << counter;
    }

    static QStringList listedCounters(deployment::TfmScript& w) {
        QStringList counters;
        for (int row = 0; row < w.rowCount(); ++row)
            counters << QString::number(w.rowAt(row).counter);
        return counters;
    }

    static QStringList scriptListEntries(deployment::TfmScript& w) {
        QStringList entries;
        for (int i = 0; i < w.cbAllScripts->count(); ++i)
            entries << w.cbAllScripts->itemText(i);
        return entries;
    }
};
