// Test fixture for the replace-procedure generator: a key VARCHAR2(10) in PLOM with the columns that hold it, the current folder for its files, and the window.
#pragma once

#include "../shell/DrivesFixture.h"

#include "access/DataSet.h"
#include "access/OracleError.h"
#include "access/Query.h"
#include "maintenance/TfmGenReplProc.h"

#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>

class ReplaceProcFixture : public DrivesFixture {
protected:
    void SetUp() override {
        DrivesFixture::SetUp();
        hooks();
        createMain();
        logonMain(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
        main->currOwner = QStringLiteral("PLOM");
        dba = logon(QStringLiteral("SYSTEM"), QStringLiteral("MANAGER"));
        // The edit and block files live in the current folder.
        workInProgramFolder();
    }

    void TearDown() override {
        if (window)
            delete window.data();
        dba.reset();
        DrivesFixture::TearDown();
    }

    void dbaExecute(const QString& sql) {
        dbaccess::Query query(*dba);
        query.setSqlText(sql);
        query.execute();
        dba->commit();
    }

    QString dbaValue(const QString& sql) {
        dbaccess::DataSet rows(*dba);
        rows.setSqlText(sql);
        rows.open();
        return rows.isEmpty() ? QStringLiteral("<none>") : rows.field(0).asString();
    }

    // KLJUCI.KOD VARCHAR2(10) is the key. Referencing it: REF_V.KOD_KLJUCA (a foreign key). Named
    // like it: IMENA_C (CHAR(10)), IMENA_12 (VARCHAR2(12)), IMENA_N (NUMBER), DIRERU.DR_KOD and
    // LOM.LT (an owner whose name ends another's). Like it only by pattern: DRUGI.SIF_KOD.
    void createKeyTables() {
        for (const char* sql : {
                 "create table plom.kljuci (kod varchar2(10) constraint pk_kljuci primary key, naziv varchar2(20))",
                 "create table plom.ref_v (id number, kod_kljuca varchar2(10) constraint fk_ref_v references plom.kljuci)",
                 "create table plom.imena_c (kod char(10))",
                 "create table plom.imena_12 (kod varchar2(12))",
                 "create table plom.imena_n (kod number)",
                 "create table direru.dr_kod (kod varchar2(10))",
                 "create user lom identified by lom",
                 "create table lom.lt (kod varchar2(10))",
                 "create table plom.drugi (sif_kod varchar2(10))",
             })
            dbaExecute(QString::fromLatin1(sql));
    }

    maintenance::TfmGenReplProc& createWindow() {
        window = new maintenance::TfmGenReplProc(*main);
        return *window;
    }

    // The window on `table` of PLOM, left as the user leaves the edit.
    maintenance::TfmGenReplProc& windowOn(const QString& table, const QString& owners = QString()) {
        auto& w = createWindow();
        w.edLastniki->setText(owners);
        w.edTabela->setText(table);
        w.edTabelaExit();
        return w;
    }

    static QStringList gridRows(const maintenance::TfmGenReplProc& w) {
        QStringList rows;
        for (int row = 0; row < w.sgTab->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < 3; ++column)
                cells << (w.sgTab->item(row, column) ? w.sgTab->item(row, column)->text() : QString());
            rows << cells.join(u' ');
        }
        return rows;
    }

    static QByteArray fileBytes(const QString& name) {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    std::unique_ptr<dbaccess::Session> dba;
    QPointer<maintenance::TfmGenReplProc> window;
};
