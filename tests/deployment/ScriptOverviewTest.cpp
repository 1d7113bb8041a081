// The overview statements against three installations: which installations each status set and the missing mode give, their details and the order items.
#include "MoreUsersFixture.h"

#include "deployment/InstallationQueries.h"
#include "deployment/ScriptOverview.h"

#include <tuple>

using deployment::OverviewChoice;
using deployment::ScriptOverview;

namespace {

class ScriptOverviewTest : public MoreUsersFixture {
protected:
    void SetUp() override {
        MoreUsersFixture::SetUp();
        // The seed: PLOM ran DEMO_2024_1 (X), IZAS2 DEMO_2024_2 (X and E). A third installation
        // has both scripts, neither executed yet.
        dbaExecute(QStringLiteral("insert into orvi_util.orvi_instalations (userindex, username, instance, user_plom, "
                                  "user_faktur) values (3, 'IZAS3', 'DEMO', 'IZAS3', 'FZAS3')"));
        for (const char* script : {"DEMO_2024_1", "DEMO_2024_2"})
            dbaExecute(QStringLiteral("insert into orvi_util.orvi_exs (script_name, script_counter, script_stat, "
                                      "script_owner, script_date) values ('%1', 1, 'N', 'IZAS3', "
                                      "to_date('15.01.2024 12:00', 'DD.MM.YYYY HH24:MI'))")
                           .arg(QString::fromLatin1(script)));
        // An older row is before the overview's date and counts for nothing.
        dbaExecute(QStringLiteral("insert into orvi_util.orvi_exs (script_name, script_counter, script_stat, script_owner, "
                                  "script_date) values ('STARA', 1, 'E', 'PLOM', to_date('01.01.2020', 'DD.MM.YYYY'))"));
        // In the main session's date format, as the page reads it.
        dbaccess::Query latest(main->osOracle);
        latest.setSql(deployment::InstallationQueries::overviewDate());
        latest.execute();
        since = latest.field(0).asString();
    }

    OverviewChoice choice(bool x, bool e, bool n, bool missing = false) const {
        OverviewChoice c;
        c.executed = x;
        c.withErrors = e;
        c.notExecuted = n;
        c.missing = missing;
        c.since = since;
        c.dateFormat = main->osOracle.dateFormat();
        return c;
    }

    // USERNAME of every row, in order; the server's message when it refuses.
    QStringList installations(const OverviewChoice& c) {
        dbaccess::DataSet rows(main->osOracle);
        rows.setSql(ScriptOverview::installations(c));
        ScriptOverview::bindInstallations(rows, c);
        return names(rows, QStringLiteral("USERNAME"));
    }

    QStringList detail(const OverviewChoice& c, const QString& owner, const QString& field) {
        dbaccess::DataSet rows(main->osOracle);
        rows.setSql(ScriptOverview::detail(c));
        ScriptOverview::bindDetail(rows, c, owner);
        return names(rows, field);
    }

    static QStringList names(dbaccess::DataSet& rows, const QString& field) {
        QStringList values;
        try {
            rows.open();
            rows.fetchAll();
            for (int row = 0; row < rows.recordCount(); ++row)
                values << rows.field(row, rows.fieldIndex(field)).asString();
        } catch (const dbaccess::OracleError& error) {
            values << error.message();
        }
        return values;
    }

    QString since;
};

TEST_F(ScriptOverviewTest, DateIsTheDayOfTheLatestRow) {
    EXPECT_FALSE(since.isEmpty());
    // Midnight, shown without its time.
    EXPECT_EQ(since, "15.01.2024");
}

TEST_F(ScriptOverviewTest, StatusSetsPickTheInstallationsWithSuchRows) {
    struct Case {
        bool x, e, n;
        QStringList expected;
    };
    const Case cases[] = {
        {true, true, true, {"PLOM", "IZAS2", "IZAS3"}},
        {true, false, false, {"PLOM", "IZAS2"}},
        {false, true, false, {"IZAS2"}},   // PLOM's E row is older than the date
        {false, false, true, {"IZAS3"}},
        {false, false, false, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScriptOverview::statusSet(choice(c.x, c.e, c.n)).size(), int(c.x) + int(c.e) + int(c.n));
        EXPECT_EQ(installations(choice(c.x, c.e, c.n)), c.expected) << c.x << c.e << c.n;
    }
}

TEST_F(ScriptOverviewTest, MissingMode_ListsInstallationsThatLackAScriptAndWhichOnes) {
    const OverviewChoice missing = choice(false, false, false, true);
    // IZAS3 stored both scripts; the status boxes do not matter here.
    EXPECT_EQ(installations(missing), (QStringList{"PLOM", "IZAS2"}));
    EXPECT_EQ(detail(missing, "PLOM", "SCRIPT_NAME"), QStringList{"DEMO_2024_2"});
    EXPECT_EQ(detail(missing, "IZAS2", "SCRIPT_NAME"), QStringList{"DEMO_2024_1"});
    EXPECT_EQ(detail(missing, "IZAS3", "SCRIPT_NAME"), QStringList{});
    OverviewChoice named = missing;
    named.names = "DEMO_2024_2";
    EXPECT_EQ(installations(named), QStringList{"PLOM"});
}

TEST_F(ScriptOverviewTest, Detail_IsTheInstallationsRowsOfTheChosenStatuses) {
    EXPECT_EQ(detail(choice(true, true, true), "IZAS2", "SCRIPT_STAT"), (QStringList{"X", "E"}));
    EXPECT_EQ(detail(choice(false, true, false), "IZAS2", "SCRIPT_ERR"), QStringList{"ORA-00942: table or view does not exist"});
    EXPECT_EQ(detail(choice(false, false, false), "IZAS2", "SCRIPT_STAT"), QStringList{});
}

TEST_F(ScriptOverviewTest, OrderItemsSortAndAnotherTextIsRefusedByTheServer) {
    // Each order item gives its own order: index, name, date of the last script and instance differ.
    for (const auto& [index, instance, last] : {std::tuple{1, "DEMO_B", "10.01.2024"}, std::tuple{2, "DEMO_C", "05.01.2024"},
                                                std::tuple{3, "DEMO_A", "12.01.2024"}})
        dbaExecute(QStringLiteral("update orvi_util.orvi_instalations set instance = '%1', "
                                  "lastscriptdate = to_date('%2', 'DD.MM.YYYY') where userindex = %3")
                       .arg(QString::fromLatin1(instance), QString::fromLatin1(last))
                       .arg(index));
    OverviewChoice c = choice(true, true, true);
    const struct {
        const char* item;
        QStringList order;
    } orders[] = {
        {"UPORABNIK", {"IZAS2", "IZAS3", "PLOM"}},
        {"INDEX", {"PLOM", "IZAS2", "IZAS3"}},
        {"ZADNJA SKRIPTA", {"IZAS2", "PLOM", "IZAS3"}},
        {"INSTANCA", {"IZAS3", "PLOM", "IZAS2"}},
    };
    for (const auto& o : orders) {
        c.order = QString::fromLatin1(o.item);
        EXPECT_EQ(installations(c), o.order) << o.item;
    }
    c.order = "IME";
    const QStringList refused = installations(c);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused.first().startsWith("ORA-")) << refused.first().toStdString();
    c.missing = true;
    EXPECT_TRUE(installations(c).value(0).startsWith("ORA-"));
}

} // namespace
