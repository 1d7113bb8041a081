// The versions of an owner's PL/SQL units: read from their tags, written to a version file and compared with one.
#include "deployment/VersionCheck.h"

#include "deployment/ObjectQueries.h"
#include "platform/TextFile.h"

namespace deployment {

namespace {

const QString kTag = QStringLiteral("ORVI_VERSION");
constexpr qsizetype kVersionLength = 6;
// How far into a trigger body the tag's quoted version is looked for.
constexpr qsizetype kTriggerReach = 50;
// After a separator of a file line, at most this many characters carry the fields that follow.
constexpr qsizetype kFieldReach = 100;

// The pair shares the strings' data: looking an object up builds no text.
std::pair<QString, QString> key(const QString& type, const QString& name) {
    return {type, name};
}

} // namespace

VersionCheck::VersionCheck(dbaccess::Session& session) : quObjekti(session), quVerObjekti(session), quVerTrigger(session) {}

// An empty type always matches. Each occurrence must end at the end of the list or at a comma. For
// example, "PACKAGE" is not in "PACKAGE BODY,PROCEDURE" but is in "PACKAGE BODY,PACKAGE"; any
// non-empty type is absent from an empty list.
bool VersionCheck::typeInList(const QString& type, const QString& typeList) {
    // As `type + ","` found in `typeList + ","`, without building either for each object.
    if (type.isEmpty())
        return true;
    for (qsizetype at = typeList.indexOf(type); at >= 0; at = typeList.indexOf(type, at + 1)) {
        const qsizetype end = at + type.size();
        if (end == typeList.size() || typeList.at(end) == u',')
            return true;
    }
    return false;
}

std::optional<QString> VersionCheck::versionOnLine(const QString& line) {
    // The version is the six characters that begin at the V after the first "'V", for example
    // "V1.2.3" from "'V1.2.3'"; it is shorter when the line ends earlier.
    const qsizetype quote = line.indexOf(QStringLiteral("'V"));
    if (quote < 0)
        return std::nullopt;
    return line.mid(quote + 1, kVersionLength);
}

std::optional<QString> VersionCheck::versionInTrigger(const QString& body) {
    // The quoted version is looked for only in the 50 characters that start at the tag, so a
    // version placed further away is not found.
    const qsizetype tag = body.indexOf(kTag);
    if (tag < 0)
        return std::nullopt;
    return versionOnLine(body.mid(tag, kTriggerReach));
}

void VersionCheck::open(dbaccess::DataSet& query, const QStringList& sql, const QString& owner) {
    // The query is closed first so its SQL and variables can be replaced; :upor is bound to the
    // owner.
    query.close();
    query.setSql(sql);
    query.deleteVariables();
    query.declareVariable(QStringLiteral("upor"), dbaccess::VariableType::String);
    query.setVariable(QStringLiteral("upor"), owner);
    // All records are requested because the loops below walk the rows by number up to recordCount.
    query.setQueryAllRecords(true);
    query.open();
}

void VersionCheck::collect(const QString& owner, const QString& typeList) {
    records_.clear();
    index_.clear();

    // The first pass builds one record per object whose type is in the list, with no version yet
    // and state "O". The tag-line and trigger passes then only fill versions of indexed objects,
    // so objects of other types gain none.
    open(quObjekti, queries::verObjects(), owner);
    // The reservation is an upper bound, since filtering may keep fewer rows.
    records_.reserve(static_cast<std::size_t>(quObjekti.recordCount()));
    index_.reserve(quObjekti.recordCount());
    for (int row = 0; row < quObjekti.recordCount(); ++row) {
        const QString type = quObjekti.field(row, 0).asString();
        if (!typeInList(type, typeList))
            continue;
        const QString name = quObjekti.field(row, 1).asString();
        // The index stores the position the record is about to take, which equals records_.size()
        // before push_back.
        index_.insert(key(type, name), records_.size());
        records_.push_back(VersionRecord{type, name, noVersion(), QStringLiteral("O"), quObjekti.field(row, 2).asString()});
    }
    quObjekti.close();

    open(quVerObjekti, queries::verTagLines(), owner);
    // A tag line supplies its name in column 0, its type in column 1 and its text in column 2; a
    // later line for the same object overwrites the earlier version.
    for (int row = 0; row < quVerObjekti.recordCount(); ++row)
        setVersion(quVerObjekti.field(row, 1).asString(), quVerObjekti.field(row, 0).asString(),
                   versionOnLine(quVerObjekti.field(row, 2).asString()));
    quVerObjekti.close();

    open(quVerTrigger, queries::verTriggers(), owner);
    for (int row = 0; row < quVerTrigger.recordCount(); ++row)
        setVersion(QStringLiteral("TRIGGER"), quVerTrigger.field(row, 0).asString(),
                   versionInTrigger(quVerTrigger.field(row, 1).asMemo()));
    quVerTrigger.close();
}

void VersionCheck::setVersion(const QString& type, const QString& name, const std::optional<QString>& version) {
    // A tag line without a quoted version leaves what an earlier line found.
    if (!version)
        return;
    const auto it = index_.constFind(key(type, name));
    if (it != index_.constEnd())
        records_[*it].version = *version;
}

QStringList VersionCheck::fileLines(const std::vector<VersionRecord>& records) {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(records.size()));
    for (const VersionRecord& r : records) {
        QString line;
        // Four is reserved for the four "#" separators, since each line ends with one, as in
        // "type#name#version#timestamp#".
        line.reserve(r.type.size() + r.name.size() + r.version.size() + r.timestamp.size() + 4);
        line.append(r.type).append(u'#').append(r.name).append(u'#').append(r.version).append(u'#').append(r.timestamp).append(u'#');
        lines << line;
    }
    return lines;
}

