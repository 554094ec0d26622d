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
// C1 controls have no pictures and show as U+FFFD.
std::string_view controlPicture(std::string_view text, std::size_t i, std::size_t& length) {
    static constexpr std::string_view kC0Pictures[] = {"␀", "␁", "␂", "␃", "␄", "␅", "␆", "␇", "␈", "␉", "␊",
                                                       "␋", "␌", "␍", "␎", "␏", "␐", "␑", "␒", "␓", "␔", "␕",
                                                       "␖", "␗", "␘", "␙", "␚", "␛", "␜", "␝", "␞", "␟"};
    const auto byte = static_cast<unsigned char>(text[i]);
    length = 1;
    if (byte < 0x20) return kC0Pictures[byte];
    if (byte == 0x7F) return "␡";
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0u;
    length = 2;
    if (byte == 0xC2 && next >= 0x80 && next < 0xA0) return "\uFFFD";
    return {};
}

// An embedding, override or isolate of the writing direction that a quoted
// rest opens would reach over the note's own words after the quote and turn
// them round. The quote closes each one it leaves open, innermost first, so
// that the rest shows as the box shows it and the words after it as written.
class OpenDirections {
public:
    void see(std::string_view text, std::size_t i) {
        const std::string_view character = text.substr(i, 3);
        if (character == kEndOfEmbedding) {
            if (!closers_.empty() && closers_.back() == kEmbedding) closers_.pop_back();
        } else if (character == kEndOfIsolate) {
            const std::size_t isolate = closers_.rfind(kIsolate);
            if (isolate != std::string::npos) closers_.resize(isolate);
        } else if (character == "\u202A" || character == "\u202B" || character == "\u202D" ||
                   character == "\u202E") {
            closers_ += kEmbedding;
        } else if (character == "\u2066" || character == "\u2067" || character == "\u2068") {
            closers_ += kIsolate;
        }
    }

    std::string closing() const {
        std::string text;
        for (auto closer = closers_.rbegin(); closer != closers_.rend(); ++closer)
            text += *closer == kEmbedding ? kEndOfEmbedding : kEndOfIsolate;
        return text;
    }

private:
    static constexpr std::string_view kEndOfEmbedding = "\u202C";
    static constexpr std::string_view kEndOfIsolate = "\u2069";
    static constexpr char kEmbedding = 'e';
    static constexpr char kIsolate = 'i';
    std::string closers_;  // what is open, innermost last
};

std::string quoted(std::string_view text) {
    std::string quote = "«";
    std::size_t characters = 0;
    OpenDirections open;
    for (std::size_t i = 0; i < text.size();) {
        if (startsCharacter(text[i]) && characters++ == kLongestQuote) return quote + open.closing() + "…»";
        open.see(text, i);
        std::size_t length = 0;
        const std::string_view picture = controlPicture(text, i, length);
        if (picture.empty()) {
            quote += text[i++];
        } else {
            quote += picture;
            i += length;
        }
    }
    return quote + open.closing() + "»";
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
    if (number.length == 0) return "Здесь нет числа, взято 0.";

    const std::string_view rest = trimmed(text.substr(number.length));
    const std::string letters = separatorLetters(number);
    if (rest.empty() && letters.empty() && !number.underflow) return "";

    std::string note = "Прочитано как " + doubleToText(number.value) + letters;
    if (number.underflow) note += ": число слишком мало";
    if (rest.empty()) return note + ".";
    return note + "; " + quoted(rest) + " — не часть числа.";
}

}  // namespace numbers
