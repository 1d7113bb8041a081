// DBMS_OUTPUT buffering with Oracle's size limit.
#include "engine/plsql/builtins/OutputBuffer.h"

namespace engine::plsql {

// Enabling again keeps the lines already buffered and changes only the limit. Example: 500 gives a
// limit of 2000, 30000 stays 30000, and 0 makes the buffer unlimited.
void OutputBuffer::enable(int bufferSize) {
    enabled_ = true;
    // Oracle takes 2000 as the least and NULL (here: 0 or less) as unlimited.
    if (bufferSize <= 0) limit_ = static_cast<std::size_t>(-1);
    else limit_ = static_cast<std::size_t>(bufferSize < 2000 ? 2000 : bufferSize);
}

void OutputBuffer::disable() {
    enabled_ = false;
    lines_.clear();
    partial_.clear();
    used_ = 0;
}

bool OutputBuffer::put(const std::string& text) {
    if (!enabled_) return true;
    // The check counts every byte still held, complete lines and the unfinished one alike, so a
    // refused PUT leaves the buffer as it was.
    if (used_ + text.size() > limit_) return false;
    used_ += text.size();
    partial_ += text;
    return true;
}

bool OutputBuffer::putLine(const std::string& text) {
    if (!put(text)) return false;
    newLine();
    return true;
}

void OutputBuffer::newLine() {
    if (!enabled_) return;
    lines_.push_back(std::move(partial_));
    partial_.clear();
}

bool OutputBuffer::getLine(std::string& line) {
    if (lines_.empty()) return false;
    line = std::move(lines_.front());
    lines_.pop_front();
    // Reading a line frees its bytes for later PUTs; the clamp keeps used_ from wrapping below
    // zero.
    used_ = used_ > line.size() ? used_ - line.size() : 0;
    return true;
}

} // namespace engine::plsql
