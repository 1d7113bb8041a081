// Test fixture for the table structure browser: the main window on a fresh seeded embedded database with a few
// tables whose keys show the browser's cases, and a browser window on it.
#pragma once

#include "../shell/DrivesFixture.h"
#include "../ui/UiTestSupport.h"
#include "SessionRows.h"

#include "access/DataSet.h"
#include "access/Query.h"
#include "sqltools/TfmTableStru.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

class TableStruFixture : public DrivesFixture {
protected:
    void SetUp() override {
        DrivesFixture::SetUp();
        hooks();
        // The seeded link ORVIAUDT names the host DEMO: this very database.
        environment.setAlias(QStringLiteral("DEMO"), connectString());
        createMain();
        logonMain(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
        main->ORACLEVersion = QStringLiteral("19");
        main->currOwner = QStringLiteral("plom");
        dba = logon(QStringLiteral("SYSTEM"), QStringLiteral("MANAGER"));
        for (const char* sql : {
                 // A key of three columns and a unique key of two.
                 "create table PLOM.T3 (A number, B number, C number, N varchar2(10), "
                 "constraint PK_T3 primary key (A,B,C), constraint UK_T3 unique (N,A))",
                 // A table that references itself, and two that reference each other.
                 "create table PLOM.SELFREF (ID number constraint PK_SELFREF primary key, PARENT number "
                 "constraint FK_SELFREF references PLOM.SELFREF (ID))",
                 "create table PLOM.CYC_A (ID number constraint PK_CYC_A primary key, B_ID number)",
                 "create table PLOM.CYC_B (ID number constraint PK_CYC_B primary key, A_ID number "
                 "constraint FK_CYC_B_A references PLOM.CYC_A (ID))",
                 "alter table PLOM.CYC_A add constraint FK_CYC_A_B foreign key (B_ID) references PLOM.CYC_B (ID)",
                 // A table of another schema with the same name as one of PLOM.
                 "create table DIRERU.PARTNERJI (ID number constraint PK_D_PARTNERJI primary key)",
                 "grant references on DIRERU.PARTNERJI to PLOM",
                 "create table PLOM.TWO_OWNERS (ID number, P1 number constraint FK_TWO_P1 references "
                 "PLOM.PARTNERJI (SIFRA_PARTNERJA), P2 number constraint FK_TWO_P2 references DIRERU.PARTNERJI (ID))",
             })
            dbaExecute(QString::fromLatin1(sql));
    }

    void TearDown() override {
        for (QPointer<sqltools::TfmTableStru>& window : windows)
            if (window) {
                EXPECT_TRUE(waitIdle(*window));
                delete window.data();
            }
        dba.reset();
        DrivesFixture::TearDown();
    }

    // As the menu opens one; waits until it has read the owners and links.
    sqltools::TfmTableStru& open() {
        windows.append(new sqltools::TfmTableStru(*main));
        EXPECT_TRUE(waitIdle(*windows.last()));
        return *windows.last();
    }

    static bool waitIdle(sqltools::TfmTableStru& w) { return uitest::waitUntil([&w] { return w.isIdle(); }, 60000); }

    // Searches owner and table, and makes `table` current by moving to its row.
    void search(sqltools::TfmTableStru& w, const QString& owner, const QString& table) {
        w.cbUser->setEditText(owner);
        w.edTabela->setText(table);
        w.btStruClick();
        ASSERT_TRUE(waitIdle(w));
    }

    void show(sqltools::TfmTableStru& w, QWidget* page) {
        w.pcTable->setCurrentWidget(page);
        ASSERT_TRUE(waitIdle(w));
    }

    static QStringList gridRows(const QTableWidget* grid, std::initializer_list<int> columns) {
        QStringList rows;
        for (int r = 0; r < grid->rowCount(); ++r) {
            QStringList cells;
            for (int c : columns)
                cells << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
            rows << cells.join(u'|');
        }
        return rows;
    }

    static QStringList treeLines(const QTreeWidget* tree) {
        QStringList lines;
        std::function<void(const QTreeWidgetItem*, int)> walk = [&](const QTreeWidgetItem* item, int depth) {
            lines << QString(depth * 2, u' ') + item->text(0);
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i), depth + 1);
        };
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            walk(tree->topLevelItem(i), 0);
        return lines;
    }

    static int rowOf(const QTableWidget* grid, const QString& name) {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 0) && grid->item(r, 0)->text() == name)
                return r;
        return -1;
    }

    void dbaExecute(const QString& sql) { sqltoolstest::executeCommitted(*dba, sql); }
    QStringList dbaRows(const QString& sql) { return sqltoolstest::rowsOf(*dba, sql); }

    std::unique_ptr<dbaccess::Session> dba;
    QList<QPointer<sqltools::TfmTableStru>> windows;
};
