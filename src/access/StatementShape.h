// What a back end learns from a statement's text alone, which holds for as long as the text does.
#pragma once

#include "access/StatementKind.h"

#include <QByteArray>
#include <QStringList>

namespace dbaccess {

// A statement object keeps this between executions of the same text, so that a back end does
// not classify the text and look its placeholders up again on every execution; changing the
// text starts a new one.
struct StatementShape {
    StatementKind kind = StatementKind::Unknown;   // Unknown until a back end learnt it
    bool bindNamesKnown = false;
    QStringList bindNames;   // the placeholders, each once, upper-cased without the colon
    QByteArray utf8;         // the text as sent, once a back end encoded it
};

} // namespace dbaccess
