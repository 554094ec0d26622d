#include "plot/number_words.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>

#include "numbers/decimal_digits.h"
#include "plot/graph.h"
#include "plot/trace.h"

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

namespace {

// Nearer to 0 than this, the label's one decimal shows the crossing as 0,0.
constexpr double kNearZero = 0.05;

// Where the line crosses the x axis, never a rounded value said as if exact:
// near 0 it is said to be near 0; elsewhere it is the label's number while
// that is the value, and otherwise the number that a point traced there reads,
// «≈» before a rounded one. That point's x is 0 - b over k, its terms as large.
std::string rootWords(const Graph& graph) {
    const double root = -graph.b / graph.k;
    if (std::fabs(root) < kNearZero) return "около точки 0";
    std::string text = "в точке ";
    bool rounded = false;
    // Beyond the largest double no point is traced; the label writes the
    // quotient itself.
    const std::string traced =
        std::isfinite(root) ? computedText(root, std::fabs(root), rounded) : graph.rootLabelCaption;
    if (!rounded &&
        numbers::textToNumber(traced).value == numbers::textToNumber(graph.rootLabelCaption).value) {
        text += graph.rootLabelCaption;
        return text;
    }
    if (rounded) text += "≈";
    text += traced;
    return text;
}

}  // namespace

std::string graphDescription(const Graph& graph) {
    const double k = graph.k;
    const double b = graph.b;
    if (k == 0 && b == 0) return "Прямая совпадает с осью X.";
    const std::string line = "Прямая " + graph.equationInWords;
    if (k == 0) return line + " параллельна оси X и не пересекает её.";
    if (b == 0) return line + " проходит через начало координат.";

    std::string text = line + " пересекает ось Y в точке " + graph.interceptInWords + ", ось X ";
    if (graph.rootLabelVisible)
        text += rootWords(graph) + ".";
    else if (graph.rootTickVisible)
        text += "далеко за пределами рисунка.";
    else
        // b is too small for the panel to set its crossing apart from the
        // origin, and the marker is hidden.
        text += "почти в начале координат.";
    return text;
}

}  // namespace plot
