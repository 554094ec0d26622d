#include "ui/conversions.h"

#include <locale.h>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <stdexcept>

namespace ui {

namespace {

// A halfway point between two doubles never has more than 767 significant
// digits, so beyond the first 800 a digit only matters as being zero or not.
constexpr std::size_t kMaxSignificantDigits = 800;

// A larger exponent is out of range whatever the digits before it say, and
// stopping here keeps the sum with the digit count from overflowing.
constexpr long long kExponentCap = 1'000'000'000'000'000LL;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Returns how many bytes the sign at position i takes (0 when there is none).
std::size_t readSign(std::string_view text, std::size_t i, bool& negative) {
    if (i >= text.size()) return 0;
    if (text[i] == '+') {
        negative = false;
        return 1;
    }
    if (text[i] == '-') {
        negative = true;
        return 1;
    }
    if (text.substr(i, 3) == "\xE2\x88\x92") {
        negative = true;
        return 3;
    }
    return 0;
}

// The C library gets a "C" locale of its own, so that the locale the program
// runs in never changes what a number reads; making it can only fail for want
// of memory.
locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    if (locale == locale_t(nullptr)) throw std::bad_alloc();
    return locale;
}

}  // namespace

TextNumber textToNumber(std::string_view text) {
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size && isBlank(text[i])) ++i;
    bool negative = false;
    i += readSign(text, i, negative);

    // The number is gathered as its significant digits and a power of ten, so
    // that the decimal separator never reaches the C library.
    char digits[kMaxSignificantDigits + 1];
    std::size_t count = 0;
    bool droppedNonZero = false;
    bool anyDigit = false;
    long long scale = 0;

    for (; i < size && isDigit(text[i]); ++i) {
        anyDigit = true;
        const char c = text[i];
        if (count == 0 && c == '0') continue;
        if (count < kMaxSignificantDigits) {
            digits[count++] = c;
        } else {
            ++scale;
            droppedNonZero = droppedNonZero || c != '0';
        }
    }
    if (i < size && (text[i] == '.' || text[i] == ',')) {
        for (++i; i < size && isDigit(text[i]); ++i) {
            anyDigit = true;
            const char c = text[i];
            if (count == 0 && c == '0') {
                --scale;
            } else if (count < kMaxSignificantDigits) {
                digits[count++] = c;
                --scale;
            } else {
                droppedNonZero = droppedNonZero || c != '0';
            }
        }
    }
    if (!anyDigit) return {};

    if (i < size && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool exponentNegative = false;
        j += readSign(text, j, exponentNegative);
        // "1e" and "1e+" are still the number 1: an exponent without digits
        // is not part of the number.
        if (j < size && isDigit(text[j])) {
            long long exponent = 0;
            for (; j < size && isDigit(text[j]); ++j) {
                if (exponent < kExponentCap) exponent = exponent * 10 + (text[j] - '0');
            }
            scale += exponentNegative ? -exponent : exponent;
        }
    }

    if (count == 0) return {negative ? -0.0 : 0.0, false};
    if (droppedNonZero) {
        digits[count++] = '1';
        --scale;
    }

    // Numbers far outside the range are settled here, so that the C library
    // only ever sees a short exponent.
    const long long leadingExponent = scale + static_cast<long long>(count) - 1;
    if (leadingExponent > 310) return {0.0, true};
    if (leadingExponent < -400) return {negative ? -0.0 : 0.0, false};

    char buffer[kMaxSignificantDigits + 32];
    char* out = buffer;
    if (negative) *out++ = '-';
    for (std::size_t k = 0; k < count; ++k) *out++ = digits[k];
    *out++ = 'e';
    out = std::to_chars(out, buffer + sizeof buffer - 1, scale).ptr;
    *out = '\0';

    const double value = strtod_l(buffer, nullptr, cLocale());
    if (std::isinf(value)) return {0.0, true};
    return {value, false};
}

