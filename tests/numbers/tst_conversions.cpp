/*
 * Checks the conversions between text and numbers against tables of expected results and against
 * drawn doubles with a fixed seed. The data slots fill columns that the slot of the same name
 * fetches row by row. The reading checks pass a byte view to the parser and compare its value, its
 * flags and the length it took. The writing checks compare finished strings, with a decimal comma,
 * byte for byte. Two further checks draw random bit patterns: one writes a double and reads it
 * back, the other compares quotients with long double arithmetic. Texts travel as QByteArray with
 * an explicit size, so that NUL bytes and cut UTF-8 sequences reach the parser as they are.
 */
#include "numbers/conversions.h"
#include "numbers/decimal_digits.h"
#include "numbers/quotient_text.h"
#include "tests/numbers/number_check.h"
#include "tests/qt_compat_test.h"

#include <QtTest>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

// Takes the length from size() and not from a terminator, so a NUL inside the text stays part of
// the view. The view owns nothing: the QByteArray must outlive it and stay unchanged meanwhile.
std::string_view view(const QByteArray& bytes) {
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Brings a std::string to the type of the expected column, since QCOMPARE wants the same type on
// both sides. The size is passed along, so a stray NUL in a result would show up as a difference.
QByteArray bytes(const std::string& text) {
    return QByteArray(text.data(), static_cast<QByteArray::size_type>(text.size()));
}

// Seventeen significant digits tell any two different doubles apart, so a failure message does not
// print the same text for two values that differ in the last bit. It serves messages only.
QByteArray exactText(double value) {
    return QByteArray::number(value, 'g', 17);
}

// What a text reads as, apart from its value.
// TooSmall is the value 0 read from a number that is not zero.
enum Outcome { Value, TooSmall, TooLarge, DivisionByZero };

}  // namespace

// QCOMPARE compares doubles fuzzily; a parser either finds the nearest double
// or it is wrong, so the value is compared exactly.
#define COMPARE_EXACTLY(actual, expected) \
    QVERIFY2((actual) == (expected),      \
             QByteArray("actual " + exactText(actual) + ", expected " + exactText(expected)).constData())

// Qt Test pairs a slot with its rows by the suffix _data, so both names must change together. A
// type given to addColumn must be the very type that QFETCH names. Slots without a data slot run
// once.
class TestConversions : public QObject {
    Q_OBJECT

private slots:
    void textToNumber_data();
    void textToNumber();
    void textToNumberReadsFractionsGroupsAndSlips_data();
    void textToNumberReadsFractionsGroupsAndSlips();
    void textToNumberStopsAtEndOfView_data();
    void textToNumberStopsAtEndOfView();
    void wholeNumberToText_data();
    void wholeNumberToText();
    void doubleToText_data();
    void doubleToText();
    void doubleToTextReadsBack();
    void formatNumber_data();
    void formatNumber();
    void scaledDigitsInBothForms_data();
    void scaledDigitsInBothForms();
    void formatNumberRejectsPattern_data();
    void formatNumberRejectsPattern();
    void quotientToText_data();
    void quotientToText();
    void quotientToTextAgreesWithLongDouble();
    void nonFiniteValuesGiveHarmlessText();
};

