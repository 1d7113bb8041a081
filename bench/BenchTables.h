// The two sides a benchmark compares: a PLOM session on a fresh embedded database and a plain
// SQLite file beside it, each with the same tables of test rows.
#pragma once

#include "BenchSupport.h"

#include "access/Environment.h"
#include "access/Query.h"
#include "access/Session.h"

#include <QTemporaryDir>

#include <stdexcept>
#include <string>

namespace bench {

// One row of a test table, as both sides write it.
struct RowValues {
    long long id;
    std::string name;
    long long qty;
    double price;
};

inline RowValues rowFor(long long id) {
    return {id, "item " + std::to_string(id), id % 100, static_cast<double>(id) * 0.25};
}

class BenchTables {
protected:
    BenchTables() : plain_(dir_.filePath(QStringLiteral("plain.sqlite")).toStdString()), session_(environment_) {
        if (!dir_.isValid())
            throw std::runtime_error("cannot create a temporary folder");
        session_.logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"),
                       QStringLiteral("embedded:") + dir_.filePath(QStringLiteral("ours.sqlite")));
    }

    // A key and three plain columns on both sides; SQLite gets the natural SQLite spelling of it.
    void createTable(const char* table) {
        run(QStringLiteral("create table %1 (id number(10) primary key, name varchar2(40), qty number(10), "
                           "price number(12,2))").arg(QLatin1String(table)));
        plain_.exec(std::string("CREATE TABLE ") + table + " (id INTEGER PRIMARY KEY, name TEXT, qty INTEGER, price REAL)");
    }

    // Rows 1..`rows` into `table`, written by each side's own fastest means.
    void loadRows(const char* table, long long rows) {
        dbaccess::Query insert(session_);
        insert.setSqlText(QStringLiteral("insert into %1 (id, name, qty, price) values (:id, :name, :qty, :price)")
                              .arg(QLatin1String(table)));
        declareRow(insert);
        for (long long id = 1; id <= rows; ++id) {
            setRow(insert, rowFor(id));
            insert.execute();
        }
        session_.commit();

        plain_.exec("BEGIN");
        Prepared plainInsert(plain_.handle(),
                             std::string("INSERT INTO ") + table + " (id, name, qty, price) VALUES (?1, ?2, ?3, ?4)");
        for (long long id = 1; id <= rows; ++id) {
            bindRow(plainInsert.get(), rowFor(id));
            plainInsert.step();
            plainInsert.reset();
        }
        plain_.exec("COMMIT");
    }

    void run(const QString& sql) {
        dbaccess::Query q(session_);
        q.setSqlText(sql);
        q.execute();
    }

    static void declareRow(dbaccess::Query& q) {
        q.declareVariable("id", dbaccess::VariableType::Integer);
        q.declareVariable("name", dbaccess::VariableType::String);
        q.declareVariable("qty", dbaccess::VariableType::Integer);
        q.declareVariable("price", dbaccess::VariableType::Float);
    }

    static void setRow(dbaccess::Query& q, const RowValues& row) {
        q.setVariable("id", row.id);
        q.setVariable("name", QString::fromStdString(row.name));
        q.setVariable("qty", row.qty);
        q.setVariable("price", row.price);
    }

    static void bindRow(sqlite3_stmt* stmt, const RowValues& row) {
        sqlite3_bind_int64(stmt, 1, row.id);
        sqlite3_bind_text(stmt, 2, row.name.c_str(), static_cast<int>(row.name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(stmt, 3, row.qty);
        sqlite3_bind_double(stmt, 4, row.price);
    }

    QTemporaryDir dir_;
    dbaccess::Environment environment_;
    PlainSqlite plain_;
    dbaccess::Session session_;
};

} // namespace bench
