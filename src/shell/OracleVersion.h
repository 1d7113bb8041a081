// The Oracle version of a connected database: major version, one-character minor version and full text.
#pragma once

#include <QString>

namespace dbaccess {
class Session;
}

namespace shell {

class TfmMain;

// The characters before the first "." when it stands at position 1, 2 or 3 (so ".5" gives
// nothing), otherwise the first character: "19.3" -> "19", "8.1.7" -> "8", "123.4" -> "1".
QString oracleMajorVersion(const QString& version);
// The third character, or empty when there is none: "8.1.7" -> "1", "11.2.0.4.0" -> ".".
QString oracleMinorVersion(const QString& version);

// The version of the database behind `session`: the tool parameter "OracleVersion" when set,
// otherwise the release in the server's banner, otherwise its `compatible` parameter, otherwise
// "8.xxx". Returns the major version, sets `minor` and main.ORACLEVersionAll. Never throws.
QString getOracleVersion(TfmMain& main, dbaccess::Session& session, QString& minor);

} // namespace shell
