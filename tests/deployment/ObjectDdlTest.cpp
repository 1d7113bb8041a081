// Tests of the object texts for re-creation: each kind of object is created again from its text and gives the same text back.
#include "DeploymentFixture.h"

#include "deployment/ObjectDdl.h"

using deployment::ObjectDdl;

namespace {

// Fixture with three helpers on the main session: run executes one statement, ddl asks ObjectDdl
// for the re-creation text of an object of the schema PLOM, and count reads a single number.
class ObjectDdlTest : public DeploymentFixture {
protected:
    void run(const QString& statement) {
        dbaccess::Query query(main->osOracle);
        query.setSqlText(statement);
        query.execute();
    }

    // The owner is always PLOM; the tests create objects without an owner and pass their names in
    // upper case, as the dictionary holds them.
    QString ddl(const QString& name, const QString& type) {
        return ObjectDdl::buildObjectDdl(main->osOracle, QStringLiteral("PLOM"), name, type);
    }

    qint64 count(const QString& sql) {
        dbaccess::Query query(main->osOracle);
        query.setSqlText(sql);
        query.execute();
        // Reads only the first column of the current row, so the SQL must give a single value such
        // as count(*).
        return query.field(0).asInteger();
    }
};

TEST_F(ObjectDdlTest, StoredCodeAndViewsComeBackUnchanged) {
    run(QStringLiteral("create table t_ddl (a number, b number)"));
    run(QStringLiteral("create or replace procedure p_ddl(x number) is\nbegin\n  null;\nend;"));
    run(QStringLiteral("create or replace package k_ddl is\n  function f return number;\nend;"));
    run(QStringLiteral("create or replace package body k_ddl is\n  function f return number is\n  begin\n    return 1;\n  end;\nend;"));
    run(QStringLiteral("create or replace view v_ddl as select a from t_ddl where b > 0"));
    struct Case {
        const char* name;
        const char* type;
        const char* starts;
    };
    // Each case names an object, its type and the start its text must have: stored code keeps its
    // source's lower-case wording after "CREATE OR REPLACE", and the view's header is built in
    // upper case, followed by its query as written.
    for (const Case& c : {Case{"P_DDL", "PROCEDURE", "CREATE OR REPLACE procedure p_ddl"},
                          Case{"K_DDL", "PACKAGE", "CREATE OR REPLACE package k_ddl"},
                          Case{"K_DDL", "PACKAGE BODY", "CREATE OR REPLACE package body k_ddl"},
                          Case{"V_DDL", "VIEW", "CREATE OR REPLACE VIEW V_DDL AS select a from t_ddl"}}) {
        const QString name = QString::fromLatin1(c.name);
        const QString type = QString::fromLatin1(c.type);
        const QString first = ddl(name, type);
        EXPECT_TRUE(first.startsWith(QString::fromLatin1(c.starts), Qt::CaseInsensitive)) << first.toStdString();
        // A line end added to a line that already ends in "\n" would show up as "\n\r\n"; each
        // line end must appear once.
        EXPECT_FALSE(first.contains(QStringLiteral("\n\r\n"))) << "no doubled line ends: " << first.toStdString();
        // Running the text must succeed, and reading it again must give exactly the same string,
        // so the text survives a round trip unchanged.
        ASSERT_NO_THROW(run(first)) << first.toStdString();
        EXPECT_EQ(ddl(name, type), first) << "re-created " << c.name << " " << c.type;
    }
    // A table gets no text, and neither does a missing procedure or view: each gives an empty
    // string, not an error.
    EXPECT_TRUE(ddl(QStringLiteral("T_DDL"), QStringLiteral("TABLE")).isEmpty());
    EXPECT_TRUE(ddl(QStringLiteral("NO_SUCH"), QStringLiteral("PROCEDURE")).isEmpty());
    EXPECT_TRUE(ddl(QStringLiteral("NO_SUCH"), QStringLiteral("VIEW")).isEmpty());
}

TEST_F(ObjectDdlTest, TriggerKeepsItsConditionAndReferencing) {
    run(QStringLiteral("create table t_trg (a number, b number)"));
    run(QStringLiteral("create or replace trigger bt_trg before insert on t_trg referencing new as n for each row "
                       "when (n.a > 0)\nbegin\n  :n.b := 1;\nend;"));
    const QString text = ddl(QStringLiteral("BT_TRG"), QStringLiteral("TRIGGER"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("CREATE OR REPLACE TRIGGER "))) << text.toStdString();
    // The condition stands on a line of its own, between "\r\n" line ends, right after the header.
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nWHEN (n.a > 0)\r\n"))) << text.toStdString();

    // Dropped first, so that running the text really creates the trigger again and does not just
    // replace one that still exists.
    run(QStringLiteral("drop trigger bt_trg"));
    ASSERT_NO_THROW(run(text)) << text.toStdString();
    run(QStringLiteral("insert into t_trg (a) values (1)"));
    run(QStringLiteral("insert into t_trg (a) values (0)"));
    // Of the rows with a = 1 and a = 0, only the first meets n.a > 0, so exactly one row gets b =
    // 1; this shows the new trigger kept both its condition and its "new as n" name.
    EXPECT_EQ(count(QStringLiteral("select count(*) from t_trg where b = 1")), 1) << "the trigger fires only when its condition holds";
    EXPECT_EQ(ddl(QStringLiteral("BT_TRG"), QStringLiteral("TRIGGER")), text);
}

} // namespace
