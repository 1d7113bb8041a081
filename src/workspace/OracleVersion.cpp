// Derives the Oracle version fields from the tool parameter, the server banner or the compatible parameter.
#include "workspace/OracleVersion.h"

#include "access/DataSet.h"
#include "access/OracleError.h"
#include "access/Session.h"
#include "workspace/WorkspaceQueries.h"

#include <optional>

namespace workspace {

namespace {

const QString kRelease = QStringLiteral("RELEASE ");

// The first value of a one-column query, or nothing when it fails or finds no row.
std::optional<QString> firstValue(dbaccess::Session& session, const QString& sql, const QString& column) {
    try {
        dbaccess::DataSet query(session);
        query.setSqlText(sql);
        query.open();
        if (query.isEmpty())
            return std::nullopt;
        return query.field(column).asString();
    } catch (const dbaccess::OracleError&) {
        return std::nullopt;
    }
}

} // namespace

QString oracleMajorVersion(const QString& version) {
    const qsizetype dot = version.indexOf(u'.');
    if (dot >= 0 && dot <= 2)
        return version.left(dot);
    return version.left(1);
}

QString oracleMinorVersion(const QString& version) {
    return version.mid(2, 1);
}

OracleVersionInfo getOracleVersion(dbaccess::Session& session, const QString& pinned) {
    // An administrator can pin the version where the server's own answer misleads the tool.
    if (!pinned.isEmpty())
        return {oracleMajorVersion(pinned), oracleMinorVersion(pinned), pinned};

    const auto banner = firstValue(session,
                                   queries::versionBanner(),
                                   QStringLiteral("BANNER"));
    if (banner) {
        const QString text = banner->toUpper();
        const qsizetype at = text.indexOf(kRelease);
        if (at >= 0) {
            QString release = text.mid(at + kRelease.size());
            while (release.startsWith(u' '))
                release.remove(0, 1);
            const qsizetype blank = release.indexOf(u' ');
            const QString all = blank < 0 ? QString() : release.left(blank);
            return {oracleMajorVersion(release), oracleMinorVersion(all), all};
        }
    }

    const auto compatible = firstValue(session, queries::compatibleParameter(),
                                       QStringLiteral("VALUE"));
    if (!compatible)
        return {QStringLiteral("8"), QStringLiteral("0"), QStringLiteral("8.xxx")};
    return {oracleMajorVersion(*compatible), oracleMinorVersion(*compatible), *compatible};
}

} // namespace workspace
