// A compile error of PL/SQL: the PLS (or ORA) text and where it stands, before it becomes
// ORA-06550 for a block or a row of ERROR$ for a stored unit.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace engine::plsql {

class PlCompileError : public std::runtime_error {
public:
    PlCompileError(std::string text, int offset, int line, int column, int messageNumber)
        : std::runtime_error(text), text_(std::move(text)), offset_(offset), line_(line), column_(column),
          number_(messageNumber) {}
    const std::string& text() const { return text_; }   // "PLS-00201: identifier 'X' must be declared"
    int offset() const { return offset_; }
    int line() const { return line_; }
    int column() const { return column_; }
    int messageNumber() const { return number_; }       // 201 for PLS-00201

private:
    std::string text_;
    int offset_, line_, column_, number_;
};

// Every error of a unit that does not compile, in the order of their places, with the rows
// Oracle adds beside them ("PL/SQL: Statement ignored"). As a PlCompileError it is the first
// error that is not such a companion row, which is what a block's ORA-06550 reports.
class PlCompileErrors : public PlCompileError {
public:
    explicit PlCompileErrors(std::vector<PlCompileError> all, const PlCompileError& first)
        : PlCompileError(first), all_(std::move(all)) {}
    const std::vector<PlCompileError>& all() const { return all_; }

private:
    std::vector<PlCompileError> all_;
};

// "PLS-00201: identifier 'X' must be declared" and the like.
std::string plsText(int number, const std::string& text);

} // namespace engine::plsql
