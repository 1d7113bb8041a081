// Test fixture for the structure dump and compare: the main window on a fresh embedded database, a drives folder, a small schema STRU.
#pragma once

#include "../platform/QtPrinters.h"
#include "../shell/DrivesFixture.h"
#include "../ui/UiTestSupport.h"

#include "access/PackageCall.h"
#include "access/Query.h"
#include "maintenance/StructureDump.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <functional>

// Fixture for dumping and comparing schemas: the main window is logged on as PLOM, and a separate
// SYSTEM session in dba makes the schema and the expected dumps, so the test's own statements
// never run on the window's session.
class StructureFixture : public DrivesFixture {
protected:
    // The base SetUp runs first so the drives folder exists; hooks() is called before the main
    // window is created and logged on, and dba is opened last as a second session beside the
    // window's.
    void SetUp() override {
        DrivesFixture::SetUp();
        hooks();
        createMain();
        logonMain(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
        dba = logon(QStringLiteral("SYSTEM"), QStringLiteral("MANAGER"));
    }

    void TearDown() override {
        dba.reset();
        DrivesFixture::TearDown();
    }

    // Commits straight after the statement, so rows it changes are visible to the window's
    // session; a failing statement throws dbaccess::OracleError out of execute (TfmAuditTest
    // relies on this) and the commit is skipped.
    void dbaExecute(const QString& sql) {
        dbaccess::Query query(*dba);
        query.setSqlText(sql);
        query.execute();
        dba->commit();
    }

    // The schema STRU: two tables with a key, a reference and an index, a sequence and code.
    void createSchema() {
        // The order matters: the user and its grants come first, DEPT comes before EMP because
        // FK_EMP_DEPT references it, and EMP comes before its index and trigger.
        for (const char* sql : {
                 "CREATE USER STRU IDENTIFIED BY STRU",
                 "GRANT CREATE SESSION, CREATE TABLE, CREATE SEQUENCE, CREATE PROCEDURE, CREATE TRIGGER TO STRU",
                 "CREATE TABLE STRU.DEPT (ID NUMBER(10), NAME VARCHAR2(30), CONSTRAINT PK_DEPT PRIMARY KEY (ID))",
                 "CREATE TABLE STRU.EMP (ID NUMBER(10), DEPT_ID NUMBER(10), SALARY NUMBER(12,2), HIRED DATE, "
                 "CODE CHAR(3), CONSTRAINT PK_EMP PRIMARY KEY (ID), "
                 "CONSTRAINT FK_EMP_DEPT FOREIGN KEY (DEPT_ID) REFERENCES STRU.DEPT (ID))",
                 "CREATE INDEX STRU.IX_EMP_NAME ON STRU.EMP (CODE, HIRED)",
                 "CREATE SEQUENCE STRU.SEQ_EMP START WITH 1 INCREMENT BY 1 MAXVALUE 99999 NOCACHE",
                 "CREATE OR REPLACE PROCEDURE STRU.RAISE_ALL(pBy IN NUMBER) IS\nBEGIN\n  UPDATE STRU.EMP SET SALARY = "
                 "SALARY + pBy;\nEND;",
                 "CREATE OR REPLACE FUNCTION STRU.HEADCOUNT RETURN NUMBER IS\n  n NUMBER;\nBEGIN\n  SELECT COUNT(*) INTO n "
                 "FROM STRU.EMP;\n\n  RETURN n;\nEND;",
                 "CREATE OR REPLACE PACKAGE STRU.PAY IS\n  FUNCTION rate RETURN NUMBER;\nEND;",
                 "CREATE OR REPLACE PACKAGE BODY STRU.PAY IS\n  FUNCTION rate RETURN NUMBER IS\n  BEGIN\n    RETURN 1;\n  "
                 "END;\nEND;",
                 "CREATE OR REPLACE TRIGGER STRU.EMP_BI BEFORE INSERT ON STRU.EMP FOR EACH ROW\nBEGIN\n  NULL;\nEND;",
             })
            dbaExecute(QString::fromUtf8(sql));
    }

    // The dump of `user` as the compare window makes it, on `session`.
    static QStringList dumpOf(dbaccess::Session& session, const QString& user, const QString& name = QStringLiteral("%"),
                              const QString& type = {}) {
        // prepare fills the dump for the user, a LIKE name pattern ("%" for all) and a type (empty
        // for all types); readLines returns the lines up to and including "###END##", without the
        // "NULL" that follows it.
        dbaccess::PackageCall package(session, maintenance::StructureDump::packageName());
        maintenance::StructureDump::prepare(package, user, name, type);
        return maintenance::StructureDump::readLines(package);
    }

    // A file of the drives folder at a Windows path such as "C:\DUMPS\REF.SFG".
    QString drivePath(const QString& windowsPath) const {
        QString relative = windowsPath;
        // Backslashes become slashes and the character at index 1, the colon, is dropped, so
        // "C:\DUMPS\REF.SFG" becomes "C/DUMPS/REF.SFG" inside the drives folder.
        relative.replace(u'\\', u'/').remove(1, 1);
        const QString path = drives.filePath(relative);
        // The parent folder is created here so the path can be written or chosen in a dialog at
        // once; autoRun calls this only for that folder.
        QDir().mkpath(QFileInfo(path).path());
        return path;
    }

    static QByteArray readBytes(const QString& path) {
        QFile file(path);
        // A missing file reads as an empty array, so a byte comparison fails instead of throwing.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void writeBytes(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // ASSERT_TRUE returns only from this helper; the calling test goes on after a failed open.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    std::unique_ptr<dbaccess::Session> dba;
};
