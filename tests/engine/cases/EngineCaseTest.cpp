// Runs every case file of tests/engine/cases on a fresh seeded database of its own.
#include "CaseFile.h"

#include "../EngineTestDatabase.h"
#include "engine/TestHooks.h"
#include "engine/builtins/DateTime.h"
#include "engine/builtins/OracleDateFormat.h"
#include "engine/builtins/NumberText.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>

namespace engine::testing {

namespace {

// Lists the stems of every .case file in the cases directory given by the build. They are sorted,
// so the parameter order, and with it the test names, is the same on every run.
std::vector<std::string> caseFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(KALVENDO_ENGINE_CASES))
        if (entry.path().extension() == ".case") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string render(const Value& v, OraType type) {
    // NULL is written as empty text. A numeric value in a DATE column is written as a full
    // timestamp, other numbers as Oracle writes them, text as it is, and anything else as
    // "<blob>".
    if (v.isNull()) return "";
    if (type == OraType::Date && v.isNumeric())
        return builtins::OracleDateFormat::compile("YYYY-MM-DD HH24:MI:SS").format(v.asReal());
    if (v.isNumeric()) return builtins::numberToText(v);
    if (v.isText()) return v.asText();
    return "<blob>";
}

std::string joinedLines(const std::string& text) {
    std::string out;
    // Newlines become " | ", so a message of several lines fits on one expectation line.
    for (char c : text) out += c == '\n' ? std::string(" | ") : std::string(1, c);
    return out;
}

std::string rowText(const std::vector<Value>& row, const std::vector<ColumnDescription>& columns) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i)
        line += (i ? "|" : "") + render(row[i], i < columns.size() ? columns[i].type : OraType::Unknown);
    return line;
}

void declare(BindSet& binds, const CaseBind& bind) {
    auto& variable = binds.declare(bind.name, bind.type, bind.size);
    if (!bind.value) return;
    // A number that textToNumber cannot read ends the test with runtime_error rather than binding
    // NULL.
    if (bind.type == OraType::Number) {
        auto number = builtins::textToNumber(*bind.value);
        if (!number) throw std::runtime_error("not a number: " + *bind.value);
        variable.value = *number;
    } else if (bind.type == OraType::Date) {
        variable.value = Value::date(builtins::OracleDateFormat::compile("YYYY-MM-DD HH24:MI:SS").parse(*bind.value, 0));
    } else {
        // CHAR, VARCHAR2 and LONG values are all bound as text. A CURSOR bind never has a value
        // here, because readBind refuses values for cursors.
        variable.value = Value::text(*bind.value);
    }
}

// The binds of a statement that succeeded, as "-> :NAME = value" lines spell them.
void readBack(const BindSet& binds, std::vector<std::string>& lines) {
    // Each bind gives a line in the order binds.all() returns them.
    for (const auto& bind : binds.all()) {
        const std::string prefix = ":" + bind.name + " = ";
        if (bind.type != OraType::Cursor) {
            lines.push_back(prefix + render(bind.value, bind.type));
            continue;
        }
        std::size_t before = lines.size();
        std::vector<Value> row;
        // A cursor bind gives one line per fetched row; a null cursor, or one with no rows, gives
        // "(no rows)".
        if (bind.cursor)
            while (bind.cursor->fetch(row)) lines.push_back(prefix + rowText(row, bind.cursor->columns()));
        if (lines.size() == before) lines.push_back(prefix + "(no rows)");
    }
}

// What a statement gave, in the words of the case files: its result, then its binds, then the
// server output the client reads.
std::vector<std::string> outcome(Session& session, const CaseStep& step, const std::vector<std::string>& expected,
                                 bool readsOutput) {
    // The error offset is printed only when the first expectation asks for it with " at ".
    const bool wantsOffset = !expected.empty() && expected[0].find(" at ") != std::string::npos;
    std::vector<std::string> lines;
    // Binding, execution and fetching share one try, so an error while fetching also becomes the
    // result line.
    try {
        BindSet binds;
        for (const auto& bind : step.binds) declare(binds, bind);
        ExecResult result = session.execute(step.statement, binds);
        if (result.cursor) {
            const auto& columns = result.cursor->columns();
            std::vector<Value> row;
            while (result.cursor->fetch(row)) lines.push_back(rowText(row, columns));
            if (lines.empty()) lines.push_back("(no rows)");
        } else if (result.kind == StatementKind::Dml && !expected.empty() && expected[0] != "ok") {
            lines.push_back(std::to_string(result.rowsProcessed) + (result.rowsProcessed == 1 ? " row" : " rows"));
        } else {
            lines.push_back("ok");
        }
        // Binds are read back only after success; an error skips them.
        readBack(binds, lines);
    } catch (const OraError& e) {
        std::string text = joinedLines(e.message());
        // An expectation such as "ORA-04091: ..." has ':' right after its nine-character code. The
        // actual message is then cut to the expectation's length, so only its start is compared,
        // unless the expectation joins several lines, in which case the whole message is compared.
        // Otherwise only the nine-character code, and the offset if asked for, is kept.
        const bool wantsText =
            !expected.empty() && expected[0].size() > 9 && expected[0].rfind("ORA-", 0) == 0 && expected[0][9] == ':';
        if (wantsText && expected[0].find(" | ") != std::string::npos)
            lines.push_back(text);   // a message of several lines is checked whole
        else if (wantsText)
            lines.push_back(text.substr(0, std::min(text.size(), expected[0].size())));
        else if (expected.empty() || expected[0].rfind("ORA-", 0) != 0)
            lines.push_back(text);   // an error no expectation foresaw shows in full
        else
            lines.push_back(text.substr(0, std::min<std::size_t>(9, text.size())) +
                            (wantsOffset ? " at " + std::to_string(e.offset()) : ""));
    }
    // Server output is read even after an error, in the order the header describes.
    if (readsOutput)
        for (std::string line; session.getOutputLine(line);) lines.push_back("output: " + line);
    // the file's lines lose their trailing blanks
    for (auto& line : lines) line.erase(line.find_last_not_of(' ') + 1);
    return lines;
}

