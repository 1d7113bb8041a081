// The structure dump and compare over a schema of many tables: the dump made as the compare window makes
// it (the package's function called through the access layer until it answers NULL), the compare of two
// dumps, beside reading the same dictionary rows through the access layer with one query each.
#include "BenchSupport.h"

#include "access/Environment.h"
#include "access/PackageCall.h"
#include "access/Query.h"
#include "access/Session.h"
#include "maintenance/StructureComparer.h"
#include "maintenance/StructureDump.h"

#include <QTemporaryDir>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <vector>

namespace {

// Each table: ten columns, a primary key, a foreign key to the table before it and an index.
int tables() { return bench::rowCount(1000, 5); }
// How many of the first tables, T0000 onward, lose their C2 line in the changed dump;
// BM_CompareChanged expects exactly this many differences.
int changedTables() { return bench::rowCount(100, 1); }

const QString kOwner = QStringLiteral("BSTRU");

// Zero-padded to four digits, so table 7 is T0007 and the names sort in creation order.
QString tableName(int i) { return QStringLiteral("T%1").arg(i, 4, 10, QLatin1Char('0')); }

class Schema {
public:
    // Built on the first call, which comes before the timed loop of whichever benchmark runs
    // first, so creating the schema and the dumps is never timed; if the constructor throws, the
    // next call tries again.
    static Schema& instance() {
        static Schema schema;
        return schema;
    }

    dbaccess::Session& session() { return session_; }

    // Each call opens a new PackageCall and runs prepare and readLines on it, over every table of
    // BSTRU.
    QStringList dump() {
        dbaccess::PackageCall package(session_, maintenance::StructureDump::packageName());
        maintenance::StructureDump::prepare(package, kOwner, QStringLiteral("%"), QStringLiteral("TABLE"));
        return maintenance::StructureDump::readLines(package);
    }

    // The dump as the files hold it, and a current dump in which the first tables have lost a column.
    const QString& reference() const { return reference_; }
    const QString& changed() const { return changed_; }
    // The dump's line count at setup; BM_Dump checks each fresh dump against it, and the
    // lines_per_s counters use it.
    qsizetype lines() const { return lines_; }

private:
    // Logs on as SYSTEM to a database file in the temporary directory, then creates BSTRU, whose
    // password is its name.
    Schema() : session_(environment_) {
        session_.logon(QStringLiteral("SYSTEM"), QStringLiteral("MANAGER"),
                       QStringLiteral("embedded:") + dir_.filePath(QStringLiteral("db.sqlite")));
        execute(QStringLiteral("create user %1 identified by %1").arg(kOwner));
        for (int i = 0; i < tables(); ++i) {
            QString columns;
            for (int c = 2; c < 10; ++c)
                columns += QStringLiteral(", c%1 varchar2(%2)").arg(c).arg(10 + c);
            // Table 0 has no parent; for i = 1 this adds constraint fk_T0001 foreign key
            // (parent_id) references BSTRU.T0000 (id).
            const QString reference = i == 0 ? QString()
                                             : QStringLiteral(", constraint fk_%1 foreign key (parent_id) references %2.%3 (id)")
                                                   .arg(tableName(i), kOwner, tableName(i - 1));
            execute(QStringLiteral("create table %1.%2 (id number(10) not null, parent_id number(10)%3, "
                                   "constraint pk_%2 primary key (id)%4)")
                        .arg(kOwner, tableName(i), columns, reference));
            execute(QStringLiteral("create index %1.ix_%2 on %1.%2 (c2, c3)").arg(kOwner, tableName(i)));
        }
        const QStringList lines = dump();
        lines_ = lines.size();
        // Joined with CRLF plus a trailing CRLF, the same form BM_DumpAndCompare gives each fresh
        // dump, so an unchanged schema compares equal.
        reference_ = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        QStringList changed = lines;
        for (int i = 0; i < changedTables(); ++i) {
            // The line three after a table's header, e.g. ###TABLE#T0000#, must start with "C2 ";
            // removing it drops that column from the changed copy. value() returns an empty string
            // past the end, so a missing line throws instead of reading out of range.
            const qsizetype at = changed.indexOf(QStringLiteral("###TABLE#%1#").arg(tableName(i)));
            if (at < 0 || !changed.value(at + 3).startsWith(QStringLiteral("C2 ")))
                throw std::runtime_error("the dump does not hold table " + tableName(i).toStdString() + " as expected");
            changed.removeAt(at + 3);
        }
        changed_ = changed.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    }

    void execute(const QString& sql) {
        dbaccess::Query query(session_);
        query.setSqlText(sql);
        query.execute();
    }

