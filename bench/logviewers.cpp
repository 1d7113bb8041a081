// The activity log viewer's reading: a month's log of 50,000 entries (about 5 MB) handed over by
// the server function piece by piece and split into entries, against splitting the same file read
// straight from the disk.
#include "BenchSupport.h"

#include "access/Environment.h"
#include "access/Query.h"
#include "access/Session.h"
#include "maintenance/OrviLogParser.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>
#include <string>

namespace {

// Builds a month's activity log in a temporary drive map, then logs on to an embedded database in
// the same folder; both benchmarks parse that one file, one through the server function and one
// straight from disk.
class LogViewerBench {
public:
    // entries_ is also the count that check expects from each parse.
    explicit LogViewerBench(int entries) : entries_(entries), session_(environment_) {
        if (!dir_.isValid()) throw std::runtime_error("cannot create a temporary folder");
        // The server's C:\ORVILOG lies under this drive map.
        qputenv("KALVENDO_DRIVES", dir_.filePath(QStringLiteral("drives")).toLocal8Bit());
        QDir(dir_.path()).mkpath(QStringLiteral("drives/C/ORVILOG"));
        // The file name carries the type, year and month that throughServer passes as LONG, 2024
        // and 03.
        file_ = dir_.filePath(QStringLiteral("drives/C/ORVILOG/LONG_202403.LOG"));
        QStringList lines;
        // Each entry is a header line plus two text lines. For i = 3661 the header is "##22
        // 01:01:01/USER21/ACTION 8/": day 3661 % 28 + 1, hour 3661 / 3600, minute 61 % 60, second
        // 3661 % 60. Days run from 01 to 28, so they are valid in any month.
        for (int i = 0; i < entries_; ++i) {
            lines << QStringLiteral("##%1 %2:%3:%4/USER%5/ACTION %6/")
                         .arg(i % 28 + 1, 2, 10, QChar(u'0'))
                         .arg(i / 3600 % 24, 2, 10, QChar(u'0'))
                         .arg(i / 60 % 60, 2, 10, QChar(u'0'))
                         .arg(i % 60, 2, 10, QChar(u'0'))
                         .arg(i % 40)
                         .arg(i % 13);
            lines << QStringLiteral("Dokument %1 za partnerja %2, znesek %3,00 EUR, skladišče glavno").arg(i).arg(i % 500).arg(i % 9000)
                  << QStringLiteral("Opomba: vnos iz modula FAK, različica 2024.1, postaja PC-%1").arg(i % 40);
        }
        // A failed write throws before the logon.
        if (!platform::TextFile::write(file_, lines)) throw std::runtime_error("cannot write the log");
        session_.logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"),
                       QStringLiteral("embedded:") + dir_.filePath(QStringLiteral("ours.kdb")));
    }

    qint64 fileBytes() const { return QFileInfo(file_).size(); }

    // Calls the server function repeatedly and appends each returned piece of up to 32767
    // characters until it answers END; NOK throws. The joined text is then parsed for March 2024.
    void throughServer(benchmark::State& state) {
        dbaccess::Query read(session_);
        read.setSql({QStringLiteral("begin"), QStringLiteral("   :retNiz:=plom.pckOsnUtil.ORVI_showLog(:leto,:mesec,:tip,:flt,:cas);"),
                     QStringLiteral("end;")});
        read.declareVariable(QStringLiteral("retNiz"), dbaccess::VariableType::String, 32767);
        for (const char* name : {"leto", "mesec", "tip", "flt"}) read.declareVariable(QString::fromLatin1(name), dbaccess::VariableType::String);
        read.declareVariable(QStringLiteral("cas"), dbaccess::VariableType::Integer);
        read.setVariable(QStringLiteral("leto"), QStringLiteral("2024"));
        read.setVariable(QStringLiteral("mesec"), QStringLiteral("03"));
        read.setVariable(QStringLiteral("tip"), QStringLiteral("LONG"));
        read.setVariable(QStringLiteral("cas"), 0);
        for (auto _ : state) {
            QString text;
            for (;;) {
                read.execute();
                const QString piece = read.getVariable(QStringLiteral("retNiz")).toString();
                if (piece == QLatin1String("END")) break;
                if (piece == QLatin1String("NOK")) throw std::runtime_error("the server could not read the log");
                text += piece;
            }
            check(state, maintenance::OrviLogParser::parse(text, QStringLiteral("03"), QStringLiteral("2024")).size());
        }
    }

    // Reads the whole file in each iteration and joins its lines with newlines before the same
    // parse, so the two benchmarks differ only in how the text arrives.
    void directly(benchmark::State& state) {
        for (auto _ : state) {
            const auto content = platform::TextFile::read(file_);
            if (!content) throw std::runtime_error("cannot read the log");
            check(state, maintenance::OrviLogParser::parse(content->lines.join(u'\n'), QStringLiteral("03"), QStringLiteral("2024")).size());
        }
    }

private:
    // A parse that finds a different number of entries than were written marks the benchmark
    // failed.
    void check(benchmark::State& state, qsizetype parsed) const {
        if (parsed != entries_) state.SkipWithError(("parsed " + std::to_string(parsed) + " entries").c_str());
    }

    int entries_;
    QTemporaryDir dir_;
    QString file_;
    dbaccess::Environment environment_;
    dbaccess::Session session_;
};

} // namespace

int main(int argc, char** argv) {
    const int entries = bench::rowCount(50000, 500);
    std::printf("Writing an activity log of %d entries...\n", entries);
    std::fflush(stdout);
    try {
        LogViewerBench b(entries);
        // The size is given in MiB, bytes divided by 1024 * 1024.
        std::printf("The log holds %.1f MB.\n", static_cast<double>(b.fileBytes()) / (1024.0 * 1024.0));
        using S = benchmark::State;
        benchmark::RegisterBenchmark("activity_log/server", [&b](S& s) { bench::guarded(s, [&b](S& st) { b.throughServer(st); }); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("activity_log/file", [&b](S& s) { bench::guarded(s, [&b](S& st) { b.directly(st); }); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        // The one comparison sets the server reading against the direct parse, with 20.0 as its
        // ratio limit.
        return bench::runAndReport(argc, argv,
                                   {{"log of " + std::to_string(entries) + " entries", "activity_log/server",
                                     "activity_log/file", 20.0}},
                                   "through the server function / parsing the file directly");
    } catch (const std::exception& e) {
        // An exception that reaches this point, such as a failed write in the constructor, ends
        // the program with status 1.
        std::fprintf(stderr, "benchmark set-up failed: %s\n", e.what());
        return 1;
    }
}
