// Bulk grants against the embedded database: both block variants, revokes, failures, the 50-name limit, refusals and what the grants let a user do.
#include "DeploymentFixture.h"

#include "../ui/UiTestSupport.h"

#include "access/Query.h"
#include "deployment/TfmGrantAll.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

using platform::DialogResult;

namespace {

class TfmGrantAllTest : public DeploymentFixture {
protected:
    // Each test starts with PLOM as the current owner and a plain table, GT_READ, to grant on.
    void SetUp() override {
        DeploymentFixture::SetUp();
        main->currOwner = QStringLiteral("PLOM");
        dbaExecute(QStringLiteral("create table plom.gt_read (n number)"));
    }

    void TearDown() override {
        if (grant)
            delete grant.data();
        DeploymentFixture::TearDown();
    }

    // Deletes the previous window so that each start works on a fresh one. grant keeps the last
    // window for the checks after start.
    deployment::TfmGrantAll& openGrant() {
        if (grant)
            delete grant.data();
        grant = new deployment::TfmGrantAll(*main);
        return *grant;
    }

    // Presses Start with the values given and waits for the block; the result text.
    QString start(const QString& owner, const QString& grantee, bool revoke = false, const QString& filter = QStringLiteral("%"),
                  const QString& rights = QStringLiteral("ALL")) {
        auto& w = openGrant();
        w.edOwner->setText(owner);
        w.edUporabnik->setText(grantee);
        w.edFilter->setText(filter);
        w.edPravice->setText(rights);
        (revoke ? w.rbRevoke : w.rbGrant)->setChecked(true);
        // If the block is still running after the click, Start must be disabled. The wait allows
        // up to 60000 ms, and result() is read afterwards.
        w.btGranteeClick();
        if (w.isRunning())
            EXPECT_FALSE(w.btGrantee->isEnabled()) << "Start waits for the block";
        EXPECT_TRUE(uitest::waitUntil([&w] { return !w.isRunning(); }, 60000));
        return w.result();
    }

    // The rights of `grantee` on `owner`'s objects: "OBJECT PRIVILEGE GRANTOR", sorted.
    QStringList privileges(const QString& owner, const QString& grantee) {
        dbaccess::DataSet rows(*dba);
        rows.setSqlText(QStringLiteral("select table_name||' '||privilege||' '||grantor from dba_tab_privs "
                                       "where owner = :o and grantee = :g order by 1"));
        rows.declareVariable(QStringLiteral("o"), dbaccess::VariableType::String);
        rows.declareVariable(QStringLiteral("g"), dbaccess::VariableType::String);
        rows.setVariable(QStringLiteral("o"), owner);
        rows.setVariable(QStringLiteral("g"), grantee);
        rows.setQueryAllRecords(true);
        rows.open();
        QStringList out;
        // more starts false on an empty set, so next() is never called on it. After that, each row
        // is read before eof is checked.
        for (bool more = !rows.isEmpty(); more; rows.next(), more = !rows.eof())
            out << rows.field(0).asString();
        return out;
    }

    QPointer<deployment::TfmGrantAll> grant;
};

TEST_F(TfmGrantAllTest, OwnObjectsGetAllOnTablesAndExecuteOnCodeButNeverTheGrantRunner) {
    // The owner is given both upper case and lower case, and both grant as PLOM. Afterwards the
    // filters confirm that neither the grant runner nor PCKSEMAPHORSERVER was granted.
    for (const auto& [owner, grantee] : {std::pair{"PLOM", "IGRUPA"}, std::pair{"plom", "ZDR"}}) {
        EXPECT_EQ(start(QString::fromLatin1(owner), QString::fromLatin1(grantee)), QStringLiteral("OK")) << owner;
        EXPECT_EQ(grant->laAction->text(), QStringLiteral("OK"));
        const QStringList rights = privileges(QStringLiteral("PLOM"), QString::fromLatin1(grantee));
        EXPECT_TRUE(rights.contains(QStringLiteral("GT_READ SELECT PLOM")));
        EXPECT_TRUE(rights.contains(QStringLiteral("GT_READ DELETE PLOM"))) << "ALL is every table privilege";
        EXPECT_TRUE(rights.contains(QStringLiteral("PCKORVILOG EXECUTE PLOM")));
        EXPECT_TRUE(rights.contains(QStringLiteral("GETSEQUENCE EXECUTE PLOM")));
        EXPECT_TRUE(rights.filter(QStringLiteral("DODELIPRAVICE")).isEmpty()) << "it would run anything as PLOM";
        EXPECT_TRUE(rights.filter(QStringLiteral("PCKSEMAPHORSERVER")).isEmpty());
        // Granting a package and its body leaves one EXECUTE line for the package.
        EXPECT_EQ(rights.filter(QStringLiteral("PCKORVILOG ")).size(), 1) << "a body adds no right of its own";
    }
}

TEST_F(TfmGrantAllTest, AnotherOwnersObjectsAreGrantedByThatOwner) {
    // ADMIN may run DIRERU's dodeliPravice, so the grantor of the rights is DIRERU, not ADMIN.
    dbaExecute(QStringLiteral("grant execute on direru.dodeliPravice to admin"));
    main->osOracle.logoff();
    logonMain(QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));
    EXPECT_EQ(start(QStringLiteral("DIRERU"), QStringLiteral("IGRUPA")), QStringLiteral("OK"));
    const QStringList rights = privileges(QStringLiteral("DIRERU"), QStringLiteral("IGRUPA"));
    EXPECT_TRUE(rights.contains(QStringLiteral("RACUNI SELECT DIRERU"))) << rights.join(u',').toStdString();
    EXPECT_TRUE(rights.filter(QStringLiteral("DODELIPRAVICE")).isEmpty());
    // After the run, the block's SQL again holds its single XXXXX.
    EXPECT_EQ(grant->quPraviceRazlicenUser.sqlText().count(QStringLiteral("XXXXX")), 1) << "the block as defined is restored";
}