// A row with overflow set carries 0.0 as a mere filler, because the value is not compared then. A
// text without a number expects 0 and no overflow, the same as a written zero; the next table
// tells the two apart by what is left of the text.
void TestConversions::textToNumber_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("expected");
    QTest::addColumn<bool>("overflow");

    // The UTF-8 bytes of U+2212, three in all, which matters to the rows that cut the sign short.
    const QByteArray minus = "\xE2\x88\x92";
    const QByteArray enDash = "\xE2\x80\x93";

    // Texts without a number.
    QTest::newRow("empty") << QByteArray() << 0.0 << false;
    QTest::newRow("blanks only") << QByteArray(" \t  ") << 0.0 << false;
    QTest::newRow("letters") << QByteArray("abc") << 0.0 << false;
    QTest::newRow("minus alone") << QByteArray("-") << 0.0 << false;
    QTest::newRow("U+2212 alone") << minus << 0.0 << false;
    QTest::newRow("en dash alone") << enDash << 0.0 << false;
    // One sign at most may stand before the digits, and this holds for the dash as for the hyphen
    // in "--5".
    QTest::newRow("two dashes") << enDash + enDash + "5" << 0.0 << false;
    // The literal is split because a hexadecimal escape takes in as many hexadecimal digits as
    // follow: "\x945" would be one escape too large for a char.
    QTest::newRow("em dash is no minus") << QByteArray(
                                                "\xE2\x80\x94"
                                                "5")
                                         << 0.0 << false;
    QTest::newRow("dot alone") << QByteArray(".") << 0.0 << false;
    QTest::newRow("comma alone") << QByteArray(",") << 0.0 << false;
    QTest::newRow("sign and separator") << QByteArray("-,") << 0.0 << false;
    QTest::newRow("separator and exponent") << QByteArray(".e5") << 0.0 << false;
    QTest::newRow("two minus signs") << QByteArray("--5") << 0.0 << false;
    QTest::newRow("plus then minus") << QByteArray("+-5") << 0.0 << false;
    QTest::newRow("blank after sign") << QByteArray("- 5") << 0.0 << false;
    // std::from_chars and strtod both accept inf and nan by name, so a parser built on either has
    // to turn these words away before it calls them.
    QTest::newRow("inf") << QByteArray("inf") << 0.0 << false;
    QTest::newRow("Infinity with sign") << QByteArray("-Infinity") << 0.0 << false;
    QTest::newRow("nan") << QByteArray("nan") << 0.0 << false;
    // The leading 0 is read as a decimal number and x ends it. A hexadecimal reading would give 16
    // here and also 16 for 0x1p4 below.
    QTest::newRow("hexadecimal") << QByteArray("0x10") << 0.0 << false;
    QTest::newRow("hexadecimal float") << QByteArray("0x1p4") << 0.0 << false;
    // The explicit length 2 keeps the NUL, at which a plain C string would end. The split matters
    // too: "\05" would be a single octal escape.
    QTest::newRow("NUL before digits") << QByteArray(
                                              "\0"
                                              "5",
                                              2)
                                       << 0.0 << false;
    QTest::newRow("invalid UTF-8 before digits") << QByteArray(
                                                        "\xFF"
                                                        "5")
                                                 << 0.0 << false;
    // The digit stands where the third byte of the sign belongs. A decoder that trusts the first
    // byte and skips three would swallow it; one that takes two bytes for a sign would read -5.
    QTest::newRow("cut U+2212") << QByteArray(
                                       "\xE2\x88"
                                       "5")
                                << 0.0 << false;

    // Plain numbers and their signs.
    QTest::newRow("zero") << QByteArray("0") << 0.0 << false;
    QTest::newRow("integer") << QByteArray("5") << 5.0 << false;
    // std::from_chars takes no leading plus, so this sign needs handling of its own in front of
    // it.
    QTest::newRow("plus") << QByteArray("+5") << 5.0 << false;
    QTest::newRow("minus") << QByteArray("-5") << -5.0 << false;
    QTest::newRow("U+2212") << minus + "5" << -5.0 << false;
    QTest::newRow("U+2212 with comma") << minus + "2,5" << -2.5 << false;
    QTest::newRow("en dash") << enDash + "3" << -3.0 << false;
    QTest::newRow("en dash with comma") << enDash + ",5" << -0.5 << false;
    QTest::newRow("leading zeros") << QByteArray("007") << 7.0 << false;
    QTest::newRow("decimal comma") << QByteArray("2,5") << 2.5 << false;
    QTest::newRow("decimal dot") << QByteArray("2.5") << 2.5 << false;
    QTest::newRow("no whole part") << QByteArray(".5") << 0.5 << false;
    QTest::newRow("no whole part, comma, minus") << QByteArray("-,25") << -0.25 << false;
    QTest::newRow("no fraction") << QByteArray("5.") << 5.0 << false;
    // The literal 0.1 and the text must both end at the double nearest to one tenth; computing 1 /
    // 10 digit by digit with rounding at each step may miss it for longer fractions.
    QTest::newRow("inexact fraction") << QByteArray("0,1") << 0.1 << false;
    QTest::newRow("small fraction") << QByteArray("0.000001") << 0.000001 << false;
    QTest::newRow("leading blanks") << QByteArray("  \t 7") << 7.0 << false;
    QTest::newRow("leading blanks and sign") << QByteArray("\t -3,5") << -3.5 << false;

    // Where the number ends.
    QTest::newRow("trailing letters") << QByteArray("5abc") << 5.0 << false;
    // Only the first separator is decimal. The next one ends the number, whether it is the same
    // character or, as in the row below, the other one.
    QTest::newRow("second comma") << QByteArray("2,5,3") << 2.5 << false;
    QTest::newRow("dot then comma") << QByteArray("1.2,3") << 1.2 << false;
    QTest::newRow("blank inside") << QByteArray("12 34") << 12.0 << false;
    // Length 4 counts 1, 2, the NUL and 3. The NUL ends the number like any other foreign byte, so
    // the result is 12 and not 123.
    QTest::newRow("NUL inside") << QByteArray(
                                       "12\0"
                                       "3",
                                       4)
                                << 12.0 << false;
    QTest::newRow("invalid UTF-8 after digits") << QByteArray("7\xFF\xFE") << 7.0 << false;
    QTest::newRow("hexadecimal stops at x") << QByteArray("10x5") << 10.0 << false;

    // Exponents.
    QTest::newRow("exponent") << QByteArray("1e3") << 1000.0 << false;
    QTest::newRow("capital exponent with plus") << QByteArray("2.5E+2") << 250.0 << false;
    QTest::newRow("negative exponent") << QByteArray("15e-1") << 1.5 << false;
    QTest::newRow("exponent after comma") << QByteArray("1,5e-7") << 1.5e-7 << false;
    QTest::newRow("exponent after bare separator") << QByteArray("5.e2") << 500.0 << false;
    QTest::newRow("exponent with U+2212") << "1e" + minus + "3" << 0.001 << false;
    QTest::newRow("exponent with en dash") << "1e" + enDash + "3" << 0.001 << false;
    // An e belongs to the number only if digits follow, with or without a sign between. Otherwise
    // the number ends before it and keeps its value: "2,5E-x" reads 2.5.
    QTest::newRow("exponent without digits") << QByteArray("1e") << 1.0 << false;
    QTest::newRow("exponent with plus only") << QByteArray("1e+") << 1.0 << false;
    QTest::newRow("exponent with minus only") << QByteArray("2,5E-x") << 2.5 << false;
    QTest::newRow("exponent with two signs") << QByteArray("3e--2") << 3.0 << false;
    // The exponent alone must not decide on overflow: zero times any power of ten is zero.
    QTest::newRow("zero with huge exponent") << QByteArray("0e999999") << 0.0 << false;

    // The edges of the range of a double.
    QTest::newRow("largest double") << QByteArray("1.7976931348623157e308") << DBL_MAX << false;
    QTest::newRow("largest double negative") << QByteArray("-1.7976931348623157e308") << -DBL_MAX << false;
    // 309 digits and no exponent, still within range, so the count of digits alone is no ground
    // for reporting overflow.
    QTest::newRow("1e308 in full") << "1" + QByteArray(308, '0') << 1e308 << false;
    QTest::newRow("smallest normal") << QByteArray("2.2250738585072014e-308") << DBL_MIN << false;
    QTest::newRow("smallest subnormal")
        << QByteArray("4.9406564584124654e-324") << std::numeric_limits<double>::denorm_min() << false;
    // The smallest subnormal is about 4.94e-324 and half of it about 2.47e-324. 3e-324 lies above
    // that half and rounds up, while 2e-324 further down lies below it and becomes 0.
    QTest::newRow("rounds up to smallest subnormal")
        << QByteArray("3e-324") << std::numeric_limits<double>::denorm_min() << false;
    QTest::newRow("underflow") << QByteArray("1e-400") << 0.0 << false;
    // The comparison uses ==, for which 0.0 and -0.0 are equal, so the row leaves the sign of the
    // zero open.
    QTest::newRow("negative underflow") << QByteArray("-1e-400") << 0.0 << false;
    QTest::newRow("below half the smallest subnormal") << QByteArray("2e-324") << 0.0 << false;
    // An exponent of more than twenty digits does not fit a 64-bit integer. If it wrapped round
    // while being gathered, the result could land anywhere, even among ordinary numbers.
    QTest::newRow("huge negative exponent") << QByteArray("1e-99999999999999999999999") << 0.0 << false;
    // DBL_MAX is about 1.7977e308. This lies far more than half a unit in the last place above it,
    // so rounding cannot bring it back into range.
    QTest::newRow("above largest double") << QByteArray("1.8e308") << 0.0 << true;
    QTest::newRow("overflow") << QByteArray("1e400") << 0.0 << true;
    QTest::newRow("negative overflow") << QByteArray("-1e400") << 0.0 << true;
    QTest::newRow("huge exponent") << QByteArray("1e99999999999999999999999") << 0.0 << true;
    QTest::newRow("400-digit integer") << QByteArray(400, '9') << 0.0 << true;
    QTest::newRow("10000 digits") << QByteArray(10000, '7') << 0.0 << true;

    // Long digit strings still round correctly.
    QTest::newRow("10000 leading zeros") << QByteArray(10000, '0') + "5" << 5.0 << false;
    // The digits alone are 1e500, beyond a double, and the exponent alone makes 1e-500, below one.
    // Only taken together do they give 1, so neither may be converted on its own.
    QTest::newRow("long mantissa, long negative exponent")
        << "1" + QByteArray(500, '0') + "e-500" << 1.0 << false;
    // This is 2^53 + 1. The doubles next to it are 2^53 and 2^53 + 2, equally far away, and the
    // tie goes to the one with the even mantissa, 2^53.
    QTest::newRow("halfway rounds to even") << QByteArray("9007199254740993") << 9007199254740992.0 << false;
    QTest::newRow("halfway with zeros far behind")
        << "9007199254740993," + QByteArray(900, '0') << 9007199254740992.0 << false;
    // A single 1 after 900 zeros lifts the number above the halfway point, so it must round up. A
    // parser that drops digits beyond some limit has to remember that a nonzero one was among
    // them.
    QTest::newRow("just above halfway, far behind")
        << "9007199254740993," + QByteArray(900, '0') + "1" << 9007199254740994.0 << false;
    // The same number as in the row before, with the point moved by the exponent: the 901 digits
    // after ...993 become decimals again.
    QTest::newRow("just above halfway, whole digits far behind")
        << "9007199254740993" + QByteArray(900, '0') + "1e-901" << 9007199254740994.0 << false;
}

// The flag is compared first and decides whether the value counts at all, so the rows leave open
// what value comes with an overflow.
void TestConversions::textToNumber() {
    QFETCH(QByteArray, text);
    QFETCH(double, expected);
    QFETCH(bool, overflow);

    // The view points into text, which lives to the end of the slot. Neither the length nor the
    // other flags are looked at here; the next test covers them.
    const numbers::TextNumber number = numbers::textToNumber(view(text));
    QCOMPARE(number.overflow, overflow);
    if (!overflow) COMPARE_EXACTLY(number.value, expected);
}

