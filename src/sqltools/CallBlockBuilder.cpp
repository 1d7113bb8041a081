// Writes the anonymous block that calls a stored procedure, function or package member with the values typed for its arguments.
#include "sqltools/CallBlockBuilder.h"

#include "sqltools/DictionaryRead.h"

namespace sqltools {

namespace {

// Wraps the quoted value in to_date with a day.month.year mask, so a date must be typed as
// DD.MM.YYYY.
QString dateOf(const QString& value) {
    return QStringLiteral("to_date(") + sqlQuoted(value) + QStringLiteral(",'DD.MM.YYYY')");
}

// A substring test, so both OUT and IN/OUT count, in any case.
bool isOut(const CallArgument& argument) {
    return argument.inOut.toUpper().contains(QStringLiteral("OUT"));
}

QString declaration(const CallArgument& argument) {
    const QString type = argument.dataType.toUpper();
    // Character values get a fixed VARCHAR2(200) variable, which holds at most 200 characters.
    if (type == QStringLiteral("VARCHAR2"))
        return QStringLiteral("VARCHAR2(200):=") + sqlQuoted(argument.value) + u' ';
    if (type == QStringLiteral("CHAR"))
        return type + QStringLiteral(" :=") + sqlQuoted(argument.value);
    // A DATE variable initialised with 0 does not compile (PLS-00382).
    if (type == QStringLiteral("DATE"))
        return type + QStringLiteral(" :=") + (argument.value.isEmpty() ? QStringLiteral("NULL") : dateOf(argument.value));
    // Any other type is declared by its own name; an empty value starts it at 0.
    return type + QStringLiteral(" :=") + (argument.value.isEmpty() ? QStringLiteral("0") : argument.value);
}

QString argumentValue(const CallArgument& argument) {
    const QString type = argument.dataType.toUpper();
    // An OUT argument passes the variable that the DECLARE section made under the same name.
    if (isOut(argument))
        return argument.name;
    // Matches VARCHAR2, CHAR and any other type whose name holds CHAR.
    if (type.contains(QStringLiteral("CHAR")))
        return sqlQuoted(argument.value);
    if (type == QStringLiteral("NUMBER") && argument.value.isEmpty())
        return QStringLiteral("NULL");
    if (type == QStringLiteral("DATE"))
        return dateOf(argument.value);
    return argument.value;
}

} // namespace

QString CallBlockBuilder::build(const QString& calledName, const QList<CallArgument>& arguments,
                                bool argumentsShown, QChar lineBreak) {
    bool function = false;
    bool wrapped = false;
    QString declarations;
    QString list = QStringLiteral("(");
    bool firstArgument = true;
    for (const CallArgument& argument : arguments) {
        // The nameless row is the function's result: it only sets the flags, is never passed as an
        // argument, and counts only when the arguments are shown.
        if (argument.name.isEmpty()) {
            if (argumentsShown) {
                function = true;
                // put_line prints text, so a result whose type holds no CHAR is wrapped in
                // to_char.
                wrapped = !argument.dataType.toUpper().contains(QStringLiteral("CHAR"));
            }
            continue;
        }
        // Declarations are written even when arguments are not shown, so OUT rows still get a
        // variable.
        if (isOut(argument)) {
            if (declarations.isEmpty())
                declarations = QStringLiteral("DECLARE ") + lineBreak;
            declarations += QStringLiteral("  ") + argument.name + u' ' + declaration(argument) + u';' + lineBreak;
        }
        if (!argumentsShown)
            continue;
        // Each argument goes on its own line, eight blanks in, as "name=> value", with a comma
        // before all but the first.
        list += (firstArgument ? QString() : QStringLiteral(",")) + lineBreak + QString(8, u' ') + argument.name
                + QStringLiteral("=> ") + argumentValue(argument);
        firstArgument = false;
    }

    QString block = QStringLiteral("-- ") + calledName + lineBreak + declarations + QStringLiteral("begin ") + lineBreak
                    + QStringLiteral("  ");
    if (function) {
        // "  ))" closes both the argument list and put_line; the wrapped case adds one more ")"
        // for to_char, e.g. dbms_output.put_line( to_char(F(...  ))).
        block += QStringLiteral("dbms_output.put_line( ") + (wrapped ? QStringLiteral("to_char(") : QString())
                 + calledName + list + QStringLiteral("  ))") + (wrapped ? QStringLiteral(")") : QString());
    } else {
        block += calledName + list + u')';
    }
    return block + u';' + lineBreak + QStringLiteral("end;");
}

} // namespace sqltools
