// The SQL and PL/SQL front ends against mangled statements: the engine's own case files, mutated
// with a fixed seed. None may end the process or fail with an internal error (ORA-00600).
#include "CaseFile.h"

#include "../EngineTestDatabase.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <thread>

namespace engine::testing {

namespace {

// The seed is fixed so that every run draws the same statements and the same mutations, and a
// failure seen once comes back on the next run.
constexpr unsigned kSeed = 20261213;
// The number of mutated statements in a default run; KALVENDO_FUZZ_INPUTS overrides it through
// setting().
constexpr int kInputs = 3000;

// A longer or another run by hand: KALVENDO_FUZZ_INPUTS=50000 KALVENDO_FUZZ_SEED=7 (which also
// prints how often each error came).
int setting(const char* name, int fallback) {
    // An unset or empty variable gives the fallback. Any other text goes through atoi, so a value
    // that is not a number reads as 0.
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

// Collects the statement of every step from the .case files in KALVENDO_ENGINE_CASES. Steps that
// carry a hook or have an empty statement are left out.
std::vector<std::string> caseStatements() {
    std::vector<std::string> statements;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(KALVENDO_ENGINE_CASES))
        if (entry.path().extension() == ".case") files.push_back(entry.path());
    // Sorting fixes the order of the statement list, so that a given random draw picks the same
    // statement whatever order the directory listing returns.
    std::sort(files.begin(), files.end());
    for (const auto& file : files)
        for (const auto& step : readCaseFile(file.string()))
            if (step.hook.empty() && !step.statement.empty()) statements.push_back(step.statement);
    return statements;
}

// Words, numbers, quoted strings and single characters, so that a mutation moves whole tokens.
std::vector<std::string> pieces(const std::string& text) {
    std::vector<std::string> out;
    // Splitting is lossless: joining the pieces gives back the text exactly. For example, "select
    // 'a b' from t" becomes "select", " ", "'a b'", " ", "from", " ", "t".
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t end = i + 1;
        // A word also runs on through '.', so "plom.p" and "1.5" each stay one piece. Any other
        // character, including a space, is a piece of its own.
        if (std::isalnum(c) || c == '_' || c == '$' || c == '#') {
            while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_' ||
                                         text[end] == '$' || text[end] == '#' || text[end] == '.'))
                ++end;
        } else if (c == '\'') {
            while (end < text.size() && text[end] != '\'') ++end;
            // The closing quote is taken only when there is one; an unterminated quote swallows
            // the rest of the text as one piece.
            if (end < text.size()) ++end;
        }
        out.push_back(text.substr(i, end - i));
        i = end;
    }
    return out;
}

// Built once on first call. The NUL entry is made with std::string(1, '\0') because a literal "\0"
// would convert to an empty string. Most words carry spaces so they do not glue onto a
// neighbouring token.
const std::vector<std::string>& insertions() {
    static const std::vector<std::string> words = {
        "(", ")", ",", "'", "||", " select ", " from ", " begin ", " end; ", " if ", " then ", " loop ", " null ",
        " 99999999999999999999999 ", "-", "*", "/", ":=", ";", std::string(1, '\0'), "'x'", " 1e999 ", " level ",
        " rownum ", "(select 1 from dual)", " declare ", " varchar2(99999999999) ", " regexp_like(", " connect by ",
        " not ", " and ", " or ", " case when ", " else ", " in (", " between ", " :b ", " % ", "..", "\"", " 1.5 ",
        " ('a','b') ", " to_date( ", " number(99) ", " prior ", " union ", " order by ", " exception ", " when others "};
    return words;
}

std::string mutated(const std::string& statement, std::mt19937& random) {
    std::vector<std::string> p = pieces(statement);
    // Applies one to three mutations per statement.
    const int mutations = 1 + static_cast<int>(random() % 3);
    // The emptiness check matters because erase and swap-free mutations can remove pieces, and
    // `at` below divides by the size.
    for (int m = 0; m < mutations && !p.empty(); ++m) {
        // The random values are drawn in a fixed order: position first, then kind, then any second
        // index or word. That order is what makes a seed reproduce the same input.
        const std::size_t at = random() % p.size();
        switch (random() % 6) {
        case 0: p.erase(p.begin() + at); break;
        // Duplicates the piece at `at` in place, for example a repeated "end;" or a doubled quote.
        case 1: p.insert(p.begin() + at, p[at]); break;
        case 2: std::swap(p[at], p[random() % p.size()]); break;
        // Inserts before `at`; case 4 instead replaces the piece at `at`.
        case 3: p.insert(p.begin() + at, insertions()[random() % insertions().size()]); break;
        case 4: p[at] = insertions()[random() % insertions().size()]; break;
        // Truncates just after `at`. Because at < size, this never grows the vector: with 5 pieces
        // and at = 2, pieces 0 to 2 remain.
        default: p.resize(at + 1); break;
        }
    }
    std::string out;
    for (const auto& piece : p) out += piece;
    return out;
}

