#include "numbers/reading_note.h"

#include <cstddef>

namespace numbers {

namespace {

// A quoted rest longer than this is cut, so that a long paste still gives a
// tooltip that fits the screen.
constexpr std::size_t kLongestQuote = 30;

std::size_t blankLengthBefore(std::string_view text, std::size_t end) {
    for (std::size_t length = 1; length <= 3 && length <= end; ++length)
        if (blankLength(text, end - length) == length) return length;
    return 0;
}

std::string_view trimmed(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t length = blankLength(text, start);
        if (length == 0) break;
        start += length;
    }
    std::size_t end = text.size();
    while (end > start) {
        const std::size_t length = blankLengthBefore(text, end);
        if (length == 0) break;
        end -= length;
    }
    return text.substr(start, end - start);
}

bool startsCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

// A control character is shown by its picture from Unicode's Control
// Pictures (U+2400 for NUL, U+2421 for DEL), so that the pupil sees where it
// is and a screen reader, for which a NUL ends the text, gets all of it. The
// C1 controls have no pictures and show as U+FFFD. An embedding, override or
// isolate has none either: it shows as its code point, «⟨U+202E⟩», for the box
// shows nothing of it but the text it turns round, and in the quote it would
// turn the note's own words round as well.
std::string controlPicture(std::string_view text, std::size_t i, std::size_t& length) {
    static constexpr std::string_view kC0Pictures[] = {"␀", "␁", "␂", "␃", "␄", "␅", "␆", "␇", "␈", "␉", "␊",
                                                       "␋", "␌", "␍", "␎", "␏", "␐", "␑", "␒", "␓", "␔", "␕",
                                                       "␖", "␗", "␘", "␙", "␚", "␛", "␜", "␝", "␞", "␟"};
    const auto byte = static_cast<unsigned char>(text[i]);
    length = 1;
    if (byte < 0x20) return std::string(kC0Pictures[byte]);
    if (byte == 0x7F) return "␡";
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0u;
    length = 2;
    if (byte == 0xC2 && next >= 0x80 && next < 0xA0) return "\uFFFD";
    length = reorderingMarkLength(text, i);
    if (length == 0) return {};
    // Every one of them is three bytes, U+2xxx: its last two bytes give the
    // last three hexadecimal digits.
    static constexpr char kHex[] = "0123456789ABCDEF";
    const auto second = static_cast<unsigned char>(text[i + 1]) & 0x3Fu;
    const auto third = static_cast<unsigned char>(text[i + 2]) & 0x3Fu;
    const unsigned code = (second << 6) | third;
    return std::string("⟨U+2") + kHex[code >> 8] + kHex[(code >> 4) & 0xF] + kHex[code & 0xF] + "⟩";
}

std::string quoted(std::string_view text) {
    std::string quote = "«";
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (startsCharacter(text[i]) && characters++ == kLongestQuote) return quote + "…»";
        std::size_t length = 0;
        const std::string picture = controlPicture(text, i, length);
        if (picture.empty()) {
            quote += text[i++];
        } else {
            quote += picture;
            i += length;
        }
    }
    return quote + "»";
}

std::string separatorLetters(const TextNumber& number) {
    if (number.yuAsSeparator && number.beAsSeparator) return " («ю» и «б» приняты за запятую)";
    if (number.yuAsSeparator) return " («ю» принято за запятую)";
    if (number.beAsSeparator) return " («б» принято за запятую)";
    return "";
}

}  // namespace

std::string readingNote(std::string_view text, const TextNumber& number) {
    if (trimmed(text).empty()) return "";
    if (number.length == 0) {
        // The box shows such a text turned round, maybe as a number: the
        // quote shows what it holds.
        const std::string_view all = trimmed(text);
        if (firstReorderingMark(all) != std::string_view::npos)
            return "Здесь нет числа, взято 0; " + quoted(all) + " — не число.";
        return "Здесь нет числа, взято 0.";
    }

    const std::string_view rest = trimmed(text.substr(number.length));
    const std::string letters = separatorLetters(number);
    if (rest.empty() && letters.empty() && !number.underflow) return "";

    std::string note = "Прочитано как " + doubleToText(number.value) + letters;
    if (number.underflow) note += ": число слишком мало";
    if (rest.empty()) return note + ".";
    return note + "; " + quoted(rest) + " — не часть числа.";
}

}  // namespace numbers