// What the number takes of the text, besides its value: the rest is what is
// left after it, the whole text when there is no number.
void TestConversions::textToNumberReadsFractionsGroupsAndSlips_data() {
    // The outcome travels as an int, a type that Qt knows already, and the unscoped enum converts
    // to it by itself.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<double>("expected");
    QTest::addColumn<QByteArray>("rest");
    QTest::addColumn<QByteArray>("letters");  // read as the decimal separator

    // Bytes instead of the characters themselves, since several of these cannot be seen or told
    // apart in an editor.
    const QByteArray minus = "\xE2\x88\x92", enDash = "\xE2\x80\x93";
    const QByteArray nbsp = "\xC2\xA0", narrow = "\xE2\x80\xAF", thin = "\xE2\x80\x89";
    const QByteArray figure = "\xE2\x80\x87", em = "\xE2\x80\x83", ideographic = "\xE3\x80\x80";
    const QByteArray zeroWidth = "\xE2\x80\x8B", rlm = "\xE2\x80\x8F", rlo = "\xE2\x80\xAE";
    const QByteArray enSpace = "\xE2\x80\x82", mathSpace = "\xE2\x81\x9F", nextLine = "\xC2\x85";
    const QByteArray lineSeparator = "\xE2\x80\xA8", wordJoiner = "\xE2\x81\xA0", bom = "\xEF\xBB\xBF";
    const QByteArray lrm = "\xE2\x80\x8E", arabicMark = "\xD8\x9C", isolate = "\xE2\x81\xA8";
    // Byte sequences that only a careless decoder takes for a space.
    const QByteArray overlong = "\xE0\x80\xA0", shortOverlong = "\xC0\xA0", cut = "\xE2\x80";
    // The parameter types do the conversions: a 5 becomes a double here, while streamed straight
    // into a row it would be an int and fail the type check of its column. Letters are empty
    // unless a row names them.
    const auto row = [](const char* name, const QByteArray& text, int outcome, double expected,
                        const QByteArray& rest, const QByteArray& letters = {}) {
        // The values must follow in the order of the addColumn calls above.
        QTest::newRow(name) << text << outcome << expected << rest << letters;
    };

    // Where a plain number ends.
    row("whole text", "2,5", Value, 2.5, "");
    // The outcome stays Value: letters after a number set no flag and only show up as the rest.
    row("trailing letters", "5abc", Value, 5, "abc");
    // Blanks before a number count as read, blanks after it do not, so a caller sees them in the
    // rest.
    row("trailing blanks", "5  ", Value, 5, "  ");
    // The separator is taken in even without decimals after it, unlike the e of an exponent
    // without digits in the next row.
    row("bare separator is part of it", "5,", Value, 5, "");
    row("exponent without digits is not", "1e", Value, 1, "e");
    // Nothing read means length 0 and value 0 with no flag. Only the untouched rest tells this
    // from a written zero.
    row("no number", "abc", Value, 0, "abc");
    row("sign alone", "-", Value, 0, "-");
    row("leading no-break space", nbsp + "5", Value, 5, "");
    row("leading thin space", thin + "-5", Value, -5, "");
    row("trailing no-break space", "5" + nbsp, Value, 5, nbsp);

    // A number too small for a double reads 0, a zero does not tell it.
    row("below every double", "1e-400", TooSmall, 0, "");
    row("below every double, negative", "-1e-400", TooSmall, 0, "");
    row("below half the smallest subnormal", "2e-324", TooSmall, 0, "");
    row("far below every double", "1e-99999999999999999999", TooSmall, 0, "");
    row("below every double, then letters", "1e-400x", TooSmall, 0, "x");
    // This is 1e-401 spelled out without an exponent, so the underflow has to be noticed from the
    // digits.
    row("long digits below every double", "0," + QByteArray(400, '0') + "1", TooSmall, 0, "");
    // What counts is the rounded result: it is not zero, so no underflow is reported, although the
    // text is below the smallest subnormal.
    row("rounds up to the smallest subnormal", "3e-324", Value, std::numeric_limits<double>::denorm_min(),
        "");
    // All digits are zero, so the value is exact and the small exponent does not make it an
    // underflow.
    row("zero with a small exponent", "0e-400", Value, 0, "");
    row("zero with decimals", "0,000", Value, 0, "");

    // Every Unicode space and every invisible mark is a blank; a control that
    // turns the text round is not.
    row("leading en space", enSpace + "5", Value, 5, "");
    row("leading em space", em + "5", Value, 5, "");
    row("leading figure space", figure + "5", Value, 5, "");
    row("leading ideographic space", ideographic + "5", Value, 5, "");
    row("leading medium mathematical space", mathSpace + "5", Value, 5, "");
    row("leading next line", nextLine + "5", Value, 5, "");
    row("leading line separator", lineSeparator + "5", Value, 5, "");
    row("leading zero-width space", zeroWidth + "5", Value, 5, "");
    row("leading word joiner", wordJoiner + "5", Value, 5, "");
    row("leading byte order mark", bom + "5", Value, 5, "");
    row("leading RLM", rlm + "5", Value, 5, "");
    row("leading LRM", lrm + "5", Value, 5, "");
    row("leading Arabic letter mark", arabicMark + "5", Value, 5, "");
    // Since this mark is no blank, the text does not begin with a number, and the mark stays in
    // the rest together with the digit.
    row("leading RLO", rlo + "5", Value, 0, rlo + "5");
    row("leading first strong isolate", isolate + "-5", Value, 0, isolate + "-5");
    // Blanks of different kinds and lengths in UTF-8 may follow one another in any order; the
    // skipping has to go on until none is left.
    row("mixed leading blanks", rlm + " " + zeroWidth + ideographic + "\t" + em + "7", Value, 7, "");
    row("trailing zero-width space", "5" + zeroWidth, Value, 5, zeroWidth);
    row("trailing RLO", "5" + rlo, Value, 5, rlo);
    // The three bytes would carry the code of a plain space, which UTF-8 allows only as one byte.
    // A decoder that skips this check would see a blank and read 5.
    row("an overlong space is none", overlong + "5", Value, 0, overlong + "5");
    row("a two-byte overlong space is none", shortOverlong + "5", Value, 0, shortOverlong + "5");
    // The two bytes begin a three-byte character and the digit stands in the place of the third.
    // Nothing is skipped, so the rest is the whole text.
    row("a cut em space is none", cut + "5", Value, 0, cut + "5");
    // Blanks may stand before the sign but not between it and the digits. The failed attempt gives
    // back the leading mark too: the length is 0, not the length of the blanks.
    row("the sign stays with the digits", rlm + "-" + rlm + "5", Value, 0, rlm + "-" + rlm + "5");

    // The en dash that word processors write for a minus.
    row("en dash", enDash + "3", Value, -3, "");
    row("en dash after blanks", em + enDash + "3,5", Value, -3.5, "");
    row("en dash numerator", enDash + "1/4", Value, -0.25, "");
    // Each part of a fraction may have a sign of its own, and the two cancel out in the row below:
    // -3 / -4 is 0.75.
    row("en dash denominator", "3/" + enDash + "4", Value, -0.75, "");
    row("en dash on both parts", enDash + "3 / " + enDash + "4", Value, 0.75, "");
    row("en dash in the exponent", "5e" + enDash + "1", Value, 0.5, "");
    row("en dash alone", enDash, Value, 0, enDash);
    // The dash is a sign only at the start of a number. After digits it ends the number, and 5–3
    // is neither a difference nor a range.
    row("en dash after digits", "5" + enDash + "3", Value, 5, enDash + "3");

    // Fractions: the quotient of the two doubles.
    row("fraction", "1/2", Value, 0.5, "");
    row("negative fraction", "-3/4", Value, -0.75, "");
    row("decimal numerator", "2,5/5", Value, 0.5, "");
    // Blanks are allowed on both sides of the bar. The one after the denominator stays in the
    // rest, as after a plain number.
    row("blanks around the bar", " 7 / 2 ", Value, 3.5, " ");
    row("tab before the bar", "7\t/2", Value, 3.5, "");
    row("exponent in the numerator", "1e3/4", Value, 250, "");
    // The exponent belongs to the denominator and binds tighter than the bar: 10 / 0.4 is 25,
    // whereas (10 / 4)e-1 would be 0.25.
    row("exponent in the denominator", "10/4e-1", Value, 25, "");
    row("U+2212 numerator", minus + "1/3", Value, -1.0 / 3.0, "");
    // The expected value is the same IEEE division of 1 by 3, compared bit for bit, so the
    // quotient may not pass through a shortened decimal.
    row("third is not rounded", "1/3", Value, 1.0 / 3.0, "");
    row("two thirds", "2/3", Value, 2.0 / 3.0, "");
    row("negative denominator", "2/-4", Value, -0.5, "");
    row("U+2212 denominator", "2/ " + minus + "4", Value, -0.5, "");
    row("grouped numerator", "1 000/8", Value, 125, "");
    row("grouped denominator", "1/1 000", Value, 0.001, "");
    row("fraction then letters", "1/2x", Value, 0.5, "x");
    // Both parts are ordinary doubles, yet the quotient 1e-600 is not, so the flag must come from
    // the division and not only from reading the parts.
    row("quotient below every double", "1e-300/1e300", TooSmall, 0, "");
    row("zero over a number", "0/5", Value, 0, "");
    row("zero denominator", "1/0", DivisionByZero, 0, "");
    // The zero denominator decides before the numerator is looked at, so 0/0 is a division by zero
    // and gives no NaN.
    row("zero over zero", "0/0", DivisionByZero, 0, "");
    row("zero denominator with decimals", "5/0,000", DivisionByZero, 0, "");
    row("zero denominator with exponent", "-1/0e7", DivisionByZero, 0, "");
    // The rest is x: the length covers the whole fraction even when it has no value.
    row("zero denominator, then letters", "1/0x", DivisionByZero, 0, "x");
    row("quotient beyond double", "1e300/1e-300", TooLarge, 0, "");
    // The true quotient, 1e100, would fit a double, but each part is read as a double first and
    // the numerator is already too large. In the next row the same goes for the denominator,
    // though that quotient would be tiny.
    row("numerator beyond double", "1e400/1e300", TooLarge, 0, "");
    row("denominator beyond double", "1/1e400", TooLarge, 0, "");
    // The denominator has become 0 by rounding, and a division by that 0 is reported, not an
    // underflow.
    row("denominator below every double", "1/1e-400", DivisionByZero, 0, "");
    row("both parts below every double", "1e-400/1e-400", DivisionByZero, 0, "");
    row("zero over a number below every double", "0/1e-400", DivisionByZero, 0, "");
    // Both parts fail here, and the zero denominator takes precedence over the numerator that is
    // too large.
    row("beyond double over below every double", "1e400/1e-400", DivisionByZero, 0, "");
    // The underflow of the numerator is carried over to the fraction: a numerator of 0 as such
    // would give a plain Value.
    row("numerator below every double", "1e-400/5", TooSmall, 0, "");
    row("blanks around the bar", rlm + "7" + ideographic + "/" + zeroWidth + "2" + em, Value, 3.5, em);
    // A bar counts only if a number follows it. Otherwise the result is the numerator alone, and
    // the bar goes back to the rest.
    row("bar without denominator", "1/", Value, 1, "/");
    row("bar without numerator", "/2", Value, 0, "/2");
    row("two bars", "1//2", Value, 1, "//2");
    // One bar at most is read: 1/2 gives 0.5 and the second bar ends the number.
    row("two fractions", "1/2/3", Value, 0.5, "/3");
    // The blank in front of the bar is given back as well, so the number ends right after the 1.
    row("letters after the bar", "1 /x", Value, 1, " /x");
    row("two signs before a fraction", "--1/2", Value, 0, "--1/2");
    row("the bar is no sign", "1/-", Value, 1, "/-");

    // Groups of three digits in the whole part.
    row("thousand", "1 000", Value, 1000, "");
    row("groups with a decimal comma", "12 345,5", Value, 12345.5, "");
    row("negative million", "-1 000 000", Value, -1e6, "");
    row("million and a half", "1 000 000,5", Value, 1000000.5, "");
    row("no-break space", "1" + nbsp + "000", Value, 1000, "");
    row("narrow no-break space", "1" + narrow + "000" + narrow + "000", Value, 1e6, "");
    // The groups may begin with one to three digits; here it is two, followed by one full group:
    // 12 and 500.
    row("thin space", "-12" + thin + "500", Value, -12500, "");
    // The exponent applies to the whole grouped number: 1000 times 10^3.
    row("groups then exponent", "1 000e3", Value, 1e6, "");
    // A group counts only with exactly three digits. With two of them, the space before them
    // already ends the number.
    row("group of two", "1 00", Value, 1, " 00");
    // Four digits are no group either, and the first three must not be taken for one: the result
    // is 1, not 1000 with a 0 left over.
    row("group of four", "1 0000", Value, 1, " 0000");
    // The full group read so far is kept, and only the short one after it is given back with its
    // space.
    row("groups then a short one", "1 000 00", Value, 1000, " 00");
    // More than three digits at the front mean that the number is not written in groups, so the
    // space ends it.
    row("first group of four", "1234 567", Value, 1234, " 567");
    row("groups then a bare comma", "1 000,", Value, 1000, "");
    row("two spaces", "1  000", Value, 1, "  000");
    // A tab is a blank before a number and around the bar, but it does not separate groups.
    row("a tab is no separator", "1\t000", Value, 1, "\t000");
    row("no groups after the comma", "0,123 456", Value, 0.123, " 456");
    row("no groups in the exponent", "1e1 000", Value, 10, " 000");
    // The space is a leading blank here, and what follows is an ordinary zero written with three
    // digits.
    row("space before the first digit", " 000", Value, 0, "");
    row("figure space", "1" + figure + "000" + figure + "000", Value, 1e6, "");
    // The separators in one number need not be the same: 1, 000 and 000 with a figure space and a
    // no-break space make a million.
    row("figure space with other separators", "1" + figure + "000" + nbsp + "000,5", Value, 1000000.5, "");
    // Being a blank does not make a character a group separator: the em space may lead a number
    // but ends it here.
    row("an em space is no separator", "1" + em + "000", Value, 1, em + "000");
    row("an ideographic space is no separator", "1" + ideographic + "000", Value, 1, ideographic + "000");
    row("a zero-width space is no separator", "1" + zeroWidth + "000", Value, 1, zeroWidth + "000");
    row("a mark is no separator", "1" + rlm + "000", Value, 1, rlm + "000");

    // A Russian layout's «ю» and «б» between digits.
    row("yu", "2ю5", Value, 2.5, "", "ю");
    row("be", "0б25", Value, 0.25, "", "б");
    row("yu with sign and exponent", "-2ю5e1", Value, -25, "", "ю");
    // The fraction is 2.5 / 1.25. Each letter has its own flag, and the flags of both parts are
    // gathered for the whole; the expected letters stand in the order in which the test looks at
    // the flags, not in the order of the text.
    row("both in a fraction", "2б5/1ю25", Value, 2, "", "юб");
    row("yu after groups", "1 000ю5", Value, 1000.5, "", "ю");
    // The letter is a separator only with digits on both sides. A comma in this place would have
    // been taken in, the letter stays in the rest.
    row("yu at the end", "2ю", Value, 2, "ю");
    row("yu at the start", "ю5", Value, 0, "ю5");
    row("yu after a sign", "-ю5", Value, 0, "-ю5");
    row("capital yu", "2Ю5", Value, 2, "Ю5");
    // The first letter used up the only separator, so the second ends the number and does not have
    // to be reported.
    row("second yu", "2ю5ю5", Value, 2.5, "ю5", "ю");
    // The comma is already the separator and is read without decimals, so the letter after it is
    // foreign text.
    row("yu after a comma", "2,ю5", Value, 2, "ю5");

    // Repeating decimals. Each expected value is the exact fraction that the
    // decimal stands for, as a quotient of two doubles, which IEEE division
    // rounds to the nearest: 1,2(36) = 1,2 + 36/990 = 68/55.
    row("a third", "0,(3)", Value, 1.0 / 3.0, "");
    row("with a point", "0.(3)", Value, 1.0 / 3.0, "");
    row("digits before the period", "1,2(36)", Value, 68.0 / 55.0, "");
    // Six repeating digits stand for 142857/999999, which is exactly 1/7.
    row("a seventh, negative", "-0,(142857)", Value, -1.0 / 7.0, "");
    row("a seventh with U+2212", minus + "1,(142857)", Value, -8.0 / 7.0, "");
    // Nine ninths: the period equals 1 exactly, and the result must be 1 itself, not the largest
    // double below it.
    row("nines are the next unit", "0,(9)", Value, 1, "");
    row("nines after digits", "2,4(9)", Value, 2.5, "");
    row("zeros", "2,(0)", Value, 2, "");
    // The expected 0 also accepts -0.0, as the comparison is made with ==. No underflow is
    // reported, since all digits are zero.
    row("zeros after zeros", "-0,0(0)", Value, 0, "");
    // Digits inside the parentheses are enough to make a number; neither a whole part nor plain
    // decimals are needed.
    row("no whole part", ",(3)", Value, 1.0 / 3.0, "");
    row("no whole part, negative", "-.(6)", Value, -2.0 / 3.0, "");
    // 1000 + 1/3 is 3001/3, and the group separator works as it does in front of ordinary
    // decimals.
    row("groups before the period", "1 000,(3)", Value, 3001.0 / 3.0, "");
    // 0.5 + 3/90 is 48/90, which is 8/15. The letter is accepted here because a digit stands
    // between it and the period.
    row("yu before the period", "0ю5(3)", Value, 8.0 / 15.0, "", "ю");
    // The value does not depend on how often the period is written out, and a text of this length
    // must still be read in reasonable time and memory.
    row("a million threes", "0,(" + QByteArray(1000000, '3') + ")", Value, 1.0 / 3.0, "");
    row("blanks after the period", "0,(3) \t", Value, 1.0 / 3.0, " \t");
    // 2^53 + 1 and 2^53 + 3 lie halfway between two doubles and round to the
    // even one, 2^53 and 2^53 + 4; a period the least bit above or below
    // the halfway point rounds away from it.
    row("a halfway point by nines", "9007199254740994,(9)", Value, 9007199254740996.0, "");
    // 994,888... lies below the halfway point 995 between the doubles ending in 994 and 996, so it
    // goes down to 994.
    row("just below a halfway point", "9007199254740994,(8)", Value, 9007199254740994.0, "");
    // The period adds nothing, so this remains the exact tie 2^53 + 1 and goes to the even
    // neighbour, 2^53.
    row("a halfway point with zeros", "9007199254740993,(0)", Value, 9007199254740992.0, "");
    // The repeated 0001 puts the number above the tie by about a ten-thousandth, which is enough
    // to round up to 2^53 + 2.
    row("just above a halfway point", "9007199254740993,(0001)", Value, 9007199254740994.0, "");
    // Nine hundred nines followed by endless nines are exactly 995, the halfway point, and the tie
    // goes to the even 996.
    row("a halfway point by nines far behind", "9007199254740994," + QByteArray(900, '9') + "(9)", Value,
        9007199254740996.0, "");
    // The 8 followed by endless nines equals a 9, so the number is 995 less 1e-900. That is below
    // the halfway point and must round down, although the first 899 decimals look like those of
    // the row before.
    row("just below a halfway point far behind", "9007199254740994," + QByteArray(899, '9') + "8(9)", Value,
        9007199254740994.0, "");
    // The first nonzero digit stands at decimal place 401, so the value is about 1e-401 and reads
    // as 0 with the underflow flag.
    row("period below every double", "0,(" + QByteArray(400, '0') + "1)", TooSmall, 0, "");
    row("period beyond double", QByteArray(400, '9') + ",(3)", TooLarge, 0, "");
    row("period over a number", "0,(3)/2", Value, 1.0 / 6.0, "");
    // The double nearest to 1/3 is not exactly a third, but dividing 1 by it rounds to 3 exactly.
    row("a number over a period", "1/0,(3)", Value, 3, "");
    row("period over period", "0,(3)/0,(6)", Value, 0.5, "");
    // A period of zeros makes the denominator a true zero, so the fraction is a division by zero.
    row("over a period of zeros", "1/0,(0)", DivisionByZero, 0, "");

    // Only digits in parentheses right after the decimal digits are a
    // period; otherwise the number ends before the parenthesis.
    row("no separator", "12(3)", Value, 12, "(3)");
    // The 0 and its comma are still read as a number with a bare separator; only the parenthesis
    // is left.
    row("parenthesis alone", "0,(", Value, 0, "(");
    row("empty parentheses", "0,()", Value, 0, "()");
    row("unclosed", "0,(3", Value, 0, "(3");
    row("a letter in the period", "0,(3a)", Value, 0, "(3a)");
    row("a blank in the period", "1,5( 3)", Value, 1.5, "( 3)");
    row("a sign in the period", "0,(-3)", Value, 0, "(-3)");
    // One period may follow; the number ends after its closing parenthesis, at 4/3.
    row("a second period", "1,(3)(3)", Value, 4.0 / 3.0, "(3)");
    row("no exponent after a period", "0,(3)e2", Value, 1.0 / 3.0, "e2");
    // Here the exponent comes first and closes the number: 0,3e2 is 30, and the parentheses no
    // longer follow the decimals directly.
    row("an exponent before a period", "0,3e2(3)", Value, 30, "(3)");
    // The letter needs a digit right after it, which a parenthesis is not. So the number is the 0
    // alone and the letter stays in the rest, where a comma would have made it a third.
    row("yu alone before a period", "0ю(3)", Value, 0, "ю(3)");
    row("a period alone", "(3)", Value, 0, "(3)");
    // With no digit anywhere there is no number, and the comma is given back as well.
    row("a separator and empty parentheses", ",()", Value, 0, ",()");
    row("period then a bare bar", "0,(3)/", Value, 1.0 / 3.0, "/");
}

