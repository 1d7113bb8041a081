// The table repair window's DBMS_REPAIR method: finding the damaged blocks, marking them and skipping them.
#include "maintenance/TfmRepairTable.h"

#include "access/OracleError.h"
#include "access/OracleName.h"
#include "maintenance/IntegrityQueries.h"
#include "workspace/TypedName.h"
#include "workspace/Workspace.h"

#include <QLabel>
#include <QLineEdit>

#include <memory>

namespace maintenance {

// The block's SQL and all its variables are replaced. upor and tabela are bound from the current
// owner and table fields through dictionaryName. A non-empty countBind also declares an integer
// variable, which is read with getVariable after execute.
void TfmRepairTable::prepareRepairBlock(dbaccess::Query& block, const QStringList& text, const QString& countBind) {
    block.setSql(text);
    block.deleteVariables();
    block.declareVariable(QStringLiteral("upor"), dbaccess::VariableType::String);
    block.declareVariable(QStringLiteral("tabela"), dbaccess::VariableType::String);
    block.setVariable(QStringLiteral("upor"), dbaccess::dictionaryName(edUser->text()));
    block.setVariable(QStringLiteral("tabela"), dbaccess::dictionaryName(edTabela->text()));
    if (!countBind.isEmpty())
        block.declareVariable(countBind, dbaccess::VariableType::Integer);
}

// The names are checked before anything is bound. The block's napak variable is shown as text once
// the run succeeds.
void TfmRepairTable::btFIndErrorRepairClick() {
    if (!idle() || !workspace::acceptTypedName(main_, edUser->text(), QStringLiteral("Owner"), QStringLiteral("Lastnik")) ||
        !workspace::acceptTypedName(main_, edTabela->text(), QStringLiteral("Table"), QStringLiteral("Tabela")))
        return;
    prepareRepairBlock(quFindErrorRepair, queries::findErrorRepair(), QStringLiteral("napak"));
    laNapaka->clear();
    runWork([this] { quFindErrorRepair.execute(); },
            [this](const Outcome& outcome) {
                if (outcome) {
                    message(outcome->message(), true);
                    return;
                }
                laNapaka->setText(quFindErrorRepair.getVariable(QStringLiteral("napak")).toString());
            });
}

// All four blocks are prepared on this thread before the run starts. The work stops right after
// the first block when it repaired nothing; in that case the index check, freelists and skip
// blocks never run, and the second count stays 0.
void TfmRepairTable::btFixClick() {
    if (!idle() || !workspace::acceptTypedName(main_, edUser->text(), QStringLiteral("Owner"), QStringLiteral("Lastnik")) ||
        !workspace::acceptTypedName(main_, edTabela->text(), QStringLiteral("Table"), QStringLiteral("Tabela")))
        return;
    prepareRepairBlock(quFixCorrupted, queries::fixCorruptBlocks(QStringLiteral("popravljeno")), QStringLiteral("popravljeno"));
    prepareRepairBlock(quIndexError, queries::fixCorruptBlocks(QStringLiteral("napak")), QStringLiteral("napak"));
    prepareRepairBlock(quFreelists, queries::freelists(), QString());
    prepareRepairBlock(quSkipCorruptBlocks, queries::skipCorruptBlocks(), QString());
    laPoprZap->clear();
    laPoprIndex->clear();
    // Both counts start at 0, so the callback can show whatever was reached before a failure.
    auto counts = std::make_shared<std::pair<qint64, qint64>>(0, 0);
    runWork(
        [this, counts] {
            quFixCorrupted.execute();
            counts->first = quFixCorrupted.getVariable(QStringLiteral("popravljeno")).toLongLong();
            if (counts->first <= 0)
                return;
            quIndexError.execute();
            counts->second = quIndexError.getVariable(QStringLiteral("napak")).toLongLong();
            quFreelists.execute();
            quSkipCorruptBlocks.execute();
        },
        [this, counts](const Outcome& outcome) {
            // The repaired count is shown even when the run failed. The broken-index text appears
            // only when the second block reported more than 0.
            laPoprZap->setText(QString::number(counts->first));
            if (counts->second > 0)
                laPoprIndex->setText(nizPoprIndex);
            if (outcome)
                message(outcome->message(), true);
        });
}

} // namespace maintenance
