// The window on a light and on a dark desktop: every text reads on what is
// behind it, every control shows where the focus is, the keys do what people
// expect, and a screen reader meets a clean tree.
#include <QAccessible>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <map>
#include <tuple>

#include "tests/form_fixture.h"

namespace {

// Measured as the accessibility guidelines do, apart from the program's own
// colour code.
double contrast(QColor a, QColor b) {
    auto luminance = [](QColor c) {
        auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A dark desktop's palette, the colours of KDE's Breeze Dark.
QPalette darkPalette() {
    QPalette palette;
    const QColor window(49, 54, 59), view(35, 38, 41), text(239, 240, 241);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, view);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Highlight, QColor(61, 174, 233));
    palette.setColor(QPalette::HighlightedText, QColor(252, 252, 252));
    palette.setColor(QPalette::Light, QColor(64, 70, 76));
    palette.setColor(QPalette::Midlight, QColor(56, 62, 68));
    palette.setColor(QPalette::Mid, QColor(40, 44, 48));
    palette.setColor(QPalette::Dark, QColor(30, 33, 36));
    palette.setColor(QPalette::Shadow, QColor(0, 0, 0));
    return palette;
}

// The text in a box of an image and what is behind it: the background is the
// commonest colour, the text the colour that stands out most from it among
// those seen more than once (the solid inside of the glyphs, where a stroke is
// wide enough to have one), and how many pixels stand apart from it at all.
struct Ink {
    QColor text, background;
    int textPixels = 0;
};

Ink inkIn(const QImage& image, QRect box) {
    box = box.intersected(image.rect());
    std::map<QRgb, int> counts;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) ++counts[image.pixel(x, y) | 0xff000000u];
    Ink ink;
    int most = 0;
    for (const auto& [rgb, count] : counts)
        if (count > most) most = count, ink.background = QColor(rgb);
    ink.text = ink.background;
    for (const auto& [rgb, count] : counts) {
        const double standing = contrast(QColor(rgb), ink.background);
        if (standing >= 1.5) ink.textPixels += count;
        if (count > 1 && standing > contrast(ink.text, ink.background)) ink.text = QColor(rgb);
    }
    return ink;
}

// What focusing a control changes on the screen: how many pixels change, and
// how many of them change by at least 3:1.
struct FocusChange {
    int changed = 0, strong = 0;
};

FocusChange compare(const QImage& unfocused, const QImage& focused) {
    FocusChange change;
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x) {
            const QColor before = unfocused.pixelColor(x, y), after = focused.pixelColor(x, y);
            if (before == after) continue;
            ++change.changed;
            if (contrast(before, after) >= 3.0) ++change.strong;
        }
    return change;
}

}  // namespace

class TestDesktop : public QObject {
    Q_OBJECT

private slots:
    void init() { shown = std::make_unique<ShownForm1>(); }
    void cleanup() {
        shown.reset();
        QApplication::setPalette(QPalette());
    }

    void everyTextReadsOnWhatIsBehindIt_data();
    void everyTextReadsOnWhatIsBehindIt();
    void theLayoutsColoursStayOnADarkDesktop();
    void everyEntryBoxHasABorderThatShowsOnTheWindow_data();
    void everyEntryBoxHasABorderThatShowsOnTheWindow();
    void everyFocusableControlShowsTheFocus_data();
    void everyFocusableControlShowsTheFocus();
    void theTablesFocusedCellHasAFrameThatShows_data();
    void theTablesFocusedCellHasAFrameThatShows();
    void keysClickTheFocusedButton_data();
    void keysClickTheFocusedButton();
    void aHeldEnterClicksOnce();
    void enterInABoxPlotsOnceThePlotButtonIsShown_data();
    void enterInABoxPlotsOnceThePlotButtonIsShown();
    void escapeClosesTheMessageBox();
    void theWindowIsAFrameOfItsShownControlsInTabOrder_data();
    void theWindowIsAFrameOfItsShownControlsInTabOrder();
    void noNodeOfTheTreeIsAnUnnamedFiller();
    void thePanelIsOneGraphicToldByItsDescription();

private:
    void usePalette(bool dark) {
        // The window is rebuilt under the palette, as it starts on such a desktop.
        shown.reset();
        QApplication::setPalette(dark ? darkPalette() : QPalette());
        shown = std::make_unique<ShownForm1>();
    }
    void showEverything() {
        shown->click("Command1");
        shown->type("Text1", "1");
        shown->type("Text2", "5");
        shown->click("Command2");
    }
    static void dropFocus() {
        if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    }

