// Decimal digit arithmetic for rounding, truncation and text of NUMBER values.
#include "engine/builtins/DecimalNumber.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace engine::builtins {

namespace {

constexpr int kSignificantDigitsOfDouble = 15;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

} // namespace

DecimalNumber DecimalNumber::fromDouble(double value) {
    DecimalNumber result;
    if (value == 0 || !std::isfinite(value)) return result;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", kSignificantDigitsOfDouble - 1, std::fabs(value));
    // buf is "d.dddddddddddddde+XX"
    result.negative_ = value < 0;
    result.digits_ += buf[0];
    const char* p = buf + 2;
    while (isDigit(*p)) result.digits_ += *p++;
    result.pointPosition_ = std::atoi(p + 1) + 1;
    result.normalize();
    return result;
}

DecimalNumber DecimalNumber::fromInteger(std::int64_t value) {
    DecimalNumber result;
    result.negative_ = value < 0;
    const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    result.digits_ = magnitude == 0 ? std::string() : std::to_string(magnitude);
    result.pointPosition_ = static_cast<int>(result.digits_.size());
    result.normalize();
    return result;
}

DecimalNumber DecimalNumber::fromNumber(const Value& numeric) {
    return numeric.isInteger() ? fromInteger(numeric.asInteger()) : fromDouble(numeric.asReal());
}

std::optional<DecimalNumber> DecimalNumber::fromText(const std::string& text) {
    std::size_t pos = 0;
    const std::size_t end = text.size();
    while (pos < end && isBlank(text[pos])) ++pos;
    DecimalNumber result;
    if (pos < end && (text[pos] == '+' || text[pos] == '-')) result.negative_ = text[pos++] == '-';
    bool anyDigit = false;
    int point = 0;
    while (pos < end && isDigit(text[pos])) {
        result.digits_ += text[pos++];
        ++point;
        anyDigit = true;
    }
    if (pos < end && text[pos] == '.') {
        ++pos;
        while (pos < end && isDigit(text[pos])) {
            result.digits_ += text[pos++];
            anyDigit = true;
        }
    }
    if (!anyDigit) return std::nullopt;
    if (pos < end && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        bool negativeExponent = false;
        if (pos < end && (text[pos] == '+' || text[pos] == '-')) negativeExponent = text[pos++] == '-';
        if (pos >= end || !isDigit(text[pos])) return std::nullopt;
        int exponent = 0;
        while (pos < end && isDigit(text[pos])) {
            if (exponent < 100000) exponent = exponent * 10 + (text[pos] - '0');
            ++pos;
        }
        point += negativeExponent ? -exponent : exponent;
    }
    while (pos < end && isBlank(text[pos])) ++pos;
    if (pos != end) return std::nullopt;
    result.pointPosition_ = point;
    result.normalize();
    return result;
}

void DecimalNumber::normalize() {
    std::size_t leading = 0;
    while (leading < digits_.size() && digits_[leading] == '0') ++leading;
    digits_.erase(0, leading);
    pointPosition_ -= static_cast<int>(leading);
    while (!digits_.empty() && digits_.back() == '0') digits_.pop_back();
    if (digits_.empty()) {
        negative_ = false;
        pointPosition_ = 0;
    }
}

DecimalNumber DecimalNumber::roundedTo(int decimals) const {
    const long long keep = static_cast<long long>(pointPosition_) + decimals;
    if (keep >= static_cast<long long>(digits_.size())) return *this;
    DecimalNumber result = *this;
    if (keep < 0) return DecimalNumber();
    const bool roundUp = digits_[keep] >= '5';
    result.digits_.resize(keep);
    if (roundUp) {
        long long i = keep - 1;
        while (i >= 0 && result.digits_[i] == '9') result.digits_[i--] = '0';
        if (i >= 0) {
            ++result.digits_[i];
        } else {
            result.digits_.insert(result.digits_.begin(), '1');
            ++result.pointPosition_;
        }
    }
    result.normalize();
    return result;
}

DecimalNumber DecimalNumber::truncatedTo(int decimals) const {
    const long long keep = static_cast<long long>(pointPosition_) + decimals;
    if (keep >= static_cast<long long>(digits_.size())) return *this;
    if (keep <= 0) return DecimalNumber();
    DecimalNumber result = *this;
    result.digits_.resize(keep);
    result.normalize();
    return result;
}

int DecimalNumber::integerDigitCount() const {
    return pointPosition_ > 0 ? pointPosition_ : 0;
}

double DecimalNumber::toDouble() const {
    if (digits_.empty()) return 0;
    const std::string text = (negative_ ? "-0." : "0.") + digits_ + "e" + std::to_string(pointPosition_);
    return std::strtod(text.c_str(), nullptr);
}

std::optional<std::int64_t> DecimalNumber::toInteger() const {
    if (!isIntegral() || pointPosition_ > 19) return std::nullopt;
    std::uint64_t magnitude = 0;
    for (int i = 0; i < pointPosition_; ++i) {
        const int digit = i < static_cast<int>(digits_.size()) ? digits_[i] - '0' : 0;
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative_ ? 1 : 0);
    if (magnitude > limit) return std::nullopt;
    return negative_ ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

std::string DecimalNumber::plainText() const {
    if (digits_.empty()) return "0";
    std::string text = negative_ ? "-" : "";
    const int count = static_cast<int>(digits_.size());
    if (pointPosition_ <= 0) {
        text += '.';
        text.append(-pointPosition_, '0');
        text += digits_;
    } else if (pointPosition_ >= count) {
        text += digits_;
        text.append(pointPosition_ - count, '0');
    } else {
        text += digits_.substr(0, pointPosition_);
        text += '.';
        text += digits_.substr(pointPosition_);
    }
    return text;
}

std::string DecimalNumber::scientificText() const {
    if (digits_.empty()) return "0";
    std::string text = negative_ ? "-" : "";
    text += digits_[0];
    text += '.';
    text += digits_.size() > 1 ? digits_.substr(1) : "0";
    const int exponent = pointPosition_ - 1;
    char buf[16];
    std::snprintf(buf, sizeof buf, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return text + buf;
}

} // namespace engine::builtins
