// The system check report: its sections' lines, the sizes in MB and the warning that puts "!" into the file name.
#pragma once

#include "maintenance/TTableInfo.h"

#include <QChar>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <vector>

namespace maintenance {

struct DriveInfo {
    QChar letter;
    qint64 sizeBytes = 0;   // 0 when the drive cannot be read
    qint64 freeBytes = 0;
};

struct TablespaceRow {
    QString name;
    QString size;   // as the server formatted it
    QString free;
};

struct DisabledReference {
    QString table;
    QString constraint;
    QString referenced;
};

// The lines are those of the file (each is written followed by CR LF; a section title is one
// entry holding its title, CR LF and its rule). The section titles and lines are Slovenian in
// both languages. A low Oracle drive or a disabled reference flags the report.
class SystemReport {
public:
    // Below this many whole MB free, a drive that holds Oracle files is low.
    static constexpr qint64 kLowDriveMb = 50;

    explicit SystemReport(QLocale locale = QLocale());

    QStringList lines;
    bool flagged = false;

    // Whole MB (bytes / 1,048,576, truncated) with the locale's thousands separators.
    QString megabytes(qint64 bytes) const;
    // "  C  E": each letter after two blanks.
    static QString letterList(const QList<QChar>& letters);

    void header(const QStringList& headerLines);
    void general(const QList<QChar>& oracleLetters, const QString& archiveStart, const QString& archivePath,
                 qint64 archiveBytes);
    // Lists the drives above 0 MB and returns the low ones' letters.
    QList<QChar> disks(const std::vector<DriveInfo>& drives, const QList<QChar>& oracleLetters);
    void tablespaces(const std::vector<TablespaceRow>& rows);
    void disabledReferences(const std::vector<DisabledReference>& rows);
    void scripts(const QStringList& names);
    // The greatest count first; of equal counts, the earlier in `tables` (table-name order).
    void recordCounts(std::vector<TTableInfo> tables);

private:
    void title(const QString& text);
    void endSection();

    QLocale locale_;
};

} // namespace maintenance