    std::unique_ptr<ShownForm1> shown;
};

void TestDesktop::everyTextReadsOnWhatIsBehindIt_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("state");  // "start" or "graph"
    QTest::addColumn<int>("inset");      // pixels of frame, bevel or border left out
    for (bool dark : {false, true}) {
        const char* palette = dark ? "dark" : "light";
        auto row = [&](const char* name, const char* state, int inset) {
            QTest::addRow("%s %s", palette, name) << dark << QString(name) << QString(state) << inset;
        };
        row("Label2", "start", 0);
        row("Command1", "start", 4);
        row("Label3", "graph", 2);
        row("Label4", "graph", 2);
        row("Text1", "graph", 3);
        row("Text2", "graph", 3);
        row("Command2", "graph", 4);
        row("Label1(0)", "graph", 0);
        row("Label1(1)", "graph", 0);
        row("Label1(2)", "graph", 0);
        row("Label1(6)", "graph", 0);
    }
}

void TestDesktop::everyTextReadsOnWhatIsBehindIt() {
    QFETCH(bool, dark);
    QFETCH(QString, name);
    QFETCH(QString, state);
    QFETCH(int, inset);
    usePalette(dark);
    if (state == "graph") showEverything();
    dropFocus();  // no focus mark in the way
    QWidget* widget = shown->widget(name.toUtf8().constData());
    const QImage image = widget->grab().toImage();
    const Ink ink = inkIn(image, image.rect().adjusted(inset, inset, -inset, -inset));
    QVERIFY2(ink.textPixels >= 5, "no text found");
    QVERIFY2(contrast(ink.text, ink.background) >= 4.5,
             qPrintable(QString("%1 on %2: %3:1")
                            .arg(ink.text.name(), ink.background.name())
                            .arg(contrast(ink.text, ink.background), 0, 'f', 2)));
}

// The captions on the white panel and the faces of the buttons are the
// layout's: no palette changes them. The green captions stand 2.5:1 on white
// by the layout's own colours, under every palette alike.
void TestDesktop::theLayoutsColoursStayOnADarkDesktop() {
    usePalette(true);
    showEverything();
    dropFocus();
    const QColor white(255, 255, 255), green(0, 192, 0);
    for (const char* name : {"Label1(3)", "Label1(4)", "Label1(5)"}) {
        const QImage image = shown->widget(name)->grab().toImage();
        const Ink ink = inkIn(image, image.rect());
        QCOMPARE(ink.background, white);
        QCOMPARE(ink.text, green);
    }
    QCOMPARE(shown->widget("Picture1_inside")->grab().toImage().pixelColor(20, 300), white);
    QCOMPARE(shown->widget("Command2")->grab().toImage().pixelColor(6, 12), green);
    QCOMPARE(shown->widget("Command1")->grab().toImage().pixelColor(20, 10), QColor(192, 255, 255));
}

void TestDesktop::everyEntryBoxHasABorderThatShowsOnTheWindow_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("marked");  // with a note, whose mark lies inside the border
    for (bool dark : {false, true})
        for (const char* name : {"Text1", "Text2"})
            for (bool marked : {false, true})
                QTest::addRow("%s %s%s", dark ? "dark" : "light", name, marked ? " marked" : "")
                    << dark << QString(name) << marked;
}