// Checks the whole result of one reading: flags, value, length and letters.
void TestConversions::textToNumberReadsFractionsGroupsAndSlips() {
    QFETCH(QByteArray, text);
    QFETCH(int, outcome);
    QFETCH(double, expected);
    QFETCH(QByteArray, rest);
    QFETCH(QByteArray, letters);

    const numbers::TextNumber number = numbers::textToNumber(view(text));
    // All three flags are compared in each row, so a row also fails if a second flag is set along
    // with the expected one.
    QCOMPARE(number.overflow, outcome == TooLarge);
    QCOMPARE(number.underflow, outcome == TooSmall);
    QCOMPARE(number.divisionByZero, outcome == DivisionByZero);
    // After an overflow or a division by zero the value is left open. After an underflow it has to
    // be 0, which the rows give as expected.
    if (outcome == Value || outcome == TooSmall) COMPARE_EXACTLY(number.value, expected);
    // mid() returns an empty text for a position beyond the end, so a length that is too large
    // would otherwise pass for a text read to its end.
    QVERIFY(number.length <= std::size_t(text.size()));
    QCOMPARE(text.mid(static_cast<QByteArray::size_type>(number.length)), rest);
    // Rebuilds the letters from the flags in a fixed order, ю before б, which the letters column
    // has to follow.
    QByteArray read;
    if (number.yuAsSeparator) read += "ю";
    if (number.beAsSeparator) read += "б";
    QCOMPARE(read, letters);
}