// Each case file becomes one parameter, run on a database of its own.
class EngineCases : public EngineTestDatabase, public ::testing::WithParamInterface<std::string> {
protected:
    EngineCases() : EngineTestDatabase("kalvendo-case-") {}

    bool readsOutput(Session& session) const { return readers_.count(&session) != 0; }

    // "serveroutput on [SIZE]" enables output, with 0 standing for no limit, and registers the
    // session as a reader. "serveroutput read" only registers it, and "off" disables output and
    // unregisters it. "clock" fixes SYSDATE from two words. "damage OWNER.TABLE N [K]" marks K
    // rows, 1 by default. Any other form, including a clock that does not parse, is reported as
    // unknown.
    void runHook(const CaseStep& step, Session& session) {
        const auto& words = step.hook;
        if (words[0] == "serveroutput" && words.size() >= 2 && words.size() <= 3) {
            if (words[1] == "off") {
                session.disableOutput();
                readers_.erase(&session);
                return;
            }
            if (words[1] == "on" || (words[1] == "read" && words.size() == 2)) {
                if (words[1] == "on") session.enableOutput(words.size() == 3 ? std::stoi(words[2]) : 0);
                readers_.insert(&session);
                return;
            }
        }
        if (words[0] == "clock" && words.size() == 3) {
            builtins::CivilDateTime at;
            if (std::sscanf(words[1].c_str(), "%d-%d-%d", &at.year, &at.month, &at.day) == 3 &&
                std::sscanf(words[2].c_str(), "%d:%d:%d", &at.hour, &at.minute, &at.second) == 3) {
                db_->testHooks().setFixedClock(builtins::toJulianDay(at));
                return;
            }
        }
        // The dot is looked for only when there are enough words for a table and a row number.
        const auto dot = words.size() >= 3 ? words[1].find('.') : std::string::npos;
        if (words[0] != "damage" || dot == std::string::npos || words.size() > 4) {
            ADD_FAILURE() << GetParam() << ".case:" << step.line << ": unknown test-hook step";
            return;
        }
        db_->testHooks().markCorrupt(words[1].substr(0, dot), words[1].substr(dot + 1), std::stoll(words[2]),
                                     words.size() == 4 ? std::stoll(words[3]) : 1);
    }

    // Keyed by address, so logoff removes the session here before destroying it; a later session
    // at the same address is then not taken for a reader.
    std::set<Session*> readers_;   // sessions whose client reads server output after each statement
};

TEST_P(EngineCases, GiveWhatTheFileExpects) {
    std::string path = std::string(KALVENDO_ENGINE_CASES) + "/" + GetParam() + ".case";
    // Sessions are keyed by the step's session name and logged on at first use, so each '@' name
    // keeps its own connection across steps.
    std::map<std::string, std::unique_ptr<Session>> sessions;
    for (const auto& step : readCaseFile(path)) {
        auto& session = sessions[step.session];
        // Logoff erases the entry and resets the pointer, which may already be null, so the next
        // step under that key logs on again.
        if (step.hook.size() == 1 && step.hook[0] == "logoff") {
            readers_.erase(session.get());
            session.reset();
            continue;
        }
        if (!session)
            session = db_->logon(step.user, step.password, step.sysdba ? LogonMode::SysDba : LogonMode::Normal);
        if (!step.hook.empty()) {
            runHook(step, *session);
            continue;
        }
        std::vector<std::string> expected = step.expected;
        // a success is implied where the expectations start with binds or output
        if (expected.empty() || expected[0].rfind(":", 0) == 0 || expected[0].rfind("output:", 0) == 0)
            expected.insert(expected.begin(), "ok");
        // The whole list of lines is compared at once, and a failure names the file, the line, the
        // case title and the statement.
        EXPECT_EQ(outcome(*session, step, expected, readsOutput(*session)), expected)
            << GetParam() << ".case:" << step.line << " (" << step.title << ")\n" << step.statement;
    }
}

// The test instances are named by the case-file stems.
INSTANTIATE_TEST_SUITE_P(Files, EngineCases, ::testing::ValuesIn(caseFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace

} // namespace engine::testing
