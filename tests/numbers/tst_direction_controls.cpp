// The controls of the writing direction that turn the box's text round: the
// number read is the one before the first of them, and the note shows each
// of them where it stands, so that the number drawn is the one the pupil is
// told of.
#include "numbers/conversions.h"
#include "numbers/reading_note.h"

#include <QtTest>

#include <string>
#include <string_view>

namespace {

// The view owns nothing: it is good only while the byte array it was made from lives unchanged.
// The length is passed along, so no terminating zero is searched for.
std::string_view view(const QByteArray& bytes) {
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// One control: its name goes into the row titles, `mark` into the text to be read, and `shown` is
// what the note is expected to print in its place.
struct Control {
    const char* name;
    QByteArray mark;
    QByteArray shown;
    QByteArray closing;  // the end that a pupil's paste may bring, none for an end itself
};

// These must stay above `kControls`, which copies them while it is being initialised; within one
// source file that happens in the order of definition.
const QByteArray kEndOfEmbedding = "\u202C", kEndOfIsolate = "\u2069";

const Control kControls[] = {
    {"LRE", "\u202A", "⟨U+202A⟩", kEndOfEmbedding},
    {"RLE", "\u202B", "⟨U+202B⟩", kEndOfEmbedding},
    {"PDF", "\u202C", "⟨U+202C⟩", {}},
    {"LRO", "\u202D", "⟨U+202D⟩", kEndOfEmbedding},
    {"RLO", "\u202E", "⟨U+202E⟩", kEndOfEmbedding},
    {"LRI", "\u2066", "⟨U+2066⟩", kEndOfIsolate},
    {"RLI", "\u2067", "⟨U+2067⟩", kEndOfIsolate},
    {"FSI", "\u2068", "⟨U+2068⟩", kEndOfIsolate},
    {"PDI", "\u2069", "⟨U+2069⟩", {}},
};

// Gives the visible form of an end as the note prints it, or an empty text for anything that is
// neither of the two ends.
QByteArray shownAs(const QByteArray& closing) {
    return closing == kEndOfEmbedding ? "⟨U+202C⟩" : closing == kEndOfIsolate ? "⟨U+2069⟩" : "";
}

QByteArray noNumber(const QByteArray& quote) {
    return "Здесь нет числа, взято 0; «" + quote + "» — не число.";
}

// `value` is the number as it was written, not as a double, so that "1,5" keeps its comma in the
// expected note.
QByteArray readAs(const QByteArray& value, const QByteArray& rest) {
    return "Прочитано как " + value + "; «" + rest + "» — не часть числа.";
}

}  // namespace

class TestDirectionControls : public QObject {
    Q_OBJECT

private slots:
    void theNumberEndsBeforeTheControl_data();
    void theNumberEndsBeforeTheControl();
};

// The columns are filled in the order they are added here, and the test fetches them by these
// names, so a change to either must be made in both functions.
void TestDirectionControls::theNumberEndsBeforeTheControl_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("note");

    // The three that drew another number than the box showed: «1/3», «5,1»
    // and «23/».
    QTest::newRow("RLO before a fraction") << QByteArray("\u202E3/1") << 0.0 << noNumber("⟨U+202E⟩3/1");
    QTest::newRow("RLO around a decimal")
        << QByteArray("\u202E1,5\u202C") << 0.0 << noNumber("⟨U+202E⟩1,5⟨U+202C⟩");
    // The bar stands after the control, so the value is 2 and not 2/3.
    QTest::newRow("RLO before the bar") << QByteArray("2\u202E/3") << 2.0 << readAs("2", "⟨U+202E⟩/3");