// The length counts bytes, and each buffer goes on beyond it with bytes that would change the
// result if they were read. This matters because a string view has no terminator to stop at.
void TestConversions::textToNumberStopsAtEndOfView_data() {
    QTest::addColumn<QByteArray>("buffer");
    QTest::addColumn<int>("length");
    QTest::addColumn<double>("expected");

    QTest::newRow("digits") << QByteArray("12345") << 2 << 12.0;
    QTest::newRow("fraction") << QByteArray("2,5") << 2 << 2.0;
    QTest::newRow("exponent letter") << QByteArray("1e5") << 2 << 1.0;
    // The view is "1e-": the exponent has its sign but no digits, so it is no exponent and the
    // number is 1.
    QTest::newRow("exponent sign") << QByteArray("1e-5") << 3 << 1.0;
    // The view ends after two of the three bytes of the sign, so completing the sign means reading
    // outside the view.
    QTest::newRow("U+2212 cut by the end") << QByteArray(
                                                  "\xE2\x88\x92"
                                                  "5")
                                           << 2 << 0.0;
    // The sign is complete but its digit lies outside, so there is no number and the value is 0,
    // not -5.
    QTest::newRow("U+2212 before the end") << QByteArray(
                                                  "\xE2\x88\x92"
                                                  "5")
                                           << 3 << 0.0;
    QTest::newRow("blanks") << QByteArray("   7") << 3 << 0.0;
    // The view ends after a full group. Peeking at the 5 behind it would make four digits, no
    // group, and give 1 instead of 1000.
    QTest::newRow("digit group") << QByteArray("1 0005") << 5 << 1000.0;
    // Only two digits of the group are inside, so it does not count, although the third lies right
    // behind the end.
    QTest::newRow("digit group cut by the end") << QByteArray("1 000") << 4 << 1.0;
    // The view ends between the two bytes of the no-break space.
    QTest::newRow("no-break space cut by the end") << QByteArray(
                                                          "1\xC2\xA0"
                                                          "000")
                                                   << 2 << 1.0;
    QTest::newRow("fraction bar") << QByteArray("1/2") << 2 << 1.0;
    QTest::newRow("zero denominator beyond the end") << QByteArray("1/0") << 2 << 1.0;
    // The letter takes two bytes, so the view holds 2 and ю without the digit that would make the
    // letter a separator.
    QTest::newRow("yu before the end") << QByteArray("2ю5") << 3 << 2.0;
    // The closing parenthesis is outside, so the period is unclosed and the value is 0, not a
    // third.
    QTest::newRow("period closed beyond the end") << QByteArray("0,(3)") << 4 << 0.0;
    QTest::newRow("nothing") << QByteArray("9") << 0 << 0.0;
}

