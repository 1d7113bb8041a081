// Test fixture for the errors window and its logic: PLOM units of every kind on one table, made invalid by ALTER TABLE.
#pragma once

#include "DeploymentFixture.h"

#include "deployment/InvalidObjects.h"

#include <QStringList>

// Gives tests a PLOM schema, or another owner's, whose units all depend on one table and are left
// invalid together, plus helpers to read an object's status.
class InvalidObjectsFixture : public DeploymentFixture {
public:
    // GETSEQUENCE, a package with its body, a function, a procedure, a trigger and a view of
    // `owner`, each reading its table KV_T; changing the table leaves them all INVALID. A broken
    // body stays INVALID whatever is compiled.
    static QStringList invalidSchema(const QString& owner = QStringLiteral("PLOM"), bool brokenBody = false) {
        // The owner is placed with QString::arg. "%type" is not an arg marker because no digit
        // follows the %, so the anchored types pass through untouched.
        QStringList statements;
        for (const char* sql : {
                 "create table %1.kv_t (id number, name varchar2(30))",
                 "create or replace function %1.getsequence(pTable in varchar2) return number is n number; "
                 "begin select count(*) into n from %1.kv_t; return n; end;",
                 "create or replace package %1.kv_pkg is function cnt return %1.kv_t.id%type; end;",
                 "create or replace package body %1.kv_pkg is function cnt return %1.kv_t.id%type is n number; "
                 "begin select count(*) into n from %1.kv_t; return n; end; end;",
                 "create or replace function %1.kv_f return number is n number; begin select count(*) into n from %1.kv_t; "
                 "return n; end;",
                 "create or replace procedure %1.kv_p is n number; begin select count(*) into n from %1.kv_t; end;",
                 "create or replace trigger %1.kv_tr before insert on %1.kv_t for each row begin :new.name := upper(:new.name); end;",
                 "create or replace view %1.kv_v as select id from %1.kv_t",
             })
            statements << QString::fromLatin1(sql).arg(owner);
        // A broken body added after the good one replaces it, so the package body stays INVALID
        // even after a compile pass.
        if (brokenBody)
            statements << brokenPackageBody(owner);
        // The ALTER TABLE comes last so it invalidates every unit already created on kv_t.
        statements << QStringLiteral("alter table %1.kv_t add (extra number)").arg(owner);
        return statements;
    }

    // count(nosuch) names a column kv_t never has, so this body fails to compile whatever else is
    // valid.
    static QString brokenPackageBody(const QString& owner = QStringLiteral("PLOM")) {
        return QStringLiteral("create or replace package body %1.kv_pkg is function cnt return %1.kv_t.id%type is "
                              "n number; begin select count(nosuch) into n from %1.kv_t; return n; end; end;")
            .arg(owner);
    }

protected:
    // This runs through the fixture's DBA session, so it can create objects in PLOM.
    void createInvalidSchema(bool brokenBody = false) {
        for (const QString& sql : invalidSchema(QStringLiteral("PLOM"), brokenBody))
            dbaExecute(sql);
    }

    // Each call adds a column with a new name (extra1, extra2, and so on), because adding an
    // existing column again would fail. The "extra" column from invalidSchema is not reused.
    void invalidate() { dbaExecute(QStringLiteral("alter table plom.kv_t add (extra%1 number)").arg(++changes_)); }

    void breakPackageBody() { dbaExecute(brokenPackageBody()); }

    QString status(const QString& owner, const QString& name, const QString& type) {
        dbaccess::Query query(*dba);
        query.setSqlText(QStringLiteral("select status from all_objects where owner=:o and object_name=:n and object_type=:t"));
        for (const char* variable : {"o", "n", "t"})
            query.declareVariable(QString::fromLatin1(variable), dbaccess::VariableType::String);
        query.setVariable(QStringLiteral("o"), owner);
        query.setVariable(QStringLiteral("n"), name);
        query.setVariable(QStringLiteral("t"), type);
        query.execute();
        return query.eof() ? QStringLiteral("<none>") : query.field(0).asString();
    }

    QString status(const QString& name, const QString& type) { return status(QStringLiteral("PLOM"), name, type); }

    // "NAME TYPE" of each object, as a listing or a pass has them.
    static QStringList described(const std::vector<deployment::ObjectRef>& objects) {
        QStringList out;
        for (const auto& object : objects)
            out << object.name + u' ' + object.type;
        return out;
    }

    // This is the order both the INVALID listing and a compile pass produce: GETSEQUENCE first,
    // the package spec before its body, then the other units.
    static QStringList invalidSchemaInCompileOrder() {
        return {QStringLiteral("GETSEQUENCE FUNCTION"), QStringLiteral("KV_PKG PACKAGE"), QStringLiteral("KV_PKG PACKAGE BODY"),
                QStringLiteral("KV_F FUNCTION"),        QStringLiteral("KV_P PROCEDURE"), QStringLiteral("KV_TR TRIGGER"),
                QStringLiteral("KV_V VIEW")};
    }

    static deployment::ObjectRef plom(const QString& name, const QString& type) {
        return deployment::ObjectRef{QStringLiteral("PLOM"), name, type};
    }

private:
    // Counts the calls to invalidate, to number the added columns.
    int changes_ = 0;
};
