// Date format and login-package set-up of a freshly logged-on session.
#include "workspace/SessionSetup.h"

#include "access/OracleError.h"
#include "access/Query.h"
#include "access/Session.h"
#include "workspace/Workspace.h"
#include "workspace/WorkspaceQueries.h"

#include <algorithm>
#include <array>
#include <utility>

namespace workspace {

std::optional<QString> qtPatternOfOracleMask(const QString& mask) {
    // Longest element first, so that MONTH is not read as MON + TH and HH24 not as HH + 24.
    // FM and FX change how Oracle pads and parses, not what is shown.
    static const std::array<std::pair<QString, QString>, 21> elements{{
        {QStringLiteral("MONTH"), QStringLiteral("MMMM")}, {QStringLiteral("HH24"), QStringLiteral("HH")},
        {QStringLiteral("HH12"), QStringLiteral("hh")},    {QStringLiteral("YYYY"), QStringLiteral("yyyy")},
        {QStringLiteral("RRRR"), QStringLiteral("yyyy")},  {QStringLiteral("A.M."), QStringLiteral("AP")},
        {QStringLiteral("P.M."), QStringLiteral("AP")},    {QStringLiteral("MON"), QStringLiteral("MMM")},
        {QStringLiteral("DAY"), QStringLiteral("dddd")},   {QStringLiteral("DD"), QStringLiteral("dd")},
        {QStringLiteral("DY"), QStringLiteral("ddd")},     {QStringLiteral("MM"), QStringLiteral("MM")},
        {QStringLiteral("YY"), QStringLiteral("yy")},      {QStringLiteral("RR"), QStringLiteral("yy")},
        {QStringLiteral("HH"), QStringLiteral("hh")},      {QStringLiteral("MI"), QStringLiteral("mm")},
        {QStringLiteral("SS"), QStringLiteral("ss")},      {QStringLiteral("AM"), QStringLiteral("AP")},
        {QStringLiteral("PM"), QStringLiteral("AP")},      {QStringLiteral("FM"), QString()},
        {QStringLiteral("FX"), QString()},
    }};
    const QString upper = mask.toUpper();
    QString pattern;
    qsizetype i = 0;
    while (i < upper.size()) {
        const QChar c = upper.at(i);
        if (c == u'"') {
            const qsizetype end = upper.indexOf(u'"', i + 1);
            if (end < 0)
                return std::nullopt;
            pattern += u'\'' + mask.mid(i + 1, end - i - 1).replace(u'\'', QStringLiteral("''")) + u'\'';
            i = end + 1;
            continue;
        }
        if (!c.isLetter()) {
            pattern += c;
            ++i;
            continue;
        }
        const auto element = std::find_if(elements.begin(), elements.end(), [&](const auto& entry) {
            return QStringView(upper).mid(i).startsWith(entry.first);
        });
        if (element == elements.end())
            return std::nullopt;
        pattern += element->second;
        i += element->first.size();
    }
    return pattern;
}

bool applyDateFormat(Workspace& main, dbaccess::Session& session, const QString& format) {
    const bool mainWasInTransaction = main.osOracle.inTransaction();
    bool accepted = false;
    if (!format.contains(u'"')) {
        try {
            dbaccess::Query own(session);
            dbaccess::Query& statement = &session == &main.osOracle ? main.quDateFormat : own;
            statement.deleteVariables();
            statement.setSqlText(queries::dateFormat(format));
            statement.execute();
            accepted = true;
        } catch (const dbaccess::OracleError&) {
            accepted = false;
        }
    }
    if (accepted) {
        if (const auto pattern = qtPatternOfOracleMask(format)) {
            const bool hasTime = pattern->contains(u'h', Qt::CaseInsensitive);
            session.setDateFormat(hasTime ? *pattern : *pattern + QStringLiteral(" HH:mm:ss"));
        }
    }
    if (!mainWasInTransaction && main.osOracle.inTransaction())
        main.osOracle.rollback();
    return accepted;
}

bool changeDateFormat(Workspace& main, dbaccess::Session& session, const QString& format) {
    const bool accepted = applyDateFormat(main, session, format);
    if (!accepted) {
        platform::MessageRequest request;
        request.text = wrongDateFormatText();
        main.dialogs().messageBox(request);
    }
    return accepted;
}

QString wrongDateFormatText() {
    return QStringLiteral("Wrong DATE FORMAT");
}

namespace {

// The package lookup's error is thrown.
void registerLoginPackageUser(Workspace& main) {
    // In a multi-installation database each installation's owner has its own package.
    const QString owner = main.currMoreInstall ? main.connUser : QStringLiteral("PLOM");
    main.quDynSistem.close();
    main.quDynSistem.setSql(queries::loginPackageStatus());
    main.quDynSistem.deleteVariables();
    main.quDynSistem.declareVariable(QStringLiteral("lastnik"), dbaccess::VariableType::String);
    main.quDynSistem.setVariable(QStringLiteral("lastnik"), owner);
    main.quDynSistem.open();
    bool usable = true;
    for (bool more = !main.quDynSistem.isEmpty(); more; main.quDynSistem.next(), more = !main.quDynSistem.eof()) {
        if (main.quDynSistem.field(QStringLiteral("STATUS")).asString() != QStringLiteral("VALID"))
            usable = false;
    }
    main.quDynSistem.close();
    if (!usable)
        return;

    try {
        main.quTemporary.deleteVariables();
        main.quTemporary.setSql(queries::registerApplicationUser(main.currMoreInstall));
        main.quTemporary.declareVariable(QStringLiteral("uporabnik"), dbaccess::VariableType::String);
        main.quTemporary.setVariable(QStringLiteral("uporabnik"), main.CurrentUserIpl);
        main.quTemporary.execute();
    } catch (const dbaccess::OracleError&) {
        // The application's log parameters are a convenience; the tool works without them.
    }
}

} // namespace

SessionSetUp NastaviUserIPL(Workspace& main) {
    SessionSetUp outcome;
    if (!main.osOracle.isConnected())
        return outcome;
    outcome.dateFormatAccepted = applyDateFormat(main, main.osOracle, main.currentDateFormat);
    if (main.CurrentUserIpl.isEmpty())
        return outcome;
    try {
        registerLoginPackageUser(main);
    } catch (const dbaccess::OracleError& error) {
        main.quDynSistem.close();
        outcome.error = error;
    }
    return outcome;
}

} // namespace workspace