// As the accessibility guidelines ask of a control's boundary: every pixel of
// the box's outermost ring, but for the rounding of its corners, stands at
// least 3:1 against the window just outside it.
void TestDesktop::everyEntryBoxHasABorderThatShowsOnTheWindow() {
    QFETCH(bool, dark);
    QFETCH(QString, name);
    QFETCH(bool, marked);
    usePalette(dark);
    showEverything();
    if (marked) {
        shown->type(name.toUtf8().constData(), "x");
        shown->click("Command2");
        QVERIFY(!shown->widget(name.toUtf8().constData())->toolTip().isEmpty());
    }
    dropFocus();
    const QRect box = shown->widget(name.toUtf8().constData())->geometry();
    const QImage window = shown->widget("Form1_client")->grab().toImage();
    double weakest = 21;
    QString where;
    auto compareEdge = [&](QPoint from, QPoint step, int count, QPoint outward) {
        for (int i = 2; i < count - 2; ++i) {
            const QPoint edge = from + i * step;
            const double standing = contrast(window.pixelColor(edge), window.pixelColor(edge + outward));
            if (standing < weakest)
                weakest = standing,
                where = QString("%1 on %2 at %3,%4")
                            .arg(window.pixelColor(edge).name(), window.pixelColor(edge + outward).name())
                            .arg(edge.x())
                            .arg(edge.y());
        }
    };
    compareEdge(box.topLeft(), {1, 0}, box.width(), {0, -1});
    compareEdge(box.bottomLeft(), {1, 0}, box.width(), {0, 1});
    compareEdge(box.topLeft(), {0, 1}, box.height(), {-1, 0});
    compareEdge(box.topRight(), {0, 1}, box.height(), {1, 0});
    QVERIFY2(weakest >= 3.0, qPrintable(QString("%1: %2:1").arg(where).arg(weakest, 0, 'f', 2)));
}

void TestDesktop::everyFocusableControlShowsTheFocus_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("name");
    for (bool dark : {false, true})
        for (const char* name : {"Command1", "Text1", "Command2", "Text2", "Picture1"})
            QTest::addRow("%s %s", dark ? "dark" : "light", name) << dark << QString(name);
}

// As the accessibility guidelines ask: focusing a control changes at least as
// many pixels as a ring two pixels wide around it, by at least 3:1 each. The
// ring may lie inside a bevel or frame of two pixels.
void TestDesktop::everyFocusableControlShowsTheFocus() {
    QFETCH(bool, dark);
    QFETCH(QString, name);
    usePalette(dark);
    shown->click("Command1");
    shown->type("Text2", "5");
    if (name == "Picture1") shown->click("Command2");
    QWidget* widget = shown->widget(name.toUtf8().constData());

    dropFocus();
    const QImage unfocused = widget->grab().toImage();
    widget->setFocus(Qt::TabFocusReason);
    QVERIFY(widget->hasFocus());
    const QImage focused = widget->grab().toImage();

    const FocusChange change = compare(unfocused, focused);
    // A caption at the panel's edge may lie under a few pixels of the ring.
    const int inner = 4 * (widget->width() - 4) + 4 * (widget->height() - 4) - 16;
    QVERIFY2(change.strong >= inner * 98 / 100,
             qPrintable(QString("%1 of %2 changed pixels by 3:1, a ring is %3")
                            .arg(change.strong)
                            .arg(change.changed)
                            .arg(inner)));
}

void TestDesktop::theTablesFocusedCellHasAFrameThatShows_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("contrastColours");
    QTest::addColumn<bool>("moved");  // by an arrow key, which selects the cell too
    for (const auto& [palette, dark, contrastColours] :
         {std::tuple{"light", false, false}, std::tuple{"dark", true, false},
          std::tuple{"contrast", false, true}})
        for (bool moved : {false, true})
            QTest::addRow("%s, %s", palette, moved ? "a cell moved to" : "the first cell")
                << dark << contrastColours << moved;
}