TEST_F(TfmGrantAllTest, RevokingAPackageWithABodyIsOk) {
    ASSERT_EQ(start(QStringLiteral("PLOM"), QStringLiteral("ZDR"), false, QStringLiteral("PCKORVILOG")), QStringLiteral("OK"));
    ASSERT_EQ(privileges(QStringLiteral("PLOM"), QStringLiteral("ZDR")).filter(QStringLiteral("PCKORVILOG")).size(), 1);
    EXPECT_EQ(start(QStringLiteral("PLOM"), QStringLiteral("ZDR"), true, QStringLiteral("PCKORVILOG")), QStringLiteral("OK"));
    EXPECT_TRUE(privileges(QStringLiteral("PLOM"), QStringLiteral("ZDR")).filter(QStringLiteral("PCKORVILOG")).isEmpty());
}

TEST_F(TfmGrantAllTest, AnOwnerWithoutTheGrantRunnerShowsTheFixedTextAndTheServersMessage) {
    // ORVI_UTIL has no dodeliPravice: the first line is the fixed text, and the server's PLS-00201
    // follows it.
    const QStringList lines = start(QStringLiteral("ORVI_UTIL"), QStringLiteral("ZDR")).split(u'\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("PROCEDURE ORVI_UTIL.DODELIPRAVICE NE OBSTAJA !"));
    EXPECT_TRUE(lines.join(u'\n').contains(QStringLiteral("PLS-00201"))) << lines.join(u'\n').toStdString();
    EXPECT_EQ(grant->laAction->text(), QStringLiteral("ERRORS"));
    EXPECT_TRUE(grant->meError->isVisibleTo(grant));
    // The error memo is shown and the window grows to kHeightWithErrors.
    EXPECT_EQ(grant->height(), deployment::TfmGrantAll::kHeightWithErrors);
}

TEST_F(TfmGrantAllTest, FailedObjectsAreListedUpToFiftyAndOne) {
    // The result lists each failed name followed by "\n", so one failure gives "GT_READ\n".
    EXPECT_EQ(start(QStringLiteral("PLOM"), QStringLiteral("NOBODY"), false, QStringLiteral("GT_READ")), QStringLiteral("GT_READ\n"))
        << "an unknown grantee fails every object";

    QStringList script{QStringLiteral("begin")};
    // 60 tables fail, but only 51 names are listed, then the mark line at index 51, then the empty
    // text after the final newline: 53 parts.
    for (int i = 1; i <= 60; ++i)
        script << QStringLiteral("execute immediate 'create table plom.many_%1 (n number)';").arg(i, 2, 10, QLatin1Char('0'));
    for (int i = 1; i <= 30; ++i)
        script << QStringLiteral("execute immediate 'create table plom.long_%1%2 (n number)';").arg(i, 2, 10, QLatin1Char('0')).arg(QString(113, u'X'));
    script << QStringLiteral("end;");
    dbaExecute(script.join(u'\n'));

    QStringList listed = start(QStringLiteral("PLOM"), QStringLiteral("NOBODY"), false, QStringLiteral("MANY%")).split(u'\n');
    ASSERT_EQ(listed.size(), 53) << "51 names, the mark and the empty end";
    EXPECT_EQ(listed[51], QStringLiteral(" VEČ KOT 50 NAPAK"));
    EXPECT_EQ(listed.filter(QStringLiteral("MANY_")).size(), 51);

    listed = start(QStringLiteral("PLOM"), QStringLiteral("NOBODY"), false, QStringLiteral("LONG%")).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(listed.size(), 30) << "long names overflow nothing";
    EXPECT_EQ(listed.first().size(), 120);
}

// Objects named with blanks, a quote, SQL words and mixed case each get the grant as themselves;
// the one whose name ends in "TO PUBLIC --" grants nothing to PUBLIC.
TEST_F(TfmGrantAllTest, ObjectsWithCraftedNamesAreGrantedAsThemselves) {
    // Quoted names keep their blanks, quote, mixed case and trailing "TO PUBLIC --". Each is
    // granted under its own name, and PUBLIC gets nothing.
    for (const char* name : {"GT_READ TO PUBLIC --", "GT_Zz mixed", "GT_O'x"})
        dbaExecute(QStringLiteral(R"(create table plom."%1" (n number))").arg(QString::fromUtf8(name)));
    EXPECT_EQ(start(QStringLiteral("PLOM"), QStringLiteral("IGRUPA"), false, QStringLiteral("GT%"), QStringLiteral("SELECT")),
              QStringLiteral("OK"));
    EXPECT_EQ(privileges(QStringLiteral("PLOM"), QStringLiteral("IGRUPA")),
              (QStringList{QStringLiteral("GT_O'x SELECT PLOM"), QStringLiteral("GT_READ SELECT PLOM"),
                           QStringLiteral("GT_READ TO PUBLIC -- SELECT PLOM"), QStringLiteral("GT_Zz mixed SELECT PLOM")}));
    EXPECT_TRUE(privileges(QStringLiteral("PLOM"), QStringLiteral("PUBLIC")).filter(QStringLiteral("GT_")).isEmpty());
}

TEST_F(TfmGrantAllTest, TypedValuesThatAreNotNamesOrRightsAreRefusedBeforeAnythingRuns) {
    struct Refusal {
        QString owner, rights, grantee, message;
    };
    // The message answered for each case names the refused field. laAction stays empty, showing
    // that no block ran, and PUBLIC ends with no right on GT_READ.
    const Refusal refusals[] = {
        {QStringLiteral("A'B"), QStringLiteral("ALL"), QStringLiteral("ZDR"), QStringLiteral("Owner")},
        {QStringLiteral("PLOM"), QStringLiteral("ALL ON GT_READ TO PUBLIC --"), QStringLiteral("ZDR"), QStringLiteral("rights")},
        {QStringLiteral("PLOM"), QStringLiteral("ALL"), QString(), QStringLiteral("Grantee")},
        {QStringLiteral("PLOM"), QStringLiteral("ALL"), QStringLiteral("ZDR; drop"), QStringLiteral("Grantee")},
        {QStringLiteral("\"PL\"OM\""), QStringLiteral("ALL"), QStringLiteral("ZDR"), QStringLiteral("Owner")},
    };
    for (const Refusal& r : refusals) {
        dialogs.answerMessage(DialogResult::Ok, r.message);
        start(r.owner, r.grantee, false, QStringLiteral("GT_READ"), r.rights);
        EXPECT_EQ(grant->laAction->text(), QString()) << r.owner.toStdString() << " " << r.rights.toStdString();
    }
    EXPECT_TRUE(privileges(QStringLiteral("PLOM"), QStringLiteral("PUBLIC")).filter(QStringLiteral("GT_READ")).isEmpty());
}

TEST_F(TfmGrantAllTest, AGrantToARoleLetsItsUsersReadUntilTheRevoke) {
    auto janez = logon(QStringLiteral("JANEZ"), QStringLiteral("JANEZ"));
    // Returns "read" on success, or the first 9 characters of the error, e.g. "ORA-00942" while
    // JANEZ may not see the table.
    auto read = [&janez] {
        dbaccess::Query query(*janez);
        query.setSqlText(QStringLiteral("select count(*) from plom.gt_read"));
        try {
            query.execute();
            return QStringLiteral("read");
        } catch (const dbaccess::OracleError& error) {
            return error.message().left(9);
        }
    };
    EXPECT_EQ(read(), QStringLiteral("ORA-00942"));
    // The grant goes to IGRUPA, not to JANEZ; JANEZ can read only between the grant and the
    // revoke.
    ASSERT_EQ(start(QStringLiteral("PLOM"), QStringLiteral("IGRUPA"), false, QStringLiteral("GT_READ"), QStringLiteral("SELECT")),
              QStringLiteral("OK"));
    EXPECT_EQ(read(), QStringLiteral("read"));
    ASSERT_EQ(start(QStringLiteral("PLOM"), QStringLiteral("IGRUPA"), true, QStringLiteral("GT_READ"), QStringLiteral("SELECT")),
              QStringLiteral("OK"));
    EXPECT_EQ(read(), QStringLiteral("ORA-00942"));
}

} // namespace
