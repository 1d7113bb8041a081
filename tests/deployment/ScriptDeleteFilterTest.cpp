// Tests of the deletion filter of statement rows: its conditions, run against the statement table as the listing and the deletion run them.
#include "DeploymentFixture.h"

#include "deployment/InstallationQueries.h"
#include "deployment/ScriptDeleteFilter.h"

using deployment::ScriptDeleteFilter;
namespace queries = deployment::InstallationQueries;

namespace {

// Fixture that fills the statement table with four rows: A_2023 and one B_2024 of IZAS1, and the
// other B_2024 and C'2025 of IZAS2. listed runs the listing query with a filter's conditions
// bound.
class ScriptDeleteFilterTest : public DeploymentFixture {
protected:
    void SetUp() override {
        DeploymentFixture::SetUp();
        // Typed dates are compared as text in the session's date format.
        ASSERT_TRUE(main->changeDateFormat(main->osOracle, QStringLiteral("DD.MM.YYYY")));
        // Emptying the table first leaves only these four rows, so the expected lists are exact.
        dbaExecute(QStringLiteral("delete orvi_util.orvi_exs"));
        // C'2025 holds a quote, doubled here so the insert's literal stays valid; the case that
        // filters on "C'" then checks that the filter copes with a quote in its value.
        for (const auto& [name, owner, date] :
             {std::tuple{"A_2023", "IZAS1", "15.06.2023"}, std::tuple{"B_2024", "IZAS1", "10.01.2024"},
              std::tuple{"B_2024", "IZAS2", "10.01.2024"}, std::tuple{"C'2025", "IZAS2", "01.02.2025"}})
            dbaExecute(QStringLiteral("insert into orvi_util.orvi_exs (script_name, script_counter, script_stat, script_owner, "
                                      "script_date) values ('%1', 1, 'X', '%2', to_date('%3', 'DD.MM.YYYY'))")
                           .arg(QString::fromUtf8(name).replace(u'\'', QStringLiteral("''")), QString::fromLatin1(owner),
                                QString::fromLatin1(date)));
    }

    QStringList listed(const ScriptDeleteFilter& filter) {
        dbaccess::Query query(main->osOracle);
        // The listing is ordered by name so it can be compared as it stands. B_2024, stored for
        // two owners, is expected once.
        query.setSqlText(queries::scriptsForDeletion(filter.where()) + QStringLiteral(" order by script_name"));
        filter.bind(query);
        query.execute();
        QStringList names;
        for (; !query.eof(); query.next())
            names << query.field(0).asString();
        return names;
    }
};

TEST_F(ScriptDeleteFilterTest, EachConditionNarrowsTheRows) {
    struct Case {
        const char* upTo;
        const char* like;
        const char* storedUpTo;
        QStringList names;
    };
    // Fields are: name up to, name starting with, stored up to. "B_2024" as the upper name keeps
    // A_2023 and B_2024; "B" keeps names starting with B; "31.12.2023" keeps only the 2023 row.
    // The last case applies all three: name up to "C", starting with "B", stored by the end of
    // 2024, leaving B_2024.
    const std::vector<Case> cases{
        {"%", "%", "%", {"A_2023", "B_2024", "C'2025"}},
        {"", "", "", {"A_2023", "B_2024", "C'2025"}},
        {"B_2024", "%", "%", {"A_2023", "B_2024"}},
        {"%", "B", "%", {"B_2024"}},
        {"%", "%", "31.12.2023", {"A_2023"}},
        {"%", "C'", "%", {"C'2025"}},
        {"C", "B", "31.12.2024", {"B_2024"}},
    };
    for (const Case& c : cases) {
        const ScriptDeleteFilter filter(QString::fromUtf8(c.upTo), QString::fromUtf8(c.like), QString::fromUtf8(c.storedUpTo));
        EXPECT_EQ(filter.isEmpty(), filter.where().isEmpty());
        // Per this check, a filter is empty when all three edits are "%" or the first edit is
        // empty; for example "", "", "" sets no condition and lists every name.
        EXPECT_EQ(filter.isEmpty(), QByteArray(c.upTo) + c.like + c.storedUpTo == "%%%" || QByteArray(c.upTo).isEmpty())
            << "only \"%\" and empty edits set no condition";
        EXPECT_EQ(listed(filter), c.names) << c.upTo << " / " << c.like << " / " << c.storedUpTo;
    }
}

TEST_F(ScriptDeleteFilterTest, DeletesTheMatchingRowsOfEveryOwner) {
    const ScriptDeleteFilter filter(QStringLiteral("%"), QStringLiteral("B"), QStringLiteral("%"));
    dbaccess::Query deletion(main->osOracle);
    deletion.setSqlText(queries::scriptDeletion(filter.where()));
    filter.bind(deletion);
    // The condition "starts with B" matches both B_2024 rows, that of IZAS1 and that of IZAS2, so
    // four rows become two.
    deletion.execute();
    // Committed so that the counts, read through dba, see the deletion.
    main->osOracle.commit();
    EXPECT_EQ(dbaCount(QStringLiteral("select count(*) from orvi_util.orvi_exs where script_name='B_2024'")), 0);
    EXPECT_EQ(dbaCount(QStringLiteral("select count(*) from orvi_util.orvi_exs")), 2);
}

} // namespace
