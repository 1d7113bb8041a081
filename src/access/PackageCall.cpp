// PackageCall: a stored call as an anonymous block with positional binds.
#include "access/PackageCall.h"

#include "access/Query.h"
#include "access/Session.h"

namespace dbaccess {

namespace {

const QString kResult = QStringLiteral("RESULT");

// Built for every argument of every call: no format parsing.
QString argumentName(int index) {
    return QLatin1Char('P') + QString::number(index + 1);
}

VariableType typeOfValue(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Bool:
        return VariableType::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return VariableType::Float;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return VariableType::Date;
    case QMetaType::QByteArray:
        return VariableType::Blob;
    default:
        return VariableType::String;
    }
}

// PL/SQL strings OUT need a buffer; 32767 is the largest a PL/SQL VARCHAR2 can hold.
int bufferFor(VariableType type, int size) {
    if (size > 0)
        return size;
    return type == VariableType::String || type == VariableType::PlSqlString ? 32767 : 0;
}

} // namespace

PackageCall::PackageCall(Session& session, const QString& packageName)
    : session_(session), package_(packageName.trimmed()) {}

QVariant PackageCall::out(VariableType type, int size) {
    return QVariant::fromValue(OutParameter{type, size, QVariant()});
}

QVariant PackageCall::inOut(VariableType type, const QVariant& value, int size) {
    return QVariant::fromValue(OutParameter{type, size, value});
}

QString PackageCall::blockText(const QString& package, const QString& member, int argumentCount, bool isFunction) {
    QString target = package.isEmpty() ? member : package + QLatin1Char('.') + member;
    if (argumentCount > 0) {
        QStringList binds;
        for (int i = 0; i < argumentCount; ++i)
            binds << QLatin1Char(':') + argumentName(i);
        target += QLatin1Char('(') + binds.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    if (isFunction)
        return QStringLiteral("begin :") + kResult + QStringLiteral(" := ") + target + QStringLiteral("; end;");
    return QStringLiteral("begin ") + target + QStringLiteral("; end;");
}

QVariant PackageCall::call(const QString& name, const QVariantList& arguments, bool isFunction, VariableType resultType) {
    Query query(session_);
    query.setSqlText(blockText(package_, name, arguments.size(), isFunction));
    if (isFunction)
        query.declareVariable(kResult, resultType, bufferFor(resultType, 0));
    for (int i = 0; i < arguments.size(); ++i) {
        const QVariant& argument = arguments[i];
        if (argument.typeId() == qMetaTypeId<OutParameter>()) {
            const OutParameter out = argument.value<OutParameter>();
            query.declareVariable(argumentName(i), out.type, bufferFor(out.type, out.size));
            query.setVariable(argumentName(i), out.value);
        } else {
            query.declareVariable(argumentName(i), typeOfValue(argument));
            query.setVariable(argumentName(i), argument);
        }
    }
    query.execute();
    parameters_.clear();
    for (int i = 0; i < arguments.size(); ++i)
        parameters_ << query.getVariable(argumentName(i));
    return isFunction ? query.getVariable(kResult) : QVariant();
}

void PackageCall::callProcedure(const QString& name, const QVariantList& arguments) {
    call(name, arguments, false, VariableType::String);
}

QVariant PackageCall::callFunction(const QString& name, VariableType resultType, const QVariantList& arguments) {
    return call(name, arguments, true, resultType);
}

QString PackageCall::callStringFunction(const QString& name, const QVariantList& arguments) {
    return call(name, arguments, true, VariableType::PlSqlString).toString();
}

qint64 PackageCall::callIntegerFunction(const QString& name, const QVariantList& arguments) {
    return call(name, arguments, true, VariableType::Integer).toLongLong();
}

double PackageCall::callFloatFunction(const QString& name, const QVariantList& arguments) {
    return call(name, arguments, true, VariableType::Float).toDouble();
}

QVariant PackageCall::parameter(int index) const {
    return index >= 0 && index < parameters_.size() ? parameters_[index] : QVariant();
}

} // namespace dbaccess
