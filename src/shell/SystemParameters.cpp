// SystemParameters: the value checks and the copy of the definitions to a partner.
#include "shell/SystemParameters.h"

#include "access/DataSet.h"
#include "access/OracleError.h"
#include "access/Query.h"
#include "access/Session.h"
#include "shell/ShellQueries.h"

namespace shell {

using dbaccess::VariableType;

SystemParameters::ValueFields SystemParameters::valueFields(const QString& inputDefinition) {
    return {inputDefinition.contains(u'1'), inputDefinition.contains(u'2'), inputDefinition.contains(u'3'),
            inputDefinition.contains(u'M')};
}

QStringList SystemParameters::valueRefusals(const QString& value, const QString& type, const QString& allowed,
                                            const platform::DateTimeFormat& dates) {
    QStringList refusals;
    if (value.isEmpty())
        return refusals;
    bool fits = true;
    if (type == QStringLiteral("N"))
        value.toLongLong(&fits);
    else if (type == QStringLiteral("D"))
        fits = dates.parseDate(value).has_value();
    if (!fits)
        refusals << QStringLiteral("Vrednost:  '") + value + QStringLiteral("'   ni tipa ") + type + u'!';
    if (!allowed.isEmpty() && !(u',' + allowed + u',').contains(u',' + value + u','))
        refusals << QStringLiteral("Vrednost:  '") + value + QStringLiteral("'  ni v definiranih vrednostih!");
    return refusals;
}

const QStringList& SystemParameters::typeItems() {
    static const QStringList items{QStringLiteral("C - znakovno"), QStringLiteral("N - numerično"),
                                   QStringLiteral("D - datumsko")};
    return items;
}

QString SystemParameters::typeLetter(const QString& item) {
    return item.left(1);
}

void SystemParameters::open(dbaccess::DataSet& dataSet, const QString& partner, const QString& namePattern) {
    dataSet.close();
    if (dataSet.sqlText().isEmpty()) {
        dataSet.setSql(queries::systemParameters());
        dataSet.declareVariable(QStringLiteral("partner"), VariableType::String);
        dataSet.declareVariable(QStringLiteral("vred"), VariableType::String);
    }
    dataSet.setVariable(QStringLiteral("partner"), partner);
    dataSet.setVariable(QStringLiteral("vred"), namePattern + u'%');
    dataSet.open();
}

void SystemParameters::read(dbaccess::DataSet& dataSet, const QString& partner, const QString& namePattern) {
    open(dataSet, partner, namePattern);
    dataSet.fetchAll();
    dataSet.first();
}

namespace {

void bindText(dbaccess::Query& query, const QString& name, const QVariant& value) {
    query.declareVariable(name, VariableType::String);
    query.setVariable(name, value);
}

} // namespace

SystemParameters::Copied SystemParameters::copyDefinitions(dbaccess::Session& session, const QString& partner) {
    static const QStringList kDefinition{QStringLiteral("PARAM_TIP"), QStringLiteral("PARAM_NABOR"),
                                         QStringLiteral("PARAM_VNOS_VREDNOSTI")};
    Copied copied;
    dbaccess::DataSet definitions(session);
    definitions.setQueryAllRecords(true);
    open(definitions, kSetup, QString());
    try {
        for (; !definitions.eof(); definitions.next()) {
            const QString name = definitions.field(QStringLiteral("PARAM_IME")).asString();
            dbaccess::Query check(session);
            check.setSql(queries::systemParameterCheck());
            bindText(check, QStringLiteral("partner"), partner);
            bindText(check, QStringLiteral("ime"), name);
            check.execute();
            const bool missing = check.eof();
            bool same = !missing;
            for (const QString& column : kDefinition)
                same = same && check.field(column).asString() == definitions.field(column).asString();
            check.close();
            if (same)
                continue;

            dbaccess::Query write(session);
            write.setSql(missing ? queries::systemParameterInsert() : queries::systemParameterUpdate());
            bindText(write, QStringLiteral("partner"), partner);
            bindText(write, missing ? QStringLiteral("param_ime") : QStringLiteral("ime"), name);
            for (const QString& column : kDefinition)
                bindText(write, column.toLower(), definitions.field(column).asString());
            write.execute();
            ++(missing ? copied.inserted : copied.updated);
        }
    } catch (const dbaccess::OracleError&) {
        // What was written stays written: nothing is left pending in the session.
        session.commit();
        throw;
    }
    session.commit();
    return copied;
}

} // namespace shell