class FrontEndFuzz : public EngineTestDatabase {
protected:
    FrontEndFuzz() : EngineTestDatabase("kalvendo-fuzz-") {}
};

TEST_F(FrontEndFuzz, MutatedStatementsNeverFailWithAnInternalError) {
    const auto statements = caseStatements();
    // Guards that the case files were found. Fuzzing a handful of statements would prove little.
    ASSERT_GT(statements.size(), 100u);
    // KALVENDO_FUZZ_DBA=1 runs the inputs as SYSTEM, whose rights take more of them further.
    auto session = std::getenv("KALVENDO_FUZZ_DBA") ? logon("system", "manager") : logon("plom", "plom");

    // A mutation may well loop for ever (an EXIT taken away): a statement running for long is broken.
    std::atomic<long long> startedAt{0};
    // Owned by the test thread. Setting it ends the watchdog loop, and the join below must follow
    // before the test returns, since the lambda captures locals by reference.
    std::atomic<bool> stop{false};
    // The watchdog polls every 20 ms. Once the current statement has run past two seconds, it
    // calls requestBreak, and keeps calling it each poll until startedAt goes back to zero.
    std::thread watchdog([&] {
        while (!stop) {
            const long long started = startedAt.load();
            const long long now = std::chrono::steady_clock::now().time_since_epoch().count();
            if (started && now - started > std::chrono::nanoseconds(std::chrono::seconds(2)).count()) session->requestBreak();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });

    // One generator drives both the choice of statement and its mutations, so the seed alone fixes
    // the whole sequence.
    std::mt19937 random(static_cast<unsigned>(setting("KALVENDO_FUZZ_SEED", kSeed)));
    const int inputs = setting("KALVENDO_FUZZ_INPUTS", kInputs);
    int internal = 0;
    // Maps each ORA code to how often it came; code 0 counts statements that ran without error.
    std::map<int, int> codes;
    for (int i = 0; i < inputs; ++i) {
        const std::string input = mutated(statements[random() % statements.size()], random);
        // Stamped just before execute, so the watchdog times only the statement itself.
        startedAt = std::chrono::steady_clock::now().time_since_epoch().count();
        std::string message;
        int code = 0;
        try {
            BindSet binds;
            auto result = session->execute(input, binds);
            std::vector<Value> row;
            // Fetches at most 1000 rows. A mutated query such as an unbounded CONNECT BY can yield
            // rows without end, and fetching is where many errors surface.
            for (int n = 0; result.cursor && n < 1000 && result.cursor->fetch(row); ++n) {
            }
        } catch (const OraError& e) {
            // Only OraError is caught. Any other exception leaves the test as a failure, and a
            // crash ends the run.
            code = e.code();
            message = e.message();
        }
        // Cleared before the next statement, so a late watchdog poll cannot break a fresh
        // statement for the previous one's time.
        startedAt = 0;
        ++codes[code];
        // Every ORA-00600 is counted, but only the first 20 are reported with their message and
        // input, to keep the output readable.
        if (code == 600 && ++internal <= 20) ADD_FAILURE() << message << "\n  from: " << input;
        // Whatever the statement left behind, the session goes on.
        if (session->inTransaction() && i % 50 == 0) session->rollback();
    }
    stop = true;
    watchdog.join();
    EXPECT_EQ(internal, 0);
    // The histogram is printed only on a hand run with a chosen seed.
    if (std::getenv("KALVENDO_FUZZ_SEED"))
        for (const auto& [code, count] : codes) std::printf("ORA-%05d %d\n", code, count);
    BindSet binds;
    // A trivial query after all inputs shows the session still works after thousands of failed and
    // broken statements.
    auto answer = session->execute("select 1 from dual", binds);
    std::vector<Value> row;
    ASSERT_TRUE(answer.cursor->fetch(row));
}

} // namespace

} // namespace engine::testing