void TestConversions::textToNumberStopsAtEndOfView() {
    QFETCH(QByteArray, buffer);
    QFETCH(int, length);
    QFETCH(double, expected);

    // Built by hand and not with view(), which would cover the whole buffer.
    const numbers::TextNumber number =
        numbers::textToNumber(std::string_view(buffer.constData(), static_cast<std::size_t>(length)));
    QVERIFY(!number.overflow);
    COMPARE_EXACTLY(number.value, expected);
}

// The LL suffixes matter: the column holds qlonglong, and a plain 0 would be streamed as an int.
void TestConversions::wholeNumberToText_data() {
    QTest::addColumn<qlonglong>("value");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("zero") << 0LL << QByteArray("0");
    QTest::newRow("ten") << 10LL << QByteArray("10");
    QTest::newRow("minus ten") << -10LL << QByteArray("-10");
    QTest::newRow("thousand") << 1000LL << QByteArray("1000");
    QTest::newRow("minus one") << -1LL << QByteArray("-1");
    QTest::newRow("largest") << LLONG_MAX << QByteArray("9223372036854775807");
    // The magnitude of LLONG_MIN does not fit a long long, so code that negates the number first
    // and then writes its digits would overflow here.
    QTest::newRow("smallest") << LLONG_MIN << QByteArray("-9223372036854775808");
}

void TestConversions::wholeNumberToText() {
    QFETCH(qlonglong, value);
    QFETCH(QByteArray, expected);

    QCOMPARE(bytes(numbers::wholeNumberToText(value)), expected);
}

// The format has up to 15 significant digits without trailing zeros. From 0,00001 to below 1E+15
// it is plain; outside that range it is an exponent form with a signed exponent.
void TestConversions::doubleToText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("whole") << 5.0 << QByteArray("5");
    QTest::newRow("zero") << 0.0 << QByteArray("0");
    // The sign of a negative zero is not written.
    QTest::newRow("negative zero") << -0.0 << QByteArray("0");
    QTest::newRow("half") << 2.5 << QByteArray("2,5");
    QTest::newRow("negative fraction") << -0.125 << QByteArray("-0,125");
    QTest::newRow("inexact tenth") << 0.1 << QByteArray("0,1");
    // The sum is the double 0.30000000000000004. Its difference from 0.3 lies in the 17th digit,
    // which the rounding to 15 removes.
    QTest::newRow("sum of tenths") << 0.1 + 0.2 << QByteArray("0,3");
    QTest::newRow("million") << 1000000.0 << QByteArray("1000000");
    QTest::newRow("third") << 0.3333333333333333 << QByteArray("0,333333333333333");
    QTest::newRow("two thirds rounded") << 2.0 / 3.0 << QByteArray("0,666666666666667");
    QTest::newRow("15 digits") << 123456789012345.0 << QByteArray("123456789012345");
    // Fourteen whole digits leave room for one decimal, and the last 6 rounds the 5 up to 6.
    QTest::newRow("16 digits rounded in plain form") << 12345678901234.56 << QByteArray("12345678901234,6");
    QTest::newRow("largest plain power") << 1e14 << QByteArray("100000000000000");
    QTest::newRow("smallest plain") << 0.00001 << QByteArray("0,00001");
    QTest::newRow("negative smallest plain") << -0.00001 << QByteArray("-0,00001");
    // Rounding to 15 digits turns this into 0,00001. The form is chosen by the rounded number, not
    // by the value, which is still below the limit.
    QTest::newRow("rounds up into plain form") << 0.0000099999999999999995 << QByteArray("0,00001");
    QTest::newRow("just below plain form") << 0.0000099999 << QByteArray("9,9999E-6");
    // The opposite edge: the value is below 1E+15, but rounding carries through all the nines to
    // 1E+15 and so out of the plain form.
    QTest::newRow("rounds up out of plain form") << 999999999999999.9 << QByteArray("1E+15");
    QTest::newRow("1e15") << 1e15 << QByteArray("1E+15");
    QTest::newRow("16 digits in exponent form") << 1234567890123456.0 << QByteArray("1,23456789012346E+15");
    QTest::newRow("1e20") << 1e20 << QByteArray("1E+20");
    QTest::newRow("negative 1e20") << -1e20 << QByteArray("-1E+20");
    QTest::newRow("small with fraction") << 1.5e-7 << QByteArray("1,5E-7");
    QTest::newRow("1e-300") << 1e-300 << QByteArray("1E-300");
    QTest::newRow("largest double") << DBL_MAX << QByteArray("1,79769313486232E+308");
    QTest::newRow("largest double negative") << -DBL_MAX << QByteArray("-1,79769313486232E+308");
    // A subnormal has few bits of its own, here just one, yet 15 digits of its exact value are
    // written.
    QTest::newRow("smallest subnormal")
        << std::numeric_limits<double>::denorm_min() << QByteArray("4,94065645841247E-324");
}

void TestConversions::doubleToText() {
    QFETCH(double, value);
    QFETCH(QByteArray, expected);

    QCOMPARE(bytes(numbers::doubleToText(value)), expected);
}

// Every finite double written by doubleToText must read back to within half a
// unit in its 15th significant digit, plus the rounding to the nearest double.
void TestConversions::doubleToTextReadsBack() {
    // The seed is fixed, and the standard lays down what this generator yields, so a failure comes
    // back on each run.
    std::mt19937_64 random(20240601);
    int checked = 0;
    // About one bit pattern in 2048 is subnormal, which makes two or three in 5000 draws on
    // average. The fixed seed keeps that count the same from run to run.
    int subnormals = 0;
    // Counts kept values, not draws: infinities, NaNs and zeros are skipped without using up a
    // turn.
    while (checked < 5000) {
        // Random bits spread evenly over the exponents, so tiny and huge numbers come as often as
        // ordinary ones. A uniform distribution of values would give almost only huge ones.
        const double value = std::bit_cast<double>(static_cast<quint64>(random()));
        if (!std::isfinite(value) || value == 0.0) continue;
        ++checked;
        if (std::fpclassify(value) == FP_SUBNORMAL) ++subnormals;

        const std::string text = numbers::doubleToText(value);
        const numbers::TextNumber back = numbers::textToNumber(text);
        QVERIFY2(!back.overflow, text.c_str());

        // The first digit stands at 10^e, so the fifteenth stands at 10^(e - 14). For 2.5 the
        // exponent e is 0 and half a unit is 0.5e-14.
        const long double halfDigit = 0.5L * std::pow(10.0L, decimalExponent(value) - 14);
        // Reading adds a rounding of its own to the nearest double. It grows noticeable for
        // subnormals, whose spacing can exceed half a unit of the fifteenth digit.
        const long double ulp = unitInLastPlace(value);
        // The difference is taken in long double, so that, where that type is wider, the
        // subtraction adds no rounding to the error being measured.
        const long double error =
            std::fabs(static_cast<long double>(back.value) - static_cast<long double>(value));
        QVERIFY2(error <= halfDigit + ulp, QByteArray(exactText(value) + " written " + bytes(text) +
                                                      " read back " + exactText(back.value))
                                               .constData());
    }
    // Uniform bit patterns cover the whole exponent range, subnormals included.
    QVERIFY(subnormals > 0);
}

