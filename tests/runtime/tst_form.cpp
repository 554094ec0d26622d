// Building a form from its layout table: a table with a slip in it is refused
// when the form is built, with the name of the row that holds the slip.
#include <QtTest>

#include <stdexcept>
#include <vector>

#include "runtime/form.h"

namespace {

using runtime::ControlLayout;
using runtime::Kind;

// Holds a whole table as one test datum. Its metatype is declared below, which QTest::addColumn
// needs.
struct Rows {
    std::vector<ControlLayout> rows;
};

// Rows that stand in this box name it in .parent, so the name here and there must stay the same.
constexpr ControlLayout kPanel{.name = "Picture1", .kind = Kind::PictureBox, .width = 3000, .height = 2000};

// The panel first, so that a line has a box to stand in.
Rows withPanel(std::initializer_list<ControlLayout> rows) {
    // The outer braces fill Rows and the inner ones its vector, which starts with the panel alone.
    Rows table{{kPanel}};
    table.rows.insert(table.rows.end(), rows);
    return table;
}

}  // namespace

// Must stand outside the unnamed namespace, at global scope, and before the first addColumn<Rows>.
Q_DECLARE_METATYPE(Rows)

class TestForm : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this with the test by the _data suffix, so the two names must change together.
    void aTableWithASlipIsRefused_data();
    void aTableWithASlipIsRefused();
};

