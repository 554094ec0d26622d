#include "plot/number_words.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>

#include "numbers/decimal_digits.h"

namespace plot {

namespace {

// The panel writes a number with as many significant digits as the general
// number format; words are heard, and more than six are hard to follow.
constexpr int kPanelDigits = 15;
constexpr int kDigitsInWords = 6;

// A saved file is named after the equation, and a file system takes a name of
// 255 bytes at most: a longer paste is told by its value.
constexpr std::size_t kLongestTypedNumber = 30;

bool blankFrom(std::string_view text, std::size_t i) {
    while (const std::size_t length = numbers::blankLength(text, i)) i += length;
    return i == text.size();
}

// A comma with no digit before it gets a 0, and one with none after it goes.
void tidySeparator(std::string& part) {
    if (part.starts_with(',')) part.insert(0, 1, '0');
    const std::size_t beforeExponent = part.find(",E");
    if (beforeExponent != std::string::npos) part.erase(beforeExponent, 1);
    if (part.ends_with(',')) part.pop_back();
}

// The number as the pupil typed it, in the program's signs and separator;
// nothing unless the whole text is the number, blanks around it aside.
std::optional<std::string> typedMagnitude(std::string_view text, const numbers::TextNumber& read) {
    if (read.length == 0 || read.underflow || !blankFrom(text, read.length)) return std::nullopt;
    const std::string_view number = text.substr(0, read.length);
    std::string parts[2];  // the numerator and the denominator, when there is one
    std::string* part = &parts[0];
    for (std::size_t i = 0; i < number.size();) {
        if (const std::size_t blank = numbers::blankLength(number, i)) {
            i += blank;
            continue;
        }
        bool negative = false;
        if (const std::size_t sign = numbers::signLength(number, i, negative)) {
            // A sign before a part gives way to the sign of the value; one
            // after the letter of an exponent stays.
            if (!part->empty()) *part += negative ? '-' : '+';
            i += sign;
            continue;
        }
        const char c = number[i];
        if (c == '/') {
            part = &parts[1];
        } else if (c == 'e' || c == 'E') {
            *part += 'E';
        } else if (c == '.' || c == ',') {
            *part += ',';
        } else if (number.substr(i, 2) == numbers::kYu || number.substr(i, 2) == numbers::kBe) {
            *part += ',';
            ++i;
        } else {
            if (!part->empty() && part->back() == 'E') *part += '+';
            *part += c;
        }
        ++i;
    }
    for (std::string& each : parts) tidySeparator(each);
    std::string magnitude = std::move(parts[0]);
    if (!parts[1].empty()) {
        magnitude += '/';
        magnitude += parts[1];
    }
    if (magnitude.size() > kLongestTypedNumber) return std::nullopt;
    return magnitude;
}

}  // namespace

NumberInWords valueInWords(double value) {
    if (value == 0 || !std::isfinite(value)) return {value, "0", false};
    const numbers::DecimalDigits shown = numbers::decimalDigits(value, kPanelDigits);
    const numbers::DecimalDigits told = numbers::decimalDigits(value, kDigitsInWords);
    const bool rounded = told.digits != shown.digits || told.exponent != shown.exponent;
    return {value, numbers::generalFormat(false, told), rounded};
}

NumberInWords numberInWords(std::string_view text, const numbers::TextNumber& read) {
    if (read.value != 0)
        if (std::optional<std::string> typed = typedMagnitude(text, read))
            return {read.value, std::move(*typed), false};
    return valueInWords(read.value);
}

std::string signedWords(const NumberInWords& number) {
    std::string text = number.rounded ? "≈" : "";
    if (number.value < 0) text += '-';
    text += number.magnitude;
    return text;
}

std::string equationInWords(const NumberInWords& slope, const NumberInWords& intercept) {
    std::string text = "y = ";
    if (slope.value == 0) return text + signedWords(intercept);
    if (!slope.rounded && slope.magnitude == "1") {
        text += slope.value < 0 ? "-x" : "x";
    } else {
        text += signedWords(slope);
        text += 'x';
    }
    if (intercept.value == 0) return text;
    text += intercept.value < 0 ? " - " : " + ";
    if (intercept.rounded) text += "≈";
    text += intercept.magnitude;
    return text;
}

}  // namespace plot
