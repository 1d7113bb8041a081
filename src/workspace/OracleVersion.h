// The Oracle version of a connected database: major version, one-character minor version and full text.
#pragma once

#include <QString>

namespace dbaccess {
class Session;
}

namespace workspace {

// What the tool knows of a server's version: the major version (one or two digits, compared as
// a number), one character after it, and the full version text.
struct OracleVersionInfo {
    QString major;
    QString minor;
    QString all;
};

// The characters before the first "." when it stands at position 1, 2 or 3 (so ".5" gives
// nothing), otherwise the first character: "19.3" -> "19", "8.1.7" -> "8", "123.4" -> "1".
QString oracleMajorVersion(const QString& version);
// The third character, or empty when there is none: "8.1.7" -> "1", "11.2.0.4.0" -> ".".
QString oracleMinorVersion(const QString& version);

// The version of the database behind `session`: `pinned` (the tool parameter "OracleVersion")
// when set, otherwise the release in the server's banner, otherwise its `compatible` parameter,
// otherwise "8" with the text "8.xxx". Never throws.
OracleVersionInfo getOracleVersion(dbaccess::Session& session, const QString& pinned);

} // namespace workspace
