// An unattended deployment: the program itself, without a display, runs a command file that loads a generated
// script of CREATE TABLE, CREATE PROCEDURE, INSERT and UPDATE statements into ORVI_EXS and executes it with
// every statement's status committed; beside it the same plain statements run as the sqlite3 shell runs a
// file, each in autocommit, with the same sync setting (WAL, synchronous=FULL).
#include "BenchSupport.h"

#include "access/Environment.h"
#include "access/Query.h"
#include "access/Session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

int statements() {
    return bench::rowCount(20000, 200);
}

// Blocks of a hundred statements: a table, a procedure over it, 49 inserts and 49 updates.
// On SQLite a procedure is a trigger that never fires: a stored unit with the same body.
struct Script {
    std::vector<std::string> oracle;
    std::vector<std::string> sqlite;
};

Script generated(int count) {
    Script script;
    for (int i = 0; i < count; ++i) {
        const int block = i / 100;
        const int inBlock = i % 100;
        const std::string table = "dep_t" + std::to_string(block);
        if (inBlock == 0) {
            const std::string create =
                "create table " + table + " (id number primary key, name varchar2(40), amount number)";
            script.oracle.push_back(create);
            script.sqlite.push_back(create);
        } else if (inBlock == 1) {
            const std::string body = "update " + table + " set amount = amount + 1 where id = ";
            script.oracle.push_back("create or replace procedure dep_p" + std::to_string(block) +
                                    " (p_id number) is\nbegin\n  " + body + "p_id;\nend;");
            script.sqlite.push_back("create trigger dep_p" + std::to_string(block) + " after update on " + table +
                                    " when 0 begin " + body + "new.id; end");
        } else if (inBlock % 2 == 0) {
            const std::string insert = "insert into " + table + " values (" + std::to_string(inBlock) + ", 'row " +
                std::to_string(i) + "', " + std::to_string(i) + ")";
            script.oracle.push_back(insert);
            script.sqlite.push_back(insert);
        } else {
            const std::string update = "update " + table + " set amount = amount + 1, name = 'changed " +
                std::to_string(i) + "' where id = " + std::to_string(inBlock - 1);
            script.oracle.push_back(update);
            script.sqlite.push_back(update);
        }
    }
    return script;
}

void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// A program folder, a drive C with the script, and a fresh seeded database.
struct Deployment {
    explicit Deployment(const Script& script) {
        if (!dir.isValid())
            throw std::runtime_error("no temporary folder");
        const QString database = dir.filePath(QStringLiteral("deploy.kdb"));
        writeFile(dir.filePath(QStringLiteral("home/MONITOR.INI")),
                  "[PL/SQL]\r\nCURR_USER=PLOM\r\nCURR_SERVER=DEMO\r\nCURR_LANGUAGE=ANG\r\n");
        writeFile(dir.filePath(QStringLiteral("home/TNSNAMES.INI")),
                  "[ALIAS]\r\nDEMO=embedded:" + database.toLocal8Bit() + "\r\n");
        QByteArray text;
        for (const std::string& statement : script.oracle) {
            QByteArray lines = QByteArray::fromStdString(statement);
            lines.replace("\n", "\r\n");
            text += lines + "\r\n/\r\n";
        }
        writeFile(dir.filePath(QStringLiteral("drives/C/SQL/DEPLOY.SQL")), text);
        writeFile(dir.filePath(QStringLiteral("commands.txt")), "CONNECT PLOM PLOM DEMO\r\nSCRIPT DEPLOY C:\\SQL\r\n");
        // The database is created and seeded at its first logon, which is no part of a deployment.
        dbaccess::Environment environment;
        dbaccess::Session session(environment);
        session.logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"), QStringLiteral("embedded:") + database);
        session.logoff();
    }

    // The program's unattended run, as a scheduler starts it; throws when it does not succeed.
    void run() const {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("KALVENDO_HOME"), dir.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("KALVENDO_DRIVES"), dir.filePath(QStringLiteral("drives")));
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(dir.path());
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(KALVENDO_PROGRAM), {QStringLiteral("@commands.txt")});
        if (!program.waitForStarted(-1) || !program.waitForFinished(-1))
            throw std::runtime_error("the program did not run");
        if (program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0)
            throw std::runtime_error("the deployment failed with exit status " + std::to_string(program.exitCode()));
    }

    // Every statement recorded as executed.
    qint64 executedRows() const {
        dbaccess::Environment environment;
        dbaccess::Session session(environment);
        session.logon(QStringLiteral("SYSTEM"), QStringLiteral("MANAGER"),
                      QStringLiteral("embedded:") + dir.filePath(QStringLiteral("deploy.kdb")));
        dbaccess::Query count(session);
        count.setSqlText(QStringLiteral("select count(*) from orvi_util.orvi_exs where script_name='DEPLOY' and script_stat='X'"));
        count.execute();
        return count.field(0).asInteger();
    }

    QTemporaryDir dir;
};

void BM_Deploy(benchmark::State& state) {
    const Script script = generated(statements());
    for (auto _ : state) {
        const Deployment deployment(script);
        const auto started = std::chrono::steady_clock::now();
        deployment.run();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        if (deployment.executedRows() != static_cast<qint64>(script.oracle.size()))
            throw std::runtime_error("not every statement was recorded as executed");
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(script.oracle.size()));
}

// Each statement on its own in autocommit, as the shell runs a file of them.
void BM_DeploySqlite(benchmark::State& state) {
    const Script script = generated(statements());
    for (auto _ : state) {
        QTemporaryDir dir;
        bench::PlainSqlite db(dir.filePath(QStringLiteral("plain.sqlite")).toStdString());
        const auto started = std::chrono::steady_clock::now();
        for (const std::string& statement : script.sqlite)
            db.exec(statement);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(script.sqlite.size()));
}

} // namespace

int main(int argc, char** argv) {
    try {
        for (auto* registered : {benchmark::RegisterBenchmark("BM_Deploy", [](benchmark::State& s) { bench::guarded(s, BM_Deploy); }),
                                 benchmark::RegisterBenchmark("BM_DeploySqlite",
                                                              [](benchmark::State& s) { bench::guarded(s, BM_DeploySqlite); })})
            registered->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
        const std::vector<bench::Comparison> comparisons{
            {"deployment vs sqlite3 shell", "BM_Deploy", "BM_DeploySqlite", 3.0},
        };
        return bench::runAndReport(argc, argv, comparisons, "our time / the shell's time");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
