// Reading of the engine's case files.
#include "CaseFile.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace engine::testing {

namespace {

std::string trimmed(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

} // namespace

std::vector<CaseStep> readCaseFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<CaseStep> steps;
    CaseStep current;
    std::string title, user = "PLOM", password = "PLOM";
    bool inStatement = false;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string t = trimmed(line);
        if (inStatement) {
            if (t == "/") {
                inStatement = false;
                steps.push_back(current);
            } else {
                current.statement += (current.statement.empty() ? "" : "\n") + line;
            }
            continue;
        }
        if (t.empty() || t[0] == '#') continue;
        if (t.rfind("->", 0) == 0) {
            if (steps.empty()) throw std::runtime_error(path + ":" + std::to_string(number) + ": expectation without a statement");
            steps.back().expected.push_back(trimmed(t.substr(2)));
            continue;
        }
        if (t.rfind("==", 0) == 0) {
            title = trimmed(t.substr(2));
            continue;
        }
        if (t[0] == '!') {
            CaseStep hook;
            hook.line = number;
            hook.title = title;
            std::istringstream words(t.substr(1));
            for (std::string word; words >> word;) hook.hook.push_back(word);
            steps.push_back(hook);
            continue;
        }
        if (t[0] == '@') {
            std::string who = trimmed(t.substr(1));
            auto slash = who.find('/');
            if (slash == std::string::npos) throw std::runtime_error(path + ":" + std::to_string(number) + ": @USER/PASSWORD");
            user = who.substr(0, slash);
            password = who.substr(slash + 1);
            continue;
        }
        current = CaseStep();
        current.line = number;
        current.title = title;
        current.user = user;
        current.password = password;
        current.statement = line;
        inStatement = true;
    }
    if (inStatement) throw std::runtime_error(path + ":" + std::to_string(current.line) + ": statement without its closing /");
    return steps;
}

} // namespace engine::testing