    // Declared before session_, which is built from environment_; dir_ must exist before the
    // constructor body names the database file.
    QTemporaryDir dir_;
    dbaccess::Environment environment_;
    dbaccess::Session session_;
    QString reference_;
    QString changed_;
    qsizetype lines_ = 0;
};

// A new comparer per call, so each timed iteration includes building one; the two texts are passed
// as they stand.
maintenance::StructureComparer comparer() {
    return maintenance::StructureComparer({QStringLiteral("DOES NOT EXISTS"), QStringLiteral("NOT EQUAL")});
}

void BM_Dump(benchmark::State& state) {
    Schema& schema = Schema::instance();
    for (auto _ : state) {
        if (schema.dump().size() != schema.lines())
            throw std::runtime_error("the dump changed its length");
    }
    // kIsIterationInvariantRate multiplies the value by the iterations and divides by the time:
    // 20000 lines over 10 iterations in 2 s reports 100000 lines per second.
    state.counters["lines_per_s"] = benchmark::Counter(double(schema.lines()), benchmark::Counter::kIsIterationInvariantRate);
}

// GETALLSTRUCTURE alone: the one statement that gathers every line, so that the rest of BM_Dump is
// the line-by-line calls.
void BM_DumpPrepare(benchmark::State& state) {
    Schema& schema = Schema::instance();
    for (auto _ : state) {
        dbaccess::PackageCall package(schema.session(), maintenance::StructureDump::packageName());
        maintenance::StructureDump::prepare(package, kOwner, QStringLiteral("%"), QStringLiteral("TABLE"));
    }
}

void BM_CompareIdentical(benchmark::State& state) {
    Schema& schema = Schema::instance();
    for (auto _ : state) {
        // A dump compared with itself must show no differences.
        if (!comparer().compare(schema.reference(), schema.reference()).differences.empty())
            throw std::runtime_error("identical dumps differ");
    }
    state.counters["lines_per_s"] = benchmark::Counter(double(schema.lines()), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_CompareChanged(benchmark::State& state) {
    Schema& schema = Schema::instance();
    for (auto _ : state) {
        // With 100 changed tables the compare must report 100 differences, one per removed column
        // line.
        if (qsizetype(comparer().compare(schema.reference(), schema.changed()).differences.size()) != changedTables())
            throw std::runtime_error("not one difference per changed table");
    }
    state.counters["lines_per_s"] = benchmark::Counter(double(schema.lines()), benchmark::Counter::kIsIterationInvariantRate);
}

// The window's whole path for one compare: a fresh dump, joined as the editor holds it, compared with
// the reference.
void BM_DumpAndCompare(benchmark::State& state) {
    Schema& schema = Schema::instance();
    for (auto _ : state) {
        const QString current = schema.dump().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        if (!comparer().compare(schema.reference(), current).differences.empty())
            throw std::runtime_error("a fresh dump differs from the reference");
    }
    state.counters["lines_per_s"] = benchmark::Counter(double(schema.lines()), benchmark::Counter::kIsIterationInvariantRate);
}

// The dictionary rows the dump is made of, one query per view, every field read.
void BM_DictionaryDirect(benchmark::State& state) {
    Schema& schema = Schema::instance();
    const QStringList statements{
        QStringLiteral("select column_name, data_type, data_length, data_precision, data_scale, nullable, char_length, "
                       "column_id, table_name from all_tab_columns where owner = '%1' order by table_name, column_id"),
        QStringLiteral("select table_name, constraint_name, constraint_type, r_constraint_name, status from all_constraints "
                       "where owner = '%1' order by table_name, constraint_name"),
        QStringLiteral("select constraint_name, column_name, position from all_cons_columns where owner = '%1'"),
        QStringLiteral("select table_name, index_name, uniqueness from all_indexes where owner = '%1' "
                       "order by table_name, index_name"),
        QStringLiteral("select index_name, column_name, column_position from all_ind_columns where index_owner = '%1'"),
    };
    // Reset at each iteration, so the counter reports the rows of one pass over the five views.
    qint64 rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const QString& statement : statements) {
            dbaccess::Query query(schema.session());
            query.setSqlText(statement.arg(kOwner));
            query.execute();
            for (; !query.eof(); query.next(), ++rows) {
                // DoNotOptimize keeps each string conversion from being dropped as unused.
                for (int i = 0; i < query.fieldCount(); ++i)
                    benchmark::DoNotOptimize(query.field(i).asString());
            }
        }
    }
    state.counters["rows"] = double(rows);
}

// Turns each function into a distinct plain function that BENCHMARK can register; Name gives back
// the plain names that the comparisons in main look up.
template <void (*Work)(benchmark::State&)>
void guardedRun(benchmark::State& state) {
    bench::guarded(state, Work);
}

BENCHMARK(guardedRun<BM_Dump>)->Name("BM_Dump")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(guardedRun<BM_DumpPrepare>)->Name("BM_DumpPrepare")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(guardedRun<BM_CompareIdentical>)->Name("BM_CompareIdentical")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(guardedRun<BM_CompareChanged>)->Name("BM_CompareChanged")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(guardedRun<BM_DumpAndCompare>)->Name("BM_DumpAndCompare")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(guardedRun<BM_DictionaryDirect>)->Name("BM_DictionaryDirect")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    try {
        std::printf("%d tables of 10 columns, each with a primary key, a foreign key and an index; %d changed\n", tables(),
                    changedTables());
        // Flushed so the line appears before the benchmark library's output.
        std::fflush(stdout);
        const std::vector<bench::Comparison> comparisons{
            {"dump vs dictionary read", "BM_Dump", "BM_DictionaryDirect", 0},
            {"dump + compare vs dictionary read", "BM_DumpAndCompare", "BM_DictionaryDirect", 10.0},
        };
        return bench::runAndReport(argc, argv, comparisons, "the window's path / one query per dictionary view");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