// Ties go away from zero, and they are judged by the short decimal form of the double, not by its
// exact binary value.
void TestConversions::formatNumber_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("tie up") << 0.25 << QByteArray("0.0") << QByteArray("0,3");
    QTest::newRow("negative tie away from zero") << -0.25 << QByteArray("0.0") << QByteArray("-0,3");
    // The double nearest to 0.15 is about 0.14999999999999999, and rounding its exact value would
    // give 0,1. The expected 0,2 follows from the digits 15.
    QTest::newRow("tie of a double just below") << 0.15 << QByteArray("0.0") << QByteArray("0,2");
    QTest::newRow("tie with whole part") << 2.45 << QByteArray("0.0") << QByteArray("2,5");
    QTest::newRow("below tie") << 2.44 << QByteArray("0.0") << QByteArray("2,4");
    QTest::newRow("whole negative") << -5.0 << QByteArray("0.0") << QByteArray("-5,0");
    QTest::newRow("zero") << 0.0 << QByteArray("0.0") << QByteArray("0,0");
    QTest::newRow("negative zero") << -0.0 << QByteArray("0.0") << QByteArray("0,0");
    QTest::newRow("rounds to zero") << 0.04 << QByteArray("0.0") << QByteArray("0,0");
    // The sign goes once no digit but zero is left, so the rounding must come before the decision
    // on the sign.
    QTest::newRow("negative rounds to zero") << -0.04 << QByteArray("0.0") << QByteArray("0,0");
    // The number has no digit in the tenths, only the 5 behind it. Rounding up has to create the
    // digit 1 in front of the first one.
    QTest::newRow("first digit is the tie") << 0.05 << QByteArray("0.0") << QByteArray("0,1");
    // The digit after the tenths is 0, so the nines behind it do not matter: rounding happens once
    // and not digit by digit.
    QTest::newRow("first digit two places out") << 0.0099 << QByteArray("0.0") << QByteArray("0,0");
    // The carry runs through the decimal into the whole part and makes the number one digit
    // longer.
    QTest::newRow("carry into whole part") << 9.96 << QByteArray("0.0") << QByteArray("10,0");
    QTest::newRow("carry from fraction only") << 0.96 << QByteArray("0.0") << QByteArray("1,0");
    QTest::newRow("carry through nines") << -99.95 << QByteArray("0.0") << QByteArray("-100,0");
    QTest::newRow("1e20") << 1e20 << QByteArray("0.0") << QByteArray("100000000000000000000,0");
    QTest::newRow("1e-300") << 1e-300 << QByteArray("0.0") << QByteArray("0,0");
    QTest::newRow("1e303") << 1e303 << QByteArray("0.0") << "1" + QByteArray(303, '0') + ",0";
    // After the 17 digits that identify the double come 292 zeros, 309 whole digits in all. The
    // exact binary value would have other digits in their place.
    QTest::newRow("largest double") << DBL_MAX << QByteArray("0.0")
                                    << "17976931348623157" + QByteArray(292, '0') + ",0";
    // Half goes away from zero, not to the even neighbour: 2 would be the result of the rounding
    // that printf commonly does.
    QTest::newRow("no decimals, tie") << 2.5 << QByteArray("0") << QByteArray("3");
    QTest::newRow("no decimals, negative tie") << -2.5 << QByteArray("0") << QByteArray("-3");
    QTest::newRow("no decimals, to zero") << -0.4 << QByteArray("0") << QByteArray("0");
    QTest::newRow("no decimals, large") << 123456.7 << QByteArray("0") << QByteArray("123457");
    // The double is slightly below 1.005, so this again depends on rounding the short decimal
    // form.
    QTest::newRow("two decimals, tie of a double below") << 1.005 << QByteArray("0.00") << QByteArray("1,01");
    QTest::newRow("two decimals, tie") << 0.125 << QByteArray("0.00") << QByteArray("0,13");
    QTest::newRow("two decimals") << 123.456 << QByteArray("0.00") << QByteArray("123,46");
    QTest::newRow("three decimals padded") << 5.0 << QByteArray("0.000") << QByteArray("5,000");
    // The double 0.1 is exactly 0.1000000000000000055..., but zeros fill the places after its
    // short form instead of these digits.
    QTest::newRow("many decimals padded")
        << 0.1 << QByteArray("0.0000000000000000000000") << QByteArray("0,1000000000000000000000");
}

void TestConversions::formatNumber() {
    QFETCH(double, value);
    QFETCH(QByteArray, pattern);
    QFETCH(QByteArray, expected);

    // The pattern also goes in as a view with its length, so its end is not marked by a
    // terminator.
    QCOMPARE(bytes(numbers::formatNumber(value, view(pattern))), expected);
}

// A whole number times a power of ten, written in the general number format
// and in its exponent form alone, as the scales of the panel write steps and
// cells.
void TestConversions::scaledDigitsInBothForms_data() {
    // Whole and power stand for whole times 10^power, so one value can be given in several ways:
    // 20 tenths are the same as 2.
    QTest::addColumn<qlonglong>("whole");
    QTest::addColumn<int>("power");
    QTest::addColumn<QByteArray>("general");
    QTest::addColumn<QByteArray>("exponentForm");

    QTest::newRow("15 tenths") << 15LL << -1 << QByteArray("1,5") << QByteArray("1,5E+0");
    // The trailing zero of 20 must disappear and the exponent be adjusted, since both forms show
    // significant digits only.
    QTest::newRow("20 tenths, a whole 2") << 20LL << -1 << QByteArray("2") << QByteArray("2E+0");
    QTest::newRow("-3 tenths") << -3LL << -1 << QByteArray("-0,3") << QByteArray("-3E-1");
    QTest::newRow("a hundred tenths") << 100LL << -1 << QByteArray("10") << QByteArray("1E+1");
    QTest::newRow("one hundred-thousandth") << 1LL << -5 << QByteArray("0,00001") << QByteArray("1E-5");
    QTest::newRow("5 millions") << 5LL << 6 << QByteArray("5000000") << QByteArray("5E+6");
    // The exponent counts from the first digit: 15 times 10^6 is 1,5 times 10^7.
    QTest::newRow("-15 millions") << -15LL << 6 << QByteArray("-15000000") << QByteArray("-1,5E+7");
    QTest::newRow("25 times 1E+12") << 25LL << 12 << QByteArray("25000000000000") << QByteArray("2,5E+13");
    // At 2,5E+19 the general format leaves its plain form by itself, so both columns agree.
    QTest::newRow("25 times 1E+18") << 25LL << 18 << QByteArray("2,5E+19") << QByteArray("2,5E+19");
    QTest::newRow("-10 times 1E+307") << -10LL << 307 << QByteArray("-1E+308") << QByteArray("-1E+308");
}

void TestConversions::scaledDigitsInBothForms() {
    QFETCH(qlonglong, whole);
    QFETCH(int, power);
    QFETCH(QByteArray, general);
    QFETCH(QByteArray, exponentForm);

    // The digits are worked out once and handed to both formats. The sign is passed beside them,
    // as the test takes it from the whole number.
    const numbers::DecimalDigits digits = numbers::scaledDigits(whole, power);
    QCOMPARE(bytes(numbers::generalFormat(whole < 0, digits)), general);
    QCOMPARE(bytes(numbers::exponentFormat(whole < 0, digits)), exponentForm);
}

// Only a single 0, or a single 0 with a dot and at least one 0 after it, is a pattern. Each row
// breaks one part of that rule.
void TestConversions::formatNumberRejectsPattern_data() {
    QTest::addColumn<QByteArray>("pattern");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("dot alone") << QByteArray(".");
    QTest::newRow("nothing after dot") << QByteArray("0.");
    QTest::newRow("nothing before dot") << QByteArray(".0");
    QTest::newRow("two whole zeros") << QByteArray("00.0");
    // The pattern is written with a dot, although the result has a comma.
    QTest::newRow("comma") << QByteArray("0,0");
    QTest::newRow("hash") << QByteArray("#.##");
    QTest::newRow("two dots") << QByteArray("0.0.0");
    QTest::newRow("trailing letter") << QByteArray("0.0a");
    QTest::newRow("leading blank") << QByteArray(" 0.0");
    // The length 4 includes the NUL. A check that treated the pattern as a C string would see a
    // valid 0.0.
    QTest::newRow("trailing NUL") << QByteArray("0.0\0", 4);
}

void TestConversions::formatNumberRejectsPattern() {
    QFETCH(QByteArray, pattern);

    // The row passes only if this type of exception is thrown; no exception or one of another type
    // fails it.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, numbers::formatNumber(1.5, view(pattern)));
}