std::string wholeNumberToText(long long value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// An infinity or a NaN here is the caller's mistake; it is written "0" so that
// a label never shows a word the pupil cannot read as a number.
std::string doubleToText(double value) {
    if (!std::isfinite(value) || value == 0.0) return "0";

    // Rounding to 15 digits first lets 999999999999999.9 become 1E+15 rather
    // than a plain number with sixteen digits.
    char buffer[32];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14);
    const std::string_view scientific(buffer, static_cast<std::size_t>(written.ptr - buffer));
    const std::size_t e = scientific.find('e');

    std::string mantissa;
    mantissa += scientific[0];
    mantissa.append(scientific.substr(2, e - 2));
    while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();

    int exponent = 0;
    std::from_chars(scientific.data() + e + 2, scientific.data() + scientific.size(), exponent);
    if (scientific[e + 1] == '-') exponent = -exponent;

    std::string text;
    if (value < 0) text += '-';
    if (exponent >= -5 && exponent < 15) {
        if (exponent >= 0) {
            const std::size_t wholeDigits = static_cast<std::size_t>(exponent) + 1;
            for (std::size_t k = 0; k < wholeDigits; ++k) text += k < mantissa.size() ? mantissa[k] : '0';
            if (mantissa.size() > wholeDigits) {
                text += ',';
                text.append(mantissa, wholeDigits);
            }
        } else {
            text += "0,";
            text.append(static_cast<std::size_t>(-exponent - 1), '0');
            text += mantissa;
        }
    } else {
        text += mantissa[0];
        if (mantissa.size() > 1) {
            text += ',';
            text.append(mantissa, 1);
        }
        text += 'E';
        text += exponent < 0 ? '-' : '+';
        text += wholeNumberToText(exponent < 0 ? -exponent : exponent);
    }
    return text;
}

// An infinity or a NaN is the caller's mistake as well; it is written as zero
// in the pattern's own form.
std::string formatNumber(double value, std::string_view pattern) {
    const bool validPattern = pattern == "0" || (pattern.size() >= 3 && pattern.substr(0, 2) == "0." &&
                                                 pattern.find_first_not_of('0', 2) == std::string_view::npos);
    if (!validPattern)
        throw std::invalid_argument("Неподдерживаемый шаблон числа: \"" + std::string(pattern) + "\"");
    const long long decimals = pattern.size() == 1 ? 0 : static_cast<long long>(pattern.size()) - 2;

    // A pupil rounds the number as it is written, so 0.15 goes up to 0.2 even
    // though the double lies just below it: the rounding works on the
    // shortest decimal form that reads back as the same double.
    std::string digits;
    long long exponent = 0;
    if (std::isfinite(value) && value != 0.0) {
        char buffer[32];
        const auto written =
            std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
        const std::string_view scientific(buffer, static_cast<std::size_t>(written.ptr - buffer));
        const std::size_t e = scientific.find('e');
        digits += scientific[0];
        if (e > 1) digits.append(scientific.substr(2, e - 2));
        int parsed = 0;
        std::from_chars(scientific.data() + e + 2, scientific.data() + scientific.size(), parsed);
        exponent = scientific[e + 1] == '-' ? -parsed : parsed;
    }

    // digits[k] stands for the power of ten exponent - k; the last place kept
    // is the power -decimals.
    const long long kept = exponent + 1 + decimals;
    if (kept < 0) {
        digits.clear();
    } else if (static_cast<std::size_t>(kept) < digits.size()) {
        const bool roundUp = digits[static_cast<std::size_t>(kept)] >= '5';
        digits.resize(static_cast<std::size_t>(kept));
        if (roundUp) {
            std::size_t k = digits.size();
            while (k > 0 && digits[k - 1] == '9') digits[--k] = '0';
            if (k > 0) {
                ++digits[k - 1];
            } else {
                digits.insert(digits.begin(), '1');
                ++exponent;
            }
        }
    }

    const auto digitAt = [&](long long power) {
        const long long k = exponent - power;
        return k >= 0 && k < static_cast<long long>(digits.size()) ? digits[static_cast<std::size_t>(k)]
                                                                   : '0';
    };

    std::string text;
    if (value < 0 && digits.find_first_not_of('0') != std::string::npos) text += '-';
    for (long long power = exponent > 0 ? exponent : 0; power >= 0; --power) text += digitAt(power);
    if (decimals > 0) {
        text += ',';
        for (long long power = -1; power >= -decimals; --power) text += digitAt(power);
    }
    return text;
}

}  // namespace ui