// Every pixel of the focused cell's outermost ring, two pixels wide, stands at
// least 3:1 against the cell's background, and is that background again once
// the focus has gone.
void TestDesktop::theTablesFocusedCellHasAFrameThatShows() {
    QFETCH(bool, dark);
    QFETCH(bool, contrastColours);
    QFETCH(bool, moved);
    usePalette(dark);
    showEverything();
    QTest::keyClick(shown->widget("Text1"), Qt::Key_T, Qt::ControlModifier);
    if (contrastColours) shown->pictureItem("contrastColours")->trigger();
    auto* table = shown->widget<QTableWidget>("ValuesTable_cells");
    table->setFocus(Qt::TabFocusReason);
    QVERIFY(table->hasFocus());
    if (moved) QTest::keyClick(table, Qt::Key_Right);
    QCOMPARE(table->selectionModel()->isSelected(table->currentIndex()), moved);
    const QRect cell = table->visualRect(table->currentIndex());
    // The weakest contrast of the ring against the cell's inside, and that inside.
    auto ring = [&cell](const QImage& image) {
        const QColor background = inkIn(image, cell.adjusted(3, 3, -3, -3)).background;
        double least = 21;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (!cell.adjusted(2, 2, -2, -2).contains(x, y))
                    least = std::min(least, contrast(image.pixelColor(x, y), background));
        return std::pair{least, background};
    };
    const auto [focused, background] = ring(table->viewport()->grab().toImage());
    QVERIFY2(focused >= 3.0,
             qPrintable(QString("%1:1 on %2").arg(focused, 0, 'f', 2).arg(background.name())));
    dropFocus();
    QCOMPARE(ring(table->viewport()->grab().toImage()).first, 1.0);
}

void TestDesktop::keysClickTheFocusedButton_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
}

// At start the focus is on «y=kx+b»; the key shows the prompts. Then on
// «ЖМИ!» the same key plots.
void TestDesktop::keysClickTheFocusedButton() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    auto press = [&] {
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused);
        QTest::keyClick(focused, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    };
    QCOMPARE(QApplication::focusWidget(), shown->widget("Command1"));
    press();
    QVERIFY(shown->widget("Label3")->isVisible());
    QVERIFY(shown->widget("Label4")->isVisible());
    QVERIFY(shown->widget("Text1")->isVisible());
    QVERIFY(!shown->widget("Label2")->isVisible());

    shown->type("Text1", "1");
    shown->type("Text2", "5");
    shown->widget("Command2")->setFocus(Qt::TabFocusReason);
    press();
    QVERIFY(shown->widget("Picture1")->isVisible());
    QCOMPARE(shown->controls.Label1(6).caption(), std::string("-5,0"));
}

// One press of a key is one click; a key held down does not repeat it.
void TestDesktop::aHeldEnterClicksOnce() {
    int clicks = 0;
    shown->controls.Command1.onClick([&clicks] { ++clicks; });
    QWidget* button = shown->widget("Command1");
    QTest::keyClick(button, Qt::Key_Return);
    QCOMPARE(clicks, 1);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(button, &repeat);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(button, &release);
    QCOMPARE(clicks, 1);
}

void TestDesktop::enterInABoxPlotsOnceThePlotButtonIsShown_data() {
    QTest::addColumn<QString>("box");
    QTest::newRow("the box for k") << "Text1";
    QTest::newRow("the box for b") << "Text2";
}

void TestDesktop::enterInABoxPlotsOnceThePlotButtonIsShown() {
    QFETCH(QString, box);
    shown->click("Command1");
    shown->type("Text1", "1");
    QTest::keyClick(shown->widget("Text1"), Qt::Key_Return);
    QVERIFY2(!shown->widget("Picture1")->isVisible(), "plotted before «ЖМИ!» was offered");

    shown->type("Text2", "5");
    QTest::keyClick(shown->widget(box.toUtf8().constData()), Qt::Key_Return);
    QVERIFY(shown->widget("Picture1")->isVisible());
    QCOMPARE(shown->controls.Label1(6).caption(), std::string("-5,0"));
}

void TestDesktop::escapeClosesTheMessageBox() {
    shown->click("Command1");
    shown->type("Text1", "1e400");
    shown->type("Text2", "5");
    bool shownBox = false, closedByEscape = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        shownBox = true;
        QTest::keyClick(box, Qt::Key_Escape);
        closedByEscape = !box->isVisible();
        if (!closedByEscape) box->done(0);
    });
    shown->click("Command2");
    QVERIFY(shownBox);
    QVERIFY(closedByEscape);
    QVERIFY(!shown->widget("Picture1")->isVisible());
}

