// A session's DBMS_OUTPUT buffer: lines written by PL/SQL, read by the client.
#pragma once

#include <deque>
#include <string>

namespace engine::plsql {

class OutputBuffer {
public:
    void enable(int bufferSize);
    void disable();               // drops what is buffered
    bool enabled() const { return enabled_; }

    // PUT and PUT_LINE; ignored while disabled. Returns false when the buffer would overflow
    // (the caller raises ORU-10027).
    bool put(const std::string& text);
    bool putLine(const std::string& text);
    void newLine();

    bool getLine(std::string& line);   // false when no complete line is left

    // For the overflow messages: the limit in bytes, and the unfinished line PUT has built so far.
    std::size_t limit() const { return limit_; }
    std::size_t pendingLength() const { return partial_.size(); }

private:
    bool enabled_ = false;
    std::size_t limit_ = 20000;
    std::size_t used_ = 0;
    std::deque<std::string> lines_;
    std::string partial_;
};

} // namespace engine::plsql
