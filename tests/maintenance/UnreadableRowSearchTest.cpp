// The search for the first unreadable row: its bound on the probes, and real probes on damaged tables.
#include "IntegrityFixture.h"

#include "maintenance/RepairStatements.h"
#include "maintenance/UnreadableRowSearch.h"

#include <cmath>

namespace {

using maintenance::UnreadableRowSearch;

// The probe reports whether row k can be read, failing from damaged onward; damaged = n + 1 means
// no row is damaged. The bound is ceil(log2 n) + 1, for example 8 probes for n = 100 and 1 probe
// for n = 1.
TEST(UnreadableRowSearch, FindsEveryPositionWithinTheProbeBound) {
    for (qint64 n = 1; n <= 200; ++n) {
        const int bound = static_cast<int>(std::ceil(std::log2(static_cast<double>(n)))) + 1;
        for (qint64 damaged = 1; damaged <= n + 1; ++damaged) {
            int probes = 0;
            const auto found = UnreadableRowSearch::firstUnreadable(n, [&](qint64 k) {
                ++probes;
                return k < damaged;
            });
            if (damaged > n)
                EXPECT_FALSE(found) << "n=" << n;
            else
                EXPECT_EQ(found, damaged) << "n=" << n;
            EXPECT_LE(probes, bound) << "n=" << n << " damaged at " << damaged;
        }
    }
}

// For zero rows, the search returns no position without calling the probe.
TEST(UnreadableRowSearch, NothingToSearchInAnEmptyTable) {
    EXPECT_FALSE(UnreadableRowSearch::firstUnreadable(0, [](qint64) -> bool {
        ADD_FAILURE() << "no probe is needed";
        return true;
    }));
}

class RealProbes : public IntegrityFixture {
protected:
    // A probe runs readableRows(k) for the table and treats a result starting with ORA- as
    // unreadable.
    std::optional<qint64> search(const QString& table, qint64 n) {
        const maintenance::RepairStatements statements(QStringLiteral("PLOM"), table);
        return UnreadableRowSearch::firstUnreadable(n, [&](qint64 k) {
            return !valueOf(statements.readableRows(k)).startsWith(QStringLiteral("ORA-"));
        });
    }
};

TEST_F(RealProbes, FindTheDamagedRow) {
    createTable(QStringLiteral("T100"), 100);
    EXPECT_FALSE(search(QStringLiteral("T100"), 100)) << "every row reads";
    // The positions go down, so each new damage is the first unreadable row, whether or not
    // earlier damage remains.
    for (qint64 damaged : {100, 51, 37, 1}) {
        damage(QStringLiteral("T100"), damaged);
        EXPECT_EQ(search(QStringLiteral("T100"), 100), damaged);
    }
    createTable(QStringLiteral("T1"), 1);
    damage(QStringLiteral("T1"), 1);
    EXPECT_EQ(search(QStringLiteral("T1"), 1), 1);
}

} // namespace