// The frame's children are the controls shown on the window in their tab
// indices' order, each under the frame itself at its own index; the ones that
// take focus come in the order Tab visits them.
void TestDesktop::theWindowIsAFrameOfItsShownControlsInTabOrder_data() {
    QTest::addColumn<QString>("state");  // "start", "entry" or "graph"
    QTest::addColumn<QStringList>("children");
    QTest::newRow("at the start") << "start" << QStringList{"Command1", "Label2"};
    QTest::newRow("the boxes shown") << "entry"
                                     << QStringList{"Command1", "Label3", "Text1", "Label4", "Text2"};
    QTest::newRow("the graph shown") << "graph" << QStringList{"Picture1", "Label3", "Text1",
                                                               "Command2", "Label4", "Text2"};
}

void TestDesktop::theWindowIsAFrameOfItsShownControlsInTabOrder() {
    QFETCH(QString, state);
    QFETCH(QStringList, children);
    if (state == "entry") shown->click("Command1");
    if (state == "graph") showEverything();
    QWidget* window = shown->form->window();
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(window);
    QVERIFY(frame);
    QCOMPARE(frame->role(), QAccessible::Window);
    QCOMPARE(frame->text(QAccessible::Name), QString("Построение графика линейной функции"));

    QStringList seen;
    for (int i = 0; i < frame->childCount(); ++i) {
        QAccessibleInterface* child = frame->child(i);
        QVERIFY(child);
        QCOMPARE(child->parent(), frame);
        QCOMPARE(frame->indexOfChild(child), i);
        QVERIFY(!child->state().invisible);
        seen << child->object()->objectName();
    }
    QCOMPARE(seen, children);

    auto takesTab = [](QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) != 0; };
    QStringList focusable;
    for (const QString& child : seen)
        if (takesTab(shown->widget(child.toUtf8().constData()))) focusable << child;
    QStringList tabVisits;
    QWidget* w = shown->widget(seen.constFirst().toUtf8().constData());
    const QWidget* first = w;
    do {
        if (seen.contains(w->objectName()) && takesTab(w)) tabVisits << w->objectName();
        w = w->nextInFocusChain();
    } while (w != first);
    QCOMPARE(tabVisits, focusable);
}

// Every node under the window has a name and a role of its own: no filler
// from the panel's layers or from containers.
void TestDesktop::noNodeOfTheTreeIsAnUnnamedFiller() {
    showEverything();
    QList<QAccessibleInterface*> pending{QAccessible::queryAccessibleInterface(shown->form->window())};
    int seen = 0;
    while (!pending.isEmpty()) {
        QAccessibleInterface* node = pending.takeFirst();
        ++seen;
        const QString name = node->object()->objectName();
        QVERIFY2(!node->text(QAccessible::Name).isEmpty(), qPrintable(name + " has no name"));
        QVERIFY2(node->role() != QAccessible::Client && node->role() != QAccessible::Pane,
                 qPrintable(name + " is a filler"));
        for (int i = 0; i < node->childCount(); ++i) pending << node->child(i);
    }
    QCOMPARE(seen, 1 + 6);
}

// The graphic's captions are no items of their own: its description says
// what they show, and it changes with every press.
void TestDesktop::thePanelIsOneGraphicToldByItsDescription() {
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(shown->form->window());
    QAccessibleInterface* graphic = QAccessible::queryAccessibleInterface(shown->widget("Picture1"));
    QCOMPARE(graphic->role(), QAccessible::Graphic);
    QCOMPARE(graphic->text(QAccessible::Name), QString("График"));
    QVERIFY(graphic->state().invisible);
    QCOMPARE(graphic->childCount(), 0);
    QCOMPARE(graphic->parent(), frame);

    showEverything();
    QVERIFY(!graphic->state().invisible);
    QCOMPARE(graphic->text(QAccessible::Description),
             QString("Прямая y = x + 5 пересекает ось Y в точке 5, ось X в точке -5,0."));
    shown->widget<QLineEdit>("Text2")->setText("0");
    shown->click("Command2");
    QCOMPARE(graphic->text(QAccessible::Description),
             QString("Прямая y = x проходит через начало координат."));
    QCOMPARE(graphic->childCount(), 0);
}

LINEPLOT_TEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
