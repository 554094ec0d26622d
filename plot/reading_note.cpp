/*
 * Tells in words how the text of an entry box was understood, from the text and the result of
 * reading it. There is a note when no number was found, when something was left unread or when a
 * letter stood for the decimal comma; otherwise it is empty. The texts are UTF-8 bytes, so
 * trimming and cutting have to respect whole characters.
 */
#include "plot/reading_note.h"

#include <cstddef>

namespace plot {

namespace {

// A quoted rest longer than this is cut, so that a long paste still gives a
// tooltip that fits the screen.
constexpr std::size_t kLongestQuote = 30;

// A blank of up to three bytes is looked for by trying each length, and it counts only when it
// ends exactly at end. Zero means that no blank stands there.
std::size_t blankLengthBefore(std::string_view text, std::size_t end) {
    for (std::size_t length = 1; length <= 3 && length <= end; ++length)
        if (ui::blankLength(text, end - length) == length) return length;
    return 0;
}

std::string_view trimmed(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t length = ui::blankLength(text, start);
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

std::string quoted(std::string_view text) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!startsCharacter(text[i])) continue;
        // The cut falls on the first byte of the 31st character, so 30 characters are still quoted
        // whole and none is split.
        if (characters == kLongestQuote) return "«" + std::string(text.substr(0, i)) + "…»";
        ++characters;
    }
    return "«" + std::string(text) + "»";
}

std::string separatorLetters(const ui::TextNumber& number) {
    if (number.yuAsSeparator && number.beAsSeparator) return " («ю» и «б» приняты за запятую)";
    if (number.yuAsSeparator) return " («ю» принято за запятую)";
    if (number.beAsSeparator) return " («б» принято за запятую)";
    return "";
}

}  // namespace

std::string readingNote(std::string_view text, const ui::TextNumber& number) {
    if (trimmed(text).empty()) return "";
    if (number.length == 0) return "Здесь нет числа, взято 0.";

    // The length counts bytes from the start of the text and must not exceed its size, or substr
    // throws. For "12 abc" with length 2 the rest is "abc".
    const std::string_view rest = trimmed(text.substr(number.length));
    const std::string letters = separatorLetters(number);
    if (rest.empty() && letters.empty()) return "";

    std::string note = "Прочитано как " + ui::doubleToText(number.value) + letters;
    if (rest.empty()) return note + ".";
    return note + "; " + quoted(rest) + " — не часть числа.";
}

}  // namespace plot
