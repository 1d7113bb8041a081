// The versions of an owner's PL/SQL units: read from their tags, written to a version file and compared with one.
#pragma once

#include "access/DataSet.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace dbaccess {
class Session;
}

namespace deployment {

// One object of the database as a version file records it.
struct VersionRecord {
    QString type;        // as ALL_OBJECTS gives it ("PACKAGE BODY")
    QString name;
    QString version;     // 6 characters; 6 blanks without a version tag
    QString state;       // "O" only in the database, "B" also in the file compared
    QString timestamp;   // "YYYY-MM-DD:HH24:MI:SS", so that text order is time order
};

// One line of a version file: type#name#version#timestamp#.
struct VersionFileLine {
    QString type;
    QString name;
    QString version;
    QString timestamp;
};

// A row of the result grid: type, name, the file's value and the database's value.
struct VersionRow {
    QString type;
    QString name;
    QString expected;
    QString actual;
    bool operator==(const VersionRow&) const = default;
};

// A version tag is a source line holding ORVI_VERSION; the version is the 6 characters from the
// "V" of the first "'V" on that line (in a trigger body, within the 50 characters from
// ORVI_VERSION on). The three dictionary reads run on one session; collect() may run on a worker
// thread, and the other calls read what it left.
class VersionCheck {
public:
    explicit VersionCheck(dbaccess::Session& session);

    static QString noVersion() { return QStringLiteral("      "); }
    // The version the file uses for an object that need not exist.
    static QString notRequired() { return QStringLiteral("V00.00"); }
    static QString defaultTypes() { return QStringLiteral("PROCEDURE,FUNCTION,PACKAGE,PACKAGE BODY,TRIGGER"); }

    // Whether `type` followed by "," stands in the list followed by ",".
    static bool typeInList(const QString& type, const QString& typeList);
    // The version of a tag line, or nothing when the line has no "'V".
    static std::optional<QString> versionOnLine(const QString& line);
    // The version of a trigger body, or nothing when it has no tag within reach.
    static std::optional<QString> versionInTrigger(const QString& body);

    // Reads the owner's objects of the listed types with their versions. Throws OracleError.
    void collect(const QString& owner, const QString& typeList);
    const std::vector<VersionRecord>& records() const { return records_; }

    // The file's lines for the records: type#name#version#timestamp#.
    static QStringList fileLines(const std::vector<VersionRecord>& records);
    QStringList fileLines() const { return fileLines(records_); }
    static VersionFileLine parseLine(const QString& line);

    // The differences between the records and the file's lines, in this order: each file line
    // (of a listed type) whose object differs or is missing, then the objects with a version
    // that the file lacks, which show `missingFromFile` as the file's value. The records found
    // in the file get the state "B", the others "O".
    static std::vector<VersionRow> compare(std::vector<VersionRecord>& records, const QStringList& lines,
                                           const QString& typeList, bool compareTimestamp, const QString& missingFromFile);
    std::vector<VersionRow> compare(const QStringList& lines, const QString& typeList, bool compareTimestamp,
                                    const QString& missingFromFile) {
        return compare(records_, lines, typeList, compareTimestamp, missingFromFile);
    }
    // The versions as the records hold them; the type shows on the first row of its run.
    static std::vector<VersionRow> versionListing(const std::vector<VersionRecord>& records, const QString& typeList);
    std::vector<VersionRow> versionListing(const QString& typeList) const { return versionListing(records_, typeList); }

    // The file as lines (any line end), or nothing when it cannot be read.
    static std::optional<QStringList> readFile(const QString& localPath);
    // The file written whole, each line ending in CR LF, or left as it was: false then.
    static bool writeFile(const QString& localPath, const QStringList& lines);

    dbaccess::DataSet quObjekti;
    dbaccess::DataSet quVerObjekti;
    dbaccess::DataSet quVerTrigger;

private:
    void setVersion(const QString& type, const QString& name, const std::optional<QString>& version);
    void open(dbaccess::DataSet& query, const QStringList& sql, const QString& owner);

    std::vector<VersionRecord> records_;
    QHash<std::pair<QString, QString>, std::size_t> index_;   // type and name -> record
};

} // namespace deployment
