// The master-detail definition file (".mdq"): three sections of owner, master, table and query, each closed by "#".
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace sqltools {

struct MdqLevel {
    QString owner;    // empty: the level is not defined
    QString master;
    QString table;
    QString query;    // the query's lines, each followed by CR LF

    bool operator==(const MdqLevel&) const = default;
};

using MdqLevels = std::array<MdqLevel, 3>;

class MdqFile {
public:
    // Read as UTF-8 when the bytes are valid UTF-8, else as Windows-1250; CR LF or LF. The levels
    // a short file lacks stay undefined. Empty when the file cannot be opened.
    static std::optional<MdqLevels> read(const QString& path);
    static MdqLevels parse(const QByteArray& bytes);
    // UTF-8 with CR LF; an undefined level is three empty lines, an empty query line and "#".
    static bool write(const QString& path, const MdqLevels& levels);
    static QByteArray format(const MdqLevels& levels);
};

} // namespace sqltools