// Each refused table has a single slip, so the message can come from one check only. The first
// table sets fields that each kind accepts and must build; the rows after it move such a field to
// a kind that lacks it, then break the rules between rows: names, parents and order.
void TestForm::aTableWithASlipIsRefused_data() {
    QTest::addColumn<Rows>("table");
    QTest::addColumn<QString>("error");  // empty when the form is built

    constexpr runtime::Rgb kBlue{0, 0, 255};
    // One row a control reads as a table, so the formatter leaves it alone.
    // clang-format off
    QTest::newRow("every kind with all that applies to it") << Rows{{
        {.name = "Picture1", .kind = Kind::PictureBox, .width = 3000, .height = 2000,
         .background = kBlue, .accessibleName = "панель", .visible = false, .tabIndex = 0},
        {.name = "Command1", .kind = Kind::CommandButton, .left = 10, .width = 900, .height = 300,
         .caption = "Жми", .background = kBlue, .font = {12, true}, .isDefault = true, .tabIndex = 1},
        {.name = "Text1", .kind = Kind::TextBox, .top = 400, .width = 900, .height = 300,
         .caption = "1", .font = {12}, .accessibleName = "введите k", .notesLabel = "Label1", .tabIndex = 2},
        {.name = "Line1", .kind = Kind::Line, .parent = "Picture1", .x1 = 1, .y1 = 2, .x2 = 300, .y2 = 400,
         .foreground = kBlue, .lineWidth = 2, .visible = false},
        {.name = "Label1", .kind = Kind::Label, .parent = "Picture1", .width = 600, .height = 255,
         .caption = "10", .background = kBlue, .foreground = kBlue, .font = {9.75, true},
         .alignment = runtime::Align::Right, .border = true, .tabIndex = 3},
    }} << QString();
    // clang-format on

    QTest::newRow("a row without its kind")
        << withPanel({{.name = "Label9", .caption = "X"}}) << "control Label9 does not say what kind it is";
    // The line ends and the parent don't settle the kind; it has to be stated.
    QTest::newRow("a line without its kind")
        << withPanel({{.name = "Line9", .parent = "Picture1", .x2 = 100, .y2 = 100}})
        << "control Line9 does not say what kind it is";

    // isDefault belongs to a command button, as in the first table. The message gives the control,
    // its kind and the field, in that order.
    QTest::newRow("isDefault on a label")
        << withPanel({{.name = "Label2", .kind = Kind::Label, .caption = "X", .isDefault = true}})
        << "control Label2 is a label, which has no isDefault";
    QTest::newRow("a caption on a line")
        << withPanel({{.name = "Line3", .kind = Kind::Line, .parent = "Picture1", .caption = "X"}})
        << "control Line3 is a line, which has no caption";
    // One of the four ends is enough for a refusal, and the message names them all.
    QTest::newRow("line ends on a label")
        << withPanel({{.name = "Label1(0)", .kind = Kind::Label, .x2 = 7440}})
        << "control Label1(0) is a label, which has no x1, y1, x2 or y2";
    // The reverse of the row above: a line is placed by its ends, so a left of 240 alone is
    // refused.
    QTest::newRow("a position on a line")
        << withPanel({{.name = "Line1", .kind = Kind::Line, .parent = "Picture1", .left = 240}})
        << "control Line1 is a line, which has no left, top, width or height";
    // Built without withPanel, which would add a second Picture1 and so a slip of another sort.
    QTest::newRow("a caption on a picture box")
        << Rows{{{.name = "Picture1", .kind = Kind::PictureBox, .caption = "X"}}}
        << "control Picture1 is a picture box, which has no caption";
    QTest::newRow("a font on a picture box")
        << Rows{{{.name = "Picture1", .kind = Kind::PictureBox, .font = {12}}}}
        << "control Picture1 is a picture box, which has no font";
    // The first table gives a background to a picture box, a button and a label; a text box takes
    // none.
    QTest::newRow("a background on a text box")
        << Rows{{{.name = "Text1", .kind = Kind::TextBox, .background = kBlue}}}
        << "control Text1 is a text box, which has no background";
    QTest::newRow("a foreground on a command button")
        << Rows{{{.name = "Command1", .kind = Kind::CommandButton, .foreground = kBlue}}}
        << "control Command1 is a command button, which has no foreground";
    // Center is used because a field is refused here for being set to something; Right on the
    // label in the first table is accepted.
    QTest::newRow("an alignment on a text box")
        << Rows{{{.name = "Text2", .kind = Kind::TextBox, .alignment = runtime::Align::Center}}}
        << "control Text2 is a text box, which has no alignment";
    QTest::newRow("a border on a command button")
        << Rows{{{.name = "Command2", .kind = Kind::CommandButton, .border = true}}}
        << "control Command2 is a command button, which has no border";
    QTest::newRow("a line width on a label")
        << Rows{{{.name = "Label3", .kind = Kind::Label, .lineWidth = 2}}}
        << "control Label3 is a label, which has no lineWidth";
    QTest::newRow("isDefault on a text box")
        << Rows{{{.name = "Text1", .kind = Kind::TextBox, .isDefault = true}}}
        << "control Text1 is a text box, which has no isDefault";
    QTest::newRow("an accessible name on a label")
        << Rows{{{.name = "Label4", .kind = Kind::Label, .accessibleName = "введите b"}}}
        << "control Label4 is a label, which has no accessibleName";
    // The Notes label exists and is a label, so only the kind of the control that refers to it is
    // at fault.
    QTest::newRow("a notes label on a command button")
        << Rows{{{.name = "Command1", .kind = Kind::CommandButton, .notesLabel = "Notes"},
                 {.name = "Notes", .kind = Kind::Label}}}
        << "control Command1 is a command button, which has no notesLabel";
    // The message gives the name that was looked for, not Text1, the row that refers to it.
    QTest::newRow("a notes label that is no control")
        << Rows{{{.name = "Text1", .kind = Kind::TextBox, .notesLabel = "Notes"}}}
        << "no control named Notes";
    // The name is found but leads to a text box. Here too the message names the control referred
    // to.
    QTest::newRow("a notes label that is a text box")
        << Rows{{{.name = "Text1", .kind = Kind::TextBox, .notesLabel = "Text2"},
                 {.name = "Text2", .kind = Kind::TextBox}}}
        << "control Text2 is of another kind";
    // The line stands in its box as it should, leaving the tab index as its one slip.
    QTest::newRow("a tab index on a line")
        << withPanel({{.name = "Line7", .kind = Kind::Line, .parent = "Picture1", .tabIndex = 3}})
        << "control Line7 is a line, which has no tabIndex";

    // Each row would do by itself; names must differ because parent and notesLabel refer to
    // controls by name.
    QTest::newRow("two rows of one name")
        << Rows{{{.name = "Label2", .kind = Kind::Label}, {.name = "Label2", .kind = Kind::Label}}}
        << "two controls named Label2";
    // With no .parent the line would stand in the window itself.
    QTest::newRow("a line outside a picture box") << Rows{{{.name = "Line1", .kind = Kind::Line, .x2 = 100}}}
                                                  << "line Line1 is not inside a picture box";
    // The lines of a box are painted beneath its labels.
    QTest::newRow("a line after a label of its box")
        << withPanel({{.name = "Label1(2)", .kind = Kind::Label, .parent = "Picture1"},
                      {.name = "Line1", .kind = Kind::Line, .parent = "Picture1", .x2 = 100}})
        << "line Line1 stands after a label of its box";
    // Label2 has no parent, so it is not in the line's box. The order counts only within one box,
    // and this table builds, hence the empty error.
    QTest::newRow("a line after a label of the window")
        << withPanel({{.name = "Label2", .kind = Kind::Label, .caption = "X"},
                      {.name = "Line1", .kind = Kind::Line, .parent = "Picture1", .x2 = 100}})
        << QString();
}

// One path serves both outcomes: refusal stays empty when the form is built and takes the
// exception's text when it is not, so a form wrongly built fails the comparison just as a wrong
// message does.
void TestForm::aTableWithASlipIsRefused() {
    QFETCH(Rows, table);
    QFETCH(QString, error);

    const runtime::FormLayout layout{.name = "Form9", .caption = "Форма", .controls = table.rows};
    QString refusal;
    try {
        // The constructor itself does the checking, so making the form is the whole test; it is
        // destroyed at the end of the block.
        const runtime::Form form(layout);
    } catch (const std::logic_error& e) {
        // The messages carry control names as UTF-8. An exception that is not a std::logic_error
        // is not caught here and doesn't count as a refusal.
        refusal = QString::fromUtf8(e.what());
    }
    // The whole message is compared, so a change to its wording in the runtime needs the same
    // change in the rows above.
    QCOMPARE(refusal, error);
}

// Makes the application object before the tests run; Qt can't create widgets without one.
QTEST_MAIN(TestForm)
#include "tst_form.moc"
