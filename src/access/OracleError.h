// The error the access layer throws: an Oracle error number, its full text and where in the statement it happened.
#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace dbaccess {

// A value that travels up unchanged from the failing call to the window, which turns it into
// a message once. Errors raised by the layer itself (no server involved) carry code 0.
class OracleError : public std::exception {
public:
    // `message` is the full text ("ORA-00942: table or view does not exist"); `line` and
    // `position` are 1-based, or 0 when the server named no place in the statement.
    OracleError(int code, const QString& message, int line = 0, int position = 0);

    // Builds the full text from the number and its wording: (12154, "TNS:...") -> "ORA-12154: TNS:...".
    static OracleError fromCode(int code, const QString& text);

    int code() const { return code_; }
    const QString& message() const { return message_; }
    int errorLine() const { return line_; }
    int errorPosition() const { return position_; }

    const char* what() const noexcept override { return what_.constData(); }

private:
    int code_;
    QString message_;
    int line_;
    int position_;
    QByteArray what_;
};

} // namespace dbaccess