// The digits are those of the true quotient, worked out with exact
// fractions; most of these lie beyond the range of a double.
void TestConversions::quotientToText_data() {
    QTest::addColumn<double>("numerator");
    QTest::addColumn<double>("denominator");
    QTest::addColumn<QByteArray>("expected");

    // About 4.94e-324, the smallest positive double. Dividing DBL_MAX by it gives the largest
    // quotient that two finite doubles can have.
    const double tiny = std::numeric_limits<double>::denorm_min();
    // Takes the numbers as doubles, so whole literals reach the columns with the right type.
    const auto row = [](const char* name, double numerator, double denominator, const char* expected) {
        QTest::newRow(name) << numerator << denominator << QByteArray(expected);
    };

    // Within a double, as doubleToText writes the quotient.
    row("third", 1, 3, "0,333333333333333");
    row("two thirds, negative, rounded up", -2, 3, "-0,666666666666667");
    row("exact", 10, 4, "2,5");
    row("smallest plain", 1e-5, 1, "0,00001");
    row("just below plain form", 9.9999e-6, 1, "9,9999E-6");
    row("1e15", 1e15, 1, "1E+15");
    row("rounds up out of plain form", 999999999999999.9, 1, "1E+15");
    // Sixteen digits with a 5 at the end are an exact tie at the fifteenth. It goes to the even
    // digit 0, unlike in formatNumber, where ties go away from zero.
    row("tie to even, down", 1000000000000005, 1, "1E+15");
    // The fifteenth digit is the odd 1, so the tie goes up to the even 2.
    row("tie to even, up", 1000000000000015, 1, "1,00000000000002E+15");
    // Fourteen whole digits and one decimal make fifteen, and the remaining 5 is a tie: 2 is even
    // and stays, while the 7 in the next row goes up to 8.
    row("tie in the fraction, down", 12345678901234.25, 1, "12345678901234,2");
    row("tie in the fraction, up", 12345678901234.75, 1, "12345678901234,8");
    row("zero", 0, 5, "0");
    row("negative zero", -0.0, 5, "0");

    // Beyond a double.
    row("rounds up to the next power of ten", 1e308, 1e-10, "1E+318");
    // The quotient has an exponent of 631, so dividing as doubles first would give only an
    // infinity.
    row("largest over smallest, negative", -DBL_MAX, tiny, "-3,63857141251216E+631");
    row("negative denominator", DBL_MAX, -tiny, "-3,63857141251216E+631");
    row("both negative", -DBL_MAX, -tiny, "3,63857141251216E+631");
    // The other extreme: as a double this quotient would be 0.
    row("smallest over largest", tiny, DBL_MAX, "2,74833138236959E-632");
    row("1e300 over 1e-300", 1e300, 1e-300, "1E+600");
    row("1e-300 over 1e300", 1e-300, 1e300, "1E-600");
    row("15 digits", 123456789012345, 1e-300, "1,23456789012345E+314");
    // 7e-310 is subnormal and holds fewer bits than a normal double; the digits still have to come
    // out as those of 1/7 with all 15 places.
    row("subnormal denominator", 1, 7e-310, "1,42857142857143E+309");
    row("over the smallest subnormal", 3, tiny, "6,07206759921932E+323");
    // The logarithm puts the first digit of these one place off.
    row("just below a power of ten", 9.99999999999987, 1e-300, "9,99999999999987E+300");
    row("just above a power of ten", 1.7976931348623252e-304, DBL_MAX, "1,00000000000001E-612");
    // Within 3e-25 of a halfway point, closer than a 64-bit long double
    // tells; the kept digit is even above and odd below, so that taking them
    // for ties would round both the other way.
    row("just above halfway", 4.483282531611652e+177, 3.631458883288544e-154, "1,23456789012347E+331");
    row("just below halfway", 1.566545182727842e-167, 1.5861269973335038e+192, "9,87654321098763E-360");
}

void TestConversions::quotientToText() {
    QFETCH(double, numerator);
    QFETCH(double, denominator);
    QFETCH(QByteArray, expected);

    QCOMPARE(bytes(numbers::quotientToText(numerator, denominator)), expected);
}

namespace {

// The exponent form of a long double to 15 significant digits.
std::string exponentForm(long double value) {
    // The longest text is a digit, a point, 14 decimals and an exponent with its sign, well below
    // 64 characters.
    char buffer[64];
    // Fourteen decimals after the first digit make 15 significant ones. The sign is left out here
    // and added at the end.
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14);
    std::string text(buffer, written.ptr);
    const std::size_t e = text.find('e');
    // Finds the end of the mantissa without its trailing zeros. For 1.50000000000000e+20 it is 3,
    // after the 5; if all decimals are zero, the search stops at the point and gives 2.
    const std::size_t digitsEnd = text.find_last_not_of('0', e - 1) + 1;
    int exponent = 0;
    // std::from_chars accepts a minus but no plus, so a plus is skipped together with the e, while
    // a minus is left for it to read.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    text[1] = ',';
    // Cuts off the exponent as well, so it must have been read before. With no decimals left, the
    // separator goes too: "1," becomes "1".
    text.resize(digitsEnd == 2 ? 1 : digitsEnd);
    // Writing the exponent anew drops the leading zeros that to_chars puts in: e-07 becomes E-7.
    return (value < 0 ? "-" : "") + text + (exponent < 0 ? "E-" : "E+") + std::to_string(std::abs(exponent));
}

}  // namespace

// Where a long double has 64 bits, the quotient of two doubles in it is off by
// at most half a unit in its last place; wherever that leaves the fifteen
// digits in no doubt, they must be these.
void TestConversions::quotientToTextAgreesWithLongDouble() {
    // With fewer than 64 bits, for instance where a long double is just a double, neither the
    // range nor the precision would do for a reference.
    if constexpr (std::numeric_limits<long double>::digits < 64) {
        QSKIP("a long double is too narrow here to check the digits against");
    } else {
        std::mt19937_64 random(20250101);
        int compared = 0;
        int beyondDouble = 0;
        for (int drawn = 0; drawn < 20000; ++drawn) {
            const double numerator = std::bit_cast<double>(static_cast<quint64>(random()));
            const double denominator = std::bit_cast<double>(static_cast<quint64>(random()));
            // An infinite, NaN or zero operand is passed over without being counted, because the
            // reference has no exponent form for what comes out of it.
            if (!std::isfinite(numerator) || !std::isfinite(denominator) || numerator == 0 ||
                denominator == 0)
                continue;
            // The plain form and its edges are doubleToText's, tested above.
            const long double quotient = static_cast<long double>(numerator) / denominator;
            // The helper writes the exponent form only. The gap is wider than the plain range of
            // 1E-5 to 1E+15 by a factor of ten at each end, so rounding at the edges plays no
            // part.
            if (std::fabs(quotient) >= 1e-6L && std::fabs(quotient) < 1e16L) continue;
            const std::string expected = exponentForm(quotient);
            // The neighbours on both sides enclose the true quotient. If both give the same
            // fifteen digits, so does everything between them; if not, the pair is too close to a
            // rounding boundary to judge. The target 2 * quotient leads away from zero for either
            // sign.
            if (exponentForm(std::nextafter(quotient, 0.0L)) != expected ||
                exponentForm(std::nextafter(quotient, 2 * quotient)) != expected)
                continue;
            ++compared;
            // Counts the quotients too large or too small for a double, which a plain division
            // could not have produced.
            if (std::fabs(quotient) > DBL_MAX || std::fabs(quotient) < DBL_TRUE_MIN) ++beyondDouble;
            QCOMPARE(bytes(numbers::quotientToText(numerator, denominator)), bytes(expected));
        }
        // Uniform bit patterns give quotients over the whole range.
        QVERIFY(compared > 15000);
        // Guards against a loop that passes because it skipped nearly all pairs, or met none of
        // the quotients this test is mainly about.
        QVERIFY(beyondDouble > 1000);
    }
}

// Infinities, NaNs and a zero denominator are the caller's mistake; they must give a text and no
// crash, and a bad pattern is still reported.
void TestConversions::nonFiniteValuesGiveHarmlessText() {
    // Both signs of infinity are covered, since a sign left in front of the text would be a
    // mistake too.
    const double values[] = {std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    for (const double value : values) {
        QCOMPARE(bytes(numbers::doubleToText(value)), QByteArray("0"));
        // The zero is still written to the pattern, with one decimal here and none in the next
        // line.
        QCOMPARE(bytes(numbers::formatNumber(value, "0.0")), QByteArray("0,0"));
        QCOMPARE(bytes(numbers::formatNumber(value, "0")), QByteArray("0"));
        // The pattern has to be checked before the value is found to be no number, or this error
        // would go unnoticed.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, numbers::formatNumber(value, "0,0"));
        // Either operand may be the one that is not finite, so both places are tried.
        QCOMPARE(bytes(numbers::quotientToText(value, 2)), QByteArray("0"));
        QCOMPARE(bytes(numbers::quotientToText(2, value)), QByteArray("0"));
    }
    // The numerator is finite here, so only the check for a zero denominator keeps an infinity out
    // of the digits.
    QCOMPARE(bytes(numbers::quotientToText(2, 0)), QByteArray("0"));
}

// Runs without an application object, as nothing here needs an event loop. The include after it
// brings in the moc output, which a class with Q_OBJECT needs when it is declared in a source
// file.
QTEST_APPLESS_MAIN(TestConversions)
#include "tst_conversions.moc"
