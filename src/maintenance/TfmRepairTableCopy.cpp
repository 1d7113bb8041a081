// The table repair window's Retry and its COPY method: the first unreadable row, the new table, the remaining rows.
#include "maintenance/TfmRepairTable.h"

#include "access/OracleError.h"
#include "access/OracleName.h"
#include "maintenance/IntegrityQueries.h"
#include "maintenance/RepairStatements.h"
#include "workspace/TypedName.h"
#include "maintenance/UnreadableRowSearch.h"
#include "workspace/Workspace.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <memory>

namespace maintenance {

namespace {

// What Retry finds out about the table.
struct Inspection {
    // exists becomes true only when the first-row probe succeeds. If it does not, every other
    // field keeps its default.
    bool exists = false;
    QString keyIndex;
    QStringList keyColumns;
    // rows stays empty when both counts failed, or when the plain count failed and there was no
    // key index for a second try.
    std::optional<qint64> rows;
    bool tableOK = true;
    bool keyOK = true;
    // status stays empty when the plain count succeeds. Otherwise it names the damaged table or
    // the broken key index.
    QString status;
};

// The statement runs and the first column of its result is read as an integer. Any other
// OracleError turns into an empty result, which callers read as "not readable". Exceptions that
// are not OracleError propagate.
std::optional<qint64> countOf(dbaccess::Session& session, const QString& text) {
    dbaccess::Query count(session);
    count.setSqlText(text);
    try {
        count.execute();
        return count.field(0).asInteger();
    } catch (const dbaccess::OracleError& error) {
        // A break ends the work; any other failure means the rows could not be counted.
        if (error.code() == 1013)
            throw;
        return std::nullopt;
    }
}

} // namespace

// Retry does nothing while work runs and checks the owner and table names first. The earlier
// results are then reset, so nothing stale remains if the run fails. The findings are gathered in
// a shared Inspection on the runner and copied into the members only in the callback.
void TfmRepairTable::btOsveziClick() {
    if (!idle())
        return;
    const QString owner = edUser->text();
    const QString table = edTabela->text();
    if (!workspace::acceptTypedName(main_, owner, QStringLiteral("Owner"), QStringLiteral("Lastnik")) ||
        !workspace::acceptTypedName(main_, table, QStringLiteral("Table"), QStringLiteral("Tabela")))
        return;
    btCreateNew->setEnabled(false);
    // p_trenTabela is set before the run. It is cleared again only when the table turns out not to
    // exist, so after an Oracle error it keeps this value while everything else stays reset.
    p_trenTabela = owner + u'.' + table;
    P_nizPK.clear();
    p_nizPKKljuc.clear();
    p_zapisov = -1;
    p_tabelaOK = true;
    p_pkOK = true;
    edUseIndex->clear();
    edIndexFields->clear();
    laNapaka->clear();
    laStatus->setText(nizCount);

    // The work and the callback both hold this Inspection, so it lives until the callback has read
    // it.
    auto found = std::make_shared<Inspection>();
    const RepairStatements statements(owner, table);
    dbaccess::Session& session = main_.osOracle;
    runWork(
        [this, found, statements, owner, table, &session] {
            dbaccess::Query probe(session);
            probe.setSqlText(statements.firstRow());
            try {
                probe.execute();
            } catch (const dbaccess::OracleError& error) {
                if (error.code() == 1013)
                    throw;
                return;
            }
            found->exists = true;
            quPK.close();
            quPK.setSql(queries::keyIndex());
            quPK.deleteVariables();
            quPK.declareVariable(QStringLiteral("lastnik"), dbaccess::VariableType::String);
            quPK.declareVariable(QStringLiteral("tabela"), dbaccess::VariableType::String);
            // The owner and table are passed through dictionaryName for the bind variables. The
            // index name at konstraint is bound exactly as the dictionary returned it.
            quPK.setVariable(QStringLiteral("lastnik"), dbaccess::dictionaryName(owner));
            quPK.setVariable(QStringLiteral("tabela"), dbaccess::dictionaryName(table));
            quPK.open();
            if (!quPK.isEmpty())
                found->keyIndex = quPK.field(QStringLiteral("INDEX_NAME")).asString();
            quPK.close();
            if (!found->keyIndex.isEmpty()) {
                quPKKljuc.close();
                quPKKljuc.setSql(queries::keyIndexColumns());
                quPKKljuc.deleteVariables();
                quPKKljuc.declareVariable(QStringLiteral("lastnik"), dbaccess::VariableType::String);
                quPKKljuc.declareVariable(QStringLiteral("konstraint"), dbaccess::VariableType::String);
                quPKKljuc.setVariable(QStringLiteral("lastnik"), dbaccess::dictionaryName(owner));
                quPKKljuc.setVariable(QStringLiteral("konstraint"), found->keyIndex);
                // All records are fetched before reading begins.
                quPKKljuc.setQueryAllRecords(true);
                quPKKljuc.open();
                // The loop starts only when the result is non-empty and moves on until eof. For
                // example, a key on columns A and B gives keyColumns [A, B].
                for (bool more = !quPKKljuc.isEmpty(); more; quPKKljuc.next(), more = !quPKKljuc.eof())
                    found->keyColumns << quPKKljuc.field(QStringLiteral("COLUMN_NAME")).asString();
                quPKKljuc.close();
            }
            // The rows are counted whether or not a key index was found; the index alone can
            // still count a table whose rows cannot all be read.
            found->rows = countOf(session, statements.count());
            // When the plain count works, the table counts as readable, and tableOK and keyOK stay
            // true.
            if (found->rows)
                return;
            // The plain count failed, so the table is marked damaged. Without a key index there is
            // nothing to try next, and rows stays empty.
            found->tableOK = false;
            found->status = QStringLiteral("POKVARJENA TABELA");
            if (found->keyIndex.isEmpty())
                return;
            // The second count goes through the key index. If this count also fails, the key index
            // itself is marked broken.
            found->rows = countOf(session, statements.countThroughIndex(found->keyIndex));
            if (!found->rows) {
                found->keyOK = false;
                found->status = QStringLiteral("POKVARJEN PRIMARY KEY: ") + found->keyIndex;
            }
        },
        [this, found](const Outcome& outcome) {
            // The "Counting" text is removed first, whatever the outcome.
            laStatus->clear();
            // On an error the members keep the reset values from before the run, and the tabs stay
            // as they were.
            if (outcome) {
                message(outcome->message(), true);
                return;
            }
            if (!found->exists) {
                p_trenTabela.clear();
                laStatus->setText(nizNotExists);
                for (QLabel* label : {laTrenutna, laPK, laPKKljuc, laZapisi})
                    label->clear();
                showMethodTabs(false);
                return;
            }
            showMethodTabs(true);
            P_nizPK = found->keyIndex;
            edUseIndex->setText(P_nizPK);
            // Each column is added after a blank. For example, A and B give " A B", and the field
            // receives the trimmed "A B", which btAddRecClick splits on blanks.
            for (const QString& column : found->keyColumns)
                p_nizPKKljuc += u' ' + column;
            edIndexFields->setText(p_nizPKKljuc.trimmed());
            // -1 marks a missing count, and btFindErrorClick then refuses to search.
            p_zapisov = found->rows.value_or(-1);
            laZapisi->setText(found->rows ? QString::number(*found->rows) : QString());
            p_tabelaOK = found->tableOK;
            p_pkOK = found->keyOK;
            laStatus->setText(found->status);
            laTrenutna->setText(p_trenTabela);
            laPK->setText(P_nizPK);
            laPKKljuc->setText(p_nizPKKljuc);
        });
}

// The search needs the row count from the last Retry. The statements are built from the current
// text of the owner and table fields.
void TfmRepairTable::btFindErrorClick() {
    if (!idle() || p_trenTabela.isEmpty())
        return;
    // Without a row count there is nothing to search over.
    if (p_zapisov < 0) {
        message(nizNiNi);
        return;
    }
    const qint64 rows = p_zapisov;
    const RepairStatements statements(edUser->text(), edTabela->text());
    auto first = std::make_shared<std::optional<qint64>>();
    dbaccess::Session& session = main_.osOracle;
    laNapaka->clear();
    runWork(
        [first, rows, statements, &session] {
            *first = UnreadableRowSearch::firstUnreadable(rows, [&](qint64 k) {
                return countOf(session, statements.readableRows(k)).has_value();
            });
        },
        [this, first](const Outcome& outcome) {
            if (outcome) {
                message(outcome->message(), true);
                return;
            }
            if (!*first) {
                // A good result: every row reads.
                laNapaka->setStyleSheet(QStringLiteral("color: green"));
                laNapaka->setText(nizBerljivi);
                return;
            }
            // The first unreadable row is kept, prefilled into the Rownum field, and only now is
            // Create New Table enabled.
            p_napaka = **first;
            laNapaka->setStyleSheet(QStringLiteral("color: red"));
            laNapaka->setText(QStringLiteral("Napaka se začne pri zapisu : ") + QString::number(p_napaka));
            edRownum->setText(QString::number(p_napaka));
            btCreateNew->setEnabled(true);
        });
}

// The new table name must pass the name check, and Rownum must be a whole number of at least 1.
// For example, "0" or "1.5" is refused with nizVrstica. The copy is meant to hold exactly the row
// - 1 rows that come before that row.
void TfmRepairTable::btCreateNewClick() {
    if (!idle() || p_trenTabela.isEmpty())
        return;
    const QString newTable = edNewTable->text().trimmed();
    if (newTable.isEmpty() || edRownum->text().trimmed().isEmpty()) {
        message(nizNiNi);
        return;
    }
    if (!workspace::acceptTypedName(main_, newTable, QStringLiteral("New table"), QStringLiteral("Nova tabela")))
        return;
    bool whole = false;
    const qint64 row = edRownum->text().trimmed().toLongLong(&whole);
    if (!whole || row < 1) {
        message(nizVrstica, true);
        return;
    }
    const RepairStatements statements(edUser->text(), edTabela->text());
    auto copied = std::make_shared<qint64>(0);
    dbaccess::Session& session = main_.osOracle;
    runWork(
        [copied, statements, newTable, row, &session] {
            // One query object first creates the new table and then counts it. The count it leaves
            // in field 0 is the number copied.
            dbaccess::Query create(session);
            create.setSqlText(statements.createNewTable(newTable, row));
            create.execute();
            create.setSqlText(statements.countNewTable(newTable));
            create.execute();
            *copied = create.field(0).asInteger();
        },
        [this, copied, row](const Outcome& outcome) {
            if (outcome) {
                message(outcome->message(), true);
                return;
            }
            // Deleting is safe only when the new table holds every row it is to take over.
            if (*copied != row - 1) {
                // For example, with row 101 and only 98 rows copied, the message reads "98 rows
                // instead of 100" and no delete is started.
                message(nizNiKopije.arg(*copied).arg(row - 1), true);
                return;
            }
            // This starts a second run from inside the callback. That works only because workEnded
            // clears then_ before calling it.
            deleteCopiedRows(row);
        });
}

// The copied rows are deleted from the original table. The commit happens only when rowsProcessed
// equals row - 1; otherwise the session rolls back. For example, row 101 with 100 rows deleted
// commits. deleted starts at -1 until the delete reports its count.
void TfmRepairTable::deleteCopiedRows(qint64 row) {
    laStatus->setText(nizDel);
    const RepairStatements statements(edUser->text(), edTabela->text());
    auto deleted = std::make_shared<qint64>(-1);
    dbaccess::Session& session = main_.osOracle;
    runWork(
        [deleted, statements, row, &session] {
            dbaccess::Query remove(session);
            remove.setSqlText(statements.deleteCopied(row));
            remove.execute();
            *deleted = remove.rowsProcessed();
            if (*deleted == row - 1)
                session.commit();
            else
                session.rollback();
        },
        [this, deleted, row](const Outcome& outcome) {
            laStatus->clear();
            if (outcome) {
                message(outcome->message(), true);
                return;
            }
            if (*deleted != row - 1) {
                message(nizNiBrisanja.arg(*deleted).arg(row - 1), true);
                return;
            }
            // The success message is shown only when both the copy and the delete matched the
            // expected count.
            message(nizCrEnd);
        });
}

// The index and its columns are prefilled by Retry but can be edited. Each blank-separated column
// is name-checked separately, while the block is built from the whole fields text.
void TfmRepairTable::btAddRecClick() {
    if (!idle() || p_trenTabela.isEmpty())
        return;
    const QString index = edUseIndex->text().trimmed();
    const QString fields = edIndexFields->text().trimmed();
    // SkipEmptyParts drops repeated blanks, so "A  B" gives [A, B].
    const QStringList columns = fields.split(u' ', Qt::SkipEmptyParts);
    const QString newTable = edNewTable->text().trimmed();
    if (index.isEmpty() || fields.isEmpty() || newTable.isEmpty()) {
        message(nizNiNi);
        return;
    }
    if (!workspace::acceptTypedName(main_, newTable, QStringLiteral("New table"), QStringLiteral("Nova tabela")) ||
        !workspace::acceptTypedName(main_, index, QStringLiteral("Use Index"), QStringLiteral("Uporabi index")) ||
        !std::all_of(columns.cbegin(), columns.cend(), [this](const QString& column) {
            return workspace::acceptTypedName(main_, column, QStringLiteral("Index columns"), QStringLiteral("Kolone indexa"));
        }))
        return;
    const QString block = RepairStatements(edUser->text(), edTabela->text()).copyRemaining(newTable, index, fields);
    laStatus->setText(nizCopy);
    dbaccess::Session& session = main_.osOracle;
    runWork(
        [block, &session] {
            dbaccess::Query copy(session);
            copy.setSqlText(block);
            copy.execute();
            // The session is committed only after the whole copy block has executed; an error
            // skips the commit and goes to the callback.
            session.commit();
        },
        [this](const Outcome& outcome) {
            laStatus->clear();
            if (outcome) {
                message(outcome->message(), true);
                return;
            }
            message(nizCopyEnd);
        });
}

} // namespace maintenance