VersionFileLine VersionCheck::parseLine(const QString& line) {
    // Each field ends at the next "#"; a missing one leaves it and the fields after it empty.
    QStringView rest(line);
    const auto next = [&rest] {
        const qsizetype separator = rest.indexOf(u'#');
        const QString field = separator < 0 ? QString() : rest.left(separator).toString();
        // After each separator only the next 100 characters are kept, so a field whose "#" lies
        // beyond that reach comes back empty, as do the fields after it.
        rest = rest.mid(separator + 1, kFieldReach);
        return field;
    };
    VersionFileLine parsed;
    parsed.type = next();
    parsed.name = next();
    parsed.version = next();
    parsed.timestamp = next();
    return parsed;
}

std::vector<VersionRow> VersionCheck::compare(std::vector<VersionRecord>& records, const QStringList& lines,
                                              const QString& typeList, bool compareTimestamp,
                                              const QString& missingFromFile) {
    QHash<std::pair<QString, QString>, std::size_t> index;
    index.reserve(static_cast<qsizetype>(records.size()));
    // Every record is reset to state "O" and indexed locally, so states left by an earlier
    // comparison do not carry over.
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].state = QStringLiteral("O");
        index.insert(key(records[i].type, records[i].name), i);
    }
    std::vector<VersionRow> rows;
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty())
            continue;   // a blank line names no object
        const VersionFileLine file = parseLine(line);
        if (!typeInList(file.type, typeList))
            continue;
        const auto found = index.constFind(key(file.type, file.name));
        if (found == index.constEnd()) {
            // A file object missing from the database is reported only when the file gives it a
            // real version, neither noVersion nor notRequired.
            if (file.version != noVersion() && file.version != notRequired())
                rows.push_back({file.type, file.name, file.version, QStringLiteral("not EXIST")});
            continue;
        }
        VersionRecord* record = &records[*found];
        // State "B" marks the object as present in both the file and the database; the final pass
        // skips such records.
        record->state = QStringLiteral("B");
        // An object without a version in the database is not compared.
        if (record->version == noVersion())
            continue;
        if (record->version != file.version)
            rows.push_back({file.type, file.name, file.version, record->version});
        else if (compareTimestamp && record->timestamp < file.timestamp)
            rows.push_back({file.type, file.name, file.timestamp, record->timestamp});
    }
    for (const VersionRecord& record : records) {
        // Database objects that no file line named are reported with missingFromFile in place of
        // the file's version, when their type is listed and they have a version.
        if (record.state == QStringLiteral("O") && typeInList(record.type, typeList) && record.version != noVersion())
            rows.push_back({record.type, record.name, missingFromFile, record.version});
    }
    return rows;
}

std::vector<VersionRow> VersionCheck::versionListing(const std::vector<VersionRecord>& records,
                                                     const QString& typeList) {
    std::vector<VersionRow> rows;
    QString lastType;
    for (const VersionRecord& record : records) {
        if (!typeInList(record.type, typeList))
            continue;
        // The type is shown only on the first of consecutive listed records of that type; for
        // example PACKAGE A, PACKAGE B and PROCEDURE C give "PACKAGE", "" and "PROCEDURE". Records
        // left out of the listing do not update lastType.
        rows.push_back({record.type == lastType ? QString() : record.type, record.name, QString(), record.version});
        lastType = record.type;
    }
    return rows;
}

std::optional<QStringList> VersionCheck::readFile(const QString& localPath) {
    // A file that cannot be read gives no list at all, as opposed to an empty one.
    const auto content = platform::TextFile::read(localPath);
    if (!content)
        return std::nullopt;
    return content->lines;
}

bool VersionCheck::writeFile(const QString& localPath, const QStringList& lines) {
    // Made from the database whenever asked, so it is not waited for on the disk; the old file
    // stays whole until the new one replaces it.
    return platform::TextFile::write(localPath, lines, platform::TextEncoding::Windows1250,
                                     platform::TextFile::Durability::Replaceable);
}

} // namespace deployment
