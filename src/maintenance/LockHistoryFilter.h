// The lock console's history query: the filter as typed, turned into the binds of the statement
// and the ordering line the statement ends with.
#pragma once

#include "access/OracleError.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace dbaccess {
class SqlStatement;
}

namespace maintenance {

struct LockHistoryFilter {
    bool semaphor = true;          // the lock codes, else the alarm codes
    QList<bool> semaphorCodes;     // ticked boxes of Z#, O#, D#, F#, S#, P#, K#
    QList<bool> alarmCodes;        // ticked boxes of AI#, AB#, AE#, AD#, AS#, AA#
    QString connection;
    QString type;
    QString value;
    QString date;                  // empty: today
    QString duration;              // seconds; empty: any
    QString user;
};

struct LockHistoryBinds {
    QString vrsta;       // the codes, or "*"
    int dol = 2;         // the length of a code
    QString conn;
    QString tip;
    QString vred;
    QString datum;
    int traja = 0;
    QString userlock;
    QString orderLine;   // the statement's line 11
};

class LockHistoryQuery {
public:
    static const QStringList& semaphorCodes();
    static const QStringList& alarmCodes();

    // The binds for `filter` on `today`. A duration or a date that is not one fails with the
    // conversion error the user sees.
    static LockHistoryBinds bind(const LockHistoryFilter& filter, const QDate& today);
    // Only periods that start within the last month are sorted.
    static QString orderLine(const QDate& from, const QDate& today);
    // The statement with its line 11.
    static QString text(const QString& orderLine);
    // Declares the statement's variables, once; `apply` sets its text and their values.
    static void declare(dbaccess::SqlStatement& log);
    static void apply(dbaccess::SqlStatement& log, const LockHistoryBinds& binds);

    static dbaccess::OracleError notAnInteger(const QString& text);
    static dbaccess::OracleError notADate(const QString& text);
};

} // namespace maintenance