    for (const Control& control : kControls) {
        const QByteArray& mark = control.mark;
        const QByteArray& shown = control.shown;
        QTest::addRow("%s before", control.name) << mark + "3/1" << 0.0 << noNumber(shown + "3/1");
        // The blanks before the control, a no-break space among them, are not quoted: the quote
        // begins with the control.
        QTest::addRow("%s after blanks", control.name)
            << " \u00A0" + mark + "5" << 0.0 << noNumber(shown + "5");
        // Passing over the control would read 15 here; the number has to end at 1.
        QTest::addRow("%s inside the digits", control.name)
            << "1" + mark + "5" << 1.0 << readAs("1", shown + "5");
        QTest::addRow("%s before the bar", control.name)
            << "2" + mark + "/3" << 2.0 << readAs("2", shown + "/3");
        // A bar with no digit directly after it is not part of the number: the value is 1, not
        // 0.25, and the quote starts at the bar.
        QTest::addRow("%s after the bar", control.name)
            << "1/" + mark + "4" << 1.0 << readAs("1", "/" + shown + "4");
        QTest::addRow("%s after", control.name) << "1,5" + mark << 1.5 << readAs("1,5", shown);
        QTest::addRow("%s after a blank", control.name) << "-7 " + mark << -7.0 << readAs("-7", shown);
        // Here the "x" already ends the number; the row checks that a control further on in the
        // rest is shown as well.
        QTest::addRow("%s in the rest", control.name)
            << "5x" + mark + "y" << 5.0 << readAs("5", "x" + shown + "y");
        // PDF and PDI have no end of their own, so the rows with a closed pair are left out for
        // them.
        if (control.closing.isEmpty()) continue;
        const QByteArray end = shownAs(control.closing);
        QTest::addRow("%s before, closed", control.name)
            << mark + "1,5" + control.closing << 0.0 << noNumber(shown + "1,5" + end);
        QTest::addRow("%s inside, closed", control.name)
            << "2" + mark + "/3" + control.closing << 2.0 << readAs("2", shown + "/3" + end);
        QTest::addRow("%s after, closed", control.name)
            << "1,5" + mark + control.closing << 1.5 << readAs("1,5", shown + end);
    }

    // The marks that move nothing are still passed over.
    for (const auto& [name, mark] : {std::pair<const char*, QByteArray>{"LRM", "\u200E"},
                                     {"RLM", "\u200F"},
                                     {"ALM", "\u061C"},
                                     {"word joiner", "\u2060"}}) {
        // An empty note is expected, since the whole text counts as read: 3/1 gives 3.
        QTest::addRow("%s around", name) << mark + "3/1" + mark << 3.0 << QByteArray();
        QTest::addRow("%s around the bar", name) << "3" + mark + "/" + mark + "1" << 3.0 << QByteArray();
    }
    // The RLM is passed over and left out of the quote, which begins at the RLO.
    QTest::newRow("an RLM before an RLO") << QByteArray("\u200F\u202E5") << 0.0 << noNumber("⟨U+202E⟩5");
    // The rest has 31 characters: 29 times "x", the control and "y". The control is the thirtieth
    // and is still written out in full; only the "y" gives way to the ellipsis.
    QTest::newRow("a long rest shows the control")
        << "5" + QByteArray(29, 'x') + "\u2067y" << 5.0 << readAs("5", QByteArray(29, 'x') + "⟨U+2067⟩…");
    // Without a control the note is the bare sentence with no quote, so `noNumber` cannot build
    // it.
    QTest::newRow("no control, no quote")
        << QByteArray("abc") << 0.0 << QByteArray("Здесь нет числа, взято 0.");
}

void TestDirectionControls::theNumberEndsBeforeTheControl() {
    QFETCH(QByteArray, text);
    QFETCH(double, value);
    QFETCH(QByteArray, note);

    const numbers::TextNumber read = numbers::textToNumber(view(text));
    QVERIFY(!read.overflow && !read.divisionByZero && !read.underflow);
    // QCOMPARE allows doubles a tiny relative difference, but where 0 is expected only zero
    // passes.
    QCOMPARE(read.value, value);
    const std::string told = numbers::readingNote(view(text), read);
    QCOMPARE(QByteArray::fromStdString(told), note);
}

QTEST_APPLESS_MAIN(TestDirectionControls)
#include "tst_direction_controls.moc"
