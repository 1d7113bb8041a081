// OperationSteps: steps on workers with their continuations on the user-interface thread, branching, and a failure that ends the chain.
#include "DeploymentFixture.h"

#include "deployment/OperationSteps.h"

namespace {

using deployment::OperationSteps;
using Outcome = std::optional<dbaccess::OracleError>;

// Fixture holding one chain of steps and a list in which steps and continuations record the order
// in which they ran.
class OperationStepsTest : public DeploymentFixture {
protected:
    // Starts the chain and serves events until it stops running; false when serveEventsWhile gives
    // up first.
    bool runToEnd() {
        steps.start();
        return serveEventsWhile([this] { return steps.isRunning(); });
    }

    OperationSteps steps;
    QStringList order;
};

TEST_F(OperationStepsTest, StepsAddedByAContinuationRunBeforeThoseQueuedEarlier) {
    dbaccess::Session& session = main->osOracle;
    int finished = 0;
    QObject::connect(&steps, &OperationSteps::finished, [&finished] { ++finished; });
    steps.add(session, [] {}, [&](const Outcome& error) {
        order << (error ? "a failed" : "a");
        steps.add(session, [] {}, [&](const Outcome&) { order << "a.1"; });
        steps.add([&] { order << "a.2"; });
    });
    steps.add([&] { order << "b"; });
    ASSERT_TRUE(runToEnd());
    // The continuation of a runs after a's worker step, and the two steps it adds go ahead of b,
    // even though b was queued before them.
    EXPECT_EQ(order, (QStringList{"a", "a.1", "a.2", "b"}));
    EXPECT_EQ(finished, 1);
}

TEST_F(OperationStepsTest, AFailureWithoutContinuationEndsTheChainAndIsReported) {
    dbaccess::Session& session = main->osOracle;
    QList<int> failures;
    QObject::connect(&steps, &OperationSteps::failed, [&failures](const dbaccess::OracleError& e) { failures << e.code(); });
    const auto fail = [&session] {
        dbaccess::Query query(session);
        query.setSqlText("select * from no_such_table");
        query.execute();
    };
    steps.add(session, fail, [&](const Outcome& error) { order << QString::number(error ? error->code() : 0); });
    steps.add(session, fail);
    steps.add([&] { order << "never"; });
    ASSERT_TRUE(runToEnd());
    // The first step's continuation gets ORA-942 and records "942". The second failing step has no
    // continuation, so its error goes out through failed, and the step that would record "never"
    // does not run.
    EXPECT_EQ(order, QStringList{"942"});
    EXPECT_EQ(failures, QList<int>{942});
}

} // namespace
