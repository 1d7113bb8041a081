// The connect dialog's rules that need no database: exempt accounts, the default owner, message texts.
#pragma once

#include <QString>
#include <QStringList>

namespace shell {

// The system and schema accounts that log on without being application administrators.
const QStringList& exemptAccounts();
// Compared without regard to case.
bool isExemptAccount(const QString& user);

// Whether the user as typed becomes the default owner after a logon: one of the application's
// owner schemas. The test is a case-sensitive text search, so "UTIL" qualifies and "util" does not.
bool becomesDefaultOwner(const QString& typedUser);

// The prefix of refusals and logon errors in the given language ("SLO" or other).
QString connectErrorPrefix(const QString& language);
// prefix, two line breaks, then the detail.
QString connectMessage(const QString& prefix, const QString& detail);
// The refusal of a user who is not an application administrator; Slovenian in both languages.
QString refusalText(const QString& prefix, const QString& user);

} // namespace shell
