// The system check report: its sections' lines, the sizes in MB and the warning that puts "!" into the file name.
#include "maintenance/SystemReport.h"

#include <algorithm>

namespace maintenance {

namespace {

// One MB here is 1,048,576 bytes, and every size is divided by it with truncation, so 1,572,864
// bytes is reported as 1.
constexpr qint64 kMb = 1048576;

} // namespace

SystemReport::SystemReport(QLocale locale) : locale_(std::move(locale)) {
    // Whole numbers with their thousands separators, whatever the locale's default options.
    locale_.setNumberOptions(locale_.numberOptions() & ~QLocale::OmitGroupSeparator);
}

QString SystemReport::megabytes(qint64 bytes) const {
    // The integer division drops the remainder before formatting: 2,621,440 bytes gives 2, and
    // 1,048,576,000 bytes gives 1000, shown with the locale's group separator.
    return locale_.toString(bytes / kMb);
}

QString SystemReport::letterList(const QList<QChar>& letters) {
    QString text;
    for (QChar letter : letters)
        text += QStringLiteral("  ") + letter;
    return text;
}

void SystemReport::title(const QString& text) {
    // The title and its rule of 74 underscores share one entry joined by CR LF, so the line ending
    // written after each entry falls after the rule only.
    lines << text + QStringLiteral("\r\n") + QString(74, u'_');
}

void SystemReport::endSection() {
    // Three empty entries put three blank lines after every section.
    lines << QString() << QString() << QString();
}

void SystemReport::header(const QStringList& headerLines) {
    lines << headerLines;
}

void SystemReport::general(const QList<QChar>& oracleLetters, const QString& archiveStart,
                           const QString& archivePath, qint64 archiveBytes) {
    title(QStringLiteral("ORACLE - SPLOŠNO   "));
    lines << QStringLiteral("ORACLE UPORABLJA DISKE: ") + letterList(oracleLetters);
    lines << QStringLiteral("ARHIVIRANJE : ") + archiveStart;
    lines << QStringLiteral("POT ZA ARHIVIRANJE : ") + archivePath;
    lines << QStringLiteral("ARHIVIRANJE ZASEDE : ") + megabytes(archiveBytes) + QStringLiteral(" Mb");
    endSection();
}

QList<QChar> SystemReport::disks(const std::vector<DriveInfo>& drives, const QList<QChar>& oracleLetters) {
    QList<QChar> low;
    title(QStringLiteral("ZASEDENOST (DISKI) "));
    for (const DriveInfo& drive : drives) {
        // Only a drive holding Oracle files counts as low, and letters are compared upper-cased,
        // so a drive given as 'd' matches an Oracle letter 'D'; 49.9 MB free truncates to 49 < 50
        // and is low, while 50.5 MB gives 50 and is not.
        if (drive.freeBytes / kMb < kLowDriveMb && oracleLetters.contains(drive.letter.toUpper()))
            low << drive.letter.toUpper();
        // The low check above runs before this filter, so an Oracle drive reported with 0 size and
        // 0 free is still returned as low, though it is not listed.
        if (drive.sizeBytes / kMb > 0) {
            lines << QStringLiteral("DISK ") + drive.letter + QStringLiteral(" :  ") + QStringLiteral("  VELIKOST: ")
                         + megabytes(drive.sizeBytes) + QStringLiteral(" Mb") + QStringLiteral("    PROSTO: ")
                         + megabytes(drive.freeBytes) + QStringLiteral(" Mb");
        }
    }
    endSection();
    // flagged is only ever set here and in disabledReferences, never cleared, so a later section
    // cannot undo an earlier warning.
    flagged = flagged || !low.isEmpty();
    return low;
}

void SystemReport::tablespaces(const std::vector<TablespaceRow>& rows) {
    title(QStringLiteral("ZASEDENOST (TABLESPACE) ) "));
    for (const TablespaceRow& row : rows)
        lines << row.name + QStringLiteral("    \t") + row.size + QStringLiteral(" velikost(M)\t") + row.free
                     + QStringLiteral(" prosto(M)");
    endSection();
}

void SystemReport::disabledReferences(const std::vector<DisabledReference>& rows) {
    title(QStringLiteral("IZKLOPLJENI KOSTRAINTI "));
    for (const DisabledReference& row : rows)
        lines << row.table + QStringLiteral("    \t") + row.constraint + QStringLiteral("    \t") + row.referenced;
    endSection();
    flagged = flagged || !rows.empty();
}

void SystemReport::scripts(const QStringList& names) {
    title(QStringLiteral("IZVEDENE SKRIPTE "));
    lines << names;
    endSection();
}

void SystemReport::recordCounts(std::vector<TTableInfo> tables) {
    title(QStringLiteral("ŠTEVILO ZAPISOV V TABELAH"));
    // Descending by Count; stable_sort keeps equal counts in their incoming order.
    std::stable_sort(tables.begin(), tables.end(),
                     [](const TTableInfo& a, const TTableInfo& b) { return a.Count > b.Count; });
    for (const TTableInfo& table : tables)
        lines << table.Name + QStringLiteral("     \t\t\t") + QString::number(table.Count);
    endSection();
}

} // namespace maintenance
