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

namespace engine::testing {

namespace {

std::vector<std::string> caseFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(KALVENDO_ENGINE_CASES))
        if (entry.path().extension() == ".case") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string render(const Value& v, OraType type) {
    if (v.isNull()) return "";
    if (type == OraType::Date && v.isNumeric())
        return builtins::OracleDateFormat::compile("YYYY-MM-DD HH24:MI:SS").format(v.asReal());
    if (v.isNumeric()) return builtins::numberToText(v);
    if (v.isText()) return v.asText();
    return "<blob>";
}

// What a statement gave, in the words of the case files.
std::vector<std::string> outcome(Session& session, const std::string& statement, bool wantsOffset,
                                 const std::vector<std::string>& expected) {
    try {
        BindSet binds;
        ExecResult result = session.execute(statement, binds);
        std::vector<std::string> lines;
        if (result.cursor) {
            const auto& columns = result.cursor->columns();
            std::vector<Value> row;
            while (result.cursor->fetch(row)) {
                std::string line;
                for (std::size_t i = 0; i < row.size(); ++i)
                    line += (i ? "|" : "") + render(row[i], i < columns.size() ? columns[i].type : OraType::Unknown);
                lines.push_back(line);
            }
            if (lines.empty()) lines.push_back("(no rows)");
            return lines;
        }
        if (result.kind == StatementKind::Dml && !expected.empty() && expected[0] != "ok")
            return {std::to_string(result.rowsProcessed) + (result.rowsProcessed == 1 ? " row" : " rows")};
        return {"ok"};
    } catch (const OraError& e) {
        std::string text = e.message();
        if (!expected.empty() && expected[0].size() > 9 && expected[0].rfind("ORA-", 0) == 0 && expected[0][9] == ':')
            return {text.substr(0, std::min(text.size(), expected[0].size()))};
        // an error no expectation foresaw shows in full
        if (expected.empty() || expected[0].rfind("ORA-", 0) != 0) return {text};
        std::string code = text.substr(0, std::min<std::size_t>(9, text.size()));
        if (wantsOffset) code += " at " + std::to_string(e.offset());
        return {code};
    }
}

class EngineCases : public EngineTestDatabase, public ::testing::WithParamInterface<std::string> {
protected:
    EngineCases() : EngineTestDatabase("kalvendo-case-") {}

    void runHook(const CaseStep& step) {
        const auto& words = step.hook;
        if (words[0] == "clock" && words.size() == 3) {
            builtins::CivilDateTime at;
            if (std::sscanf(words[1].c_str(), "%d-%d-%d", &at.year, &at.month, &at.day) == 3 &&
                std::sscanf(words[2].c_str(), "%d:%d:%d", &at.hour, &at.minute, &at.second) == 3) {
                db_->testHooks().setFixedClock(builtins::toJulianDay(at));
                return;
            }
        }
        const auto dot = words.size() >= 3 ? words[1].find('.') : std::string::npos;
        if (words[0] != "damage" || dot == std::string::npos || words.size() > 4) {
            ADD_FAILURE() << GetParam() << ".case:" << step.line << ": unknown test-hook step";
            return;
        }
        db_->testHooks().markCorrupt(words[1].substr(0, dot), words[1].substr(dot + 1), std::stoll(words[2]),
                                     words.size() == 4 ? std::stoll(words[3]) : 1);
    }
};

TEST_P(EngineCases, GiveWhatTheFileExpects) {
    std::string path = std::string(KALVENDO_ENGINE_CASES) + "/" + GetParam() + ".case";
    std::map<std::string, std::unique_ptr<Session>> sessions;
    for (const auto& step : readCaseFile(path)) {
        if (!step.hook.empty()) {
            runHook(step);
            continue;
        }
        auto& session = sessions[step.user];
        if (!session) session = logon(step.user, step.password);
        bool wantsOffset = !step.expected.empty() && step.expected[0].find(" at ") != std::string::npos;
        std::vector<std::string> expected = step.expected.empty() ? std::vector<std::string>{"ok"} : step.expected;
        EXPECT_EQ(outcome(*session, step.statement, wantsOffset, expected), expected)
            << GetParam() << ".case:" << step.line << " (" << step.title << ")\n" << step.statement;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, EngineCases, ::testing::ValuesIn(caseFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace

} // namespace engine::testing
