// The zoom of the whole window: its steps, its keys, the wheel and a pinch;
// every control's geometry and font at the zoom; the panel as drawn at it; and
// the scroll bars that keep everything in reach.
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QNativeGestureEvent>
#include <QPaintEngine>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <QtTest>

#include <climits>
#include <cmath>
#include <functional>

#include "form1/form1_layout.h"
#include "runtime/zoom_steps.h"
#include "tests/form_fixture.h"
#include "tests/qt_compat_test.h"
#include "tests/shown_captions.h"

namespace {

// A layout edge in twips at a zoom in percent, in pixels.
int edge(double twips, int percent) {
    return int(std::lround(twips * (percent / 100.0) / 15.0));
}

QString describe(const QRect& rect) {
    return QString("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<QString::size_type>(text.size()));
}

QRect zoomed(double left, double top, double width, double height, int percent) {
    const int x = edge(left, percent), y = edge(top, percent);
    return QRect(x, y, edge(left + width, percent) - x, edge(top + height, percent) - y);
}

bool isWhite(QRgb pixel) {
    return pixel == qRgb(255, 255, 255);
}
bool isBlack(QRgb pixel) {
    return pixel == qRgb(0, 0, 0);
}

// The largest difference of one colour channel between two pixels.
int channelDistance(QRgb a, QRgb b) {
    return std::max(
        {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Each pixel the mean of a square of `factor` × `factor` pixels.
QImage shrink(const QImage& image, int factor) {
    QImage small(image.width() / factor, image.height() / factor, QImage::Format_RGB32);
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x) {
            int red = 0, green = 0, blue = 0;
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    const QRgb pixel = image.pixel(x * factor + dx, y * factor + dy);
                    red += qRed(pixel), green += qGreen(pixel), blue += qBlue(pixel);
                }
            const int n = factor * factor;
            small.setPixel(x, y, qRgb((red + n / 2) / n, (green + n / 2) / n, (blue + n / 2) / n));
        }
    return small;
}

// The texts whose captions the placement moves or hides, each its own way, and
// the longest captions.
void addCaptionRows(const QList<int>& percents) {
    QTest::addColumn<QString>("k");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("percent");
    const struct {
        const char* name;
        const char* k;
        const char* b;
    } texts[] = {
        {"b under the top range label", "1", "9,99"},
        {"b clear of the x-intercept label", "-1,5", "-0,75"},
        {"b over the bottom range label", "0", "-9,5"},
        {"the x-intercept label slides in from the right edge", "0,5", "-7,5"},
        {"the x-intercept label slides in from the left edge", "0,5", "7,5"},
        {"the x-intercept label hidden off the panel", "-0,5", "-8"},
        {"b of fifteen digits", "1", "1/3"},
        {"the longest x-intercept label", "1", "1,23456789012345E+15"},
        {"the longest label of b", "1", "-1,23456789012345E-100"},
    };
    for (const auto& row : texts)
        for (int percent : percents)
            QTest::newRow(qPrintable(QString("%1 at %2 %").arg(row.name).arg(percent)))
                << row.k << row.b << percent;
}

void addZoomColumn() {
    QTest::addColumn<int>("percent");
    for (int percent : {67, 100, 150, 200, 500})
        QTest::newRow(qPrintable(QString("%1 %").arg(percent))) << percent;
}

// A paint device that keeps the text drawn on it, in the order it is drawn,
// and nothing else: the words a menu shows, elided or whole.
class DrawnText final : public QPaintDevice {
public:
    explicit DrawnText(QSize size) : size_(size) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    const QString& text() const { return engine_.text; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth: return size_.width();
            case PdmHeight: return size_.height();
            case PdmWidthMM: return size_.width() * 254 / 960;
            case PdmHeightMM: return size_.height() * 254 / 960;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY: return 96;
            case PdmDepth: return 32;
            case PdmNumColors: return INT_MAX;
            case PdmDevicePixelRatio: return 1;
            case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
            // Qt 6.8 asks for the ratio in two more forms, which QPaintDevice
            // derives from the ratio above.
            default: return QPaintDevice::metric(metric);
        }
    }

private:
    struct Engine final : QPaintEngine {
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override { text += item.text(); }
        Type type() const override { return User; }
        QString text;
    };
    QSize size_;
    mutable Engine engine_;
};

}  // namespace

class TestZoom : public QObject {
    Q_OBJECT

private slots:
    // No printer scheduler answers there: the print dialog sees no printer,
    // whatever this machine has set up.
    void initTestCase() {
        qputenv("CUPS_SERVER",
                QFile::encodeName(QDir::temp().filePath(QStringLiteral("lineplot-no-cups.sock"))));
    }
    void init() { shown = std::make_unique<ShownForm1>(); }
    void cleanup() { shown.reset(); }

    void stepsGoUpAndDownByTheTable_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("above");
        QTest::addColumn<int>("below");
        QTest::newRow("the start") << 100 << 110 << 90;
        QTest::newRow("the smallest") << 50 << 67 << 50;
        QTest::newRow("67") << 67 << 75 << 50;
        QTest::newRow("125") << 125 << 150 << 110;
        QTest::newRow("the largest") << 500 << 500 << 400;
        QTest::newRow("between two steps") << 140 << 150 << 125;
        QTest::newRow("below the smallest") << 20 << 50 << 50;
        QTest::newRow("beyond the largest") << 900 << 500 << 500;
    }
    void stepsGoUpAndDownByTheTable() {
        QFETCH(int, from);
        QFETCH(int, above);
        QFETCH(int, below);
        QCOMPARE(runtime::zoomStepAbove(from), above);
        QCOMPARE(runtime::zoomStepBelow(from), below);
    }

    // Whichever control has the focus, the keys of a browser zoom the window.
    void keysZoomWhateverHasTheFocus_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        const int ctrl = int(Qt::ControlModifier), keypad = int(Qt::ControlModifier | Qt::KeypadModifier);
        QTest::newRow("Ctrl+plus in Text1") << "Text1" << int(Qt::Key_Plus) << ctrl << 100 << 110;
        QTest::newRow("Ctrl+= on Command2") << "Command2" << int(Qt::Key_Equal) << ctrl << 100 << 110;
        QTest::newRow("Ctrl+keypad plus on the panel")
            << "Picture1" << int(Qt::Key_Plus) << keypad << 175 << 200;
        QTest::newRow("Ctrl+minus in Text2") << "Text2" << int(Qt::Key_Minus) << ctrl << 100 << 90;
        QTest::newRow("Ctrl+keypad minus on Command2")
            << "Command2" << int(Qt::Key_Minus) << keypad << 67 << 50;
        QTest::newRow("Ctrl+0 in Text1") << "Text1" << int(Qt::Key_0) << ctrl << 300 << 100;
        QTest::newRow("Ctrl+keypad 0 on the panel") << "Picture1" << int(Qt::Key_0) << keypad << 50 << 100;
        QTest::newRow("Ctrl+plus at the largest") << "Text1" << int(Qt::Key_Plus) << ctrl << 500 << 500;
        QTest::newRow("Ctrl+minus at the smallest") << "Text2" << int(Qt::Key_Minus) << ctrl << 50 << 50;
    }
    void keysZoomWhateverHasTheFocus() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, from);
        QFETCH(int, to);
        plot("1", "5");
        shown->form->setZoom(from);
        QWidget* target = shown->widget(focus.toUtf8().constData());
        target->setFocus();
        QCOMPARE(QApplication::focusWidget(), target);
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(shown->form->zoom(), to);
        QCOMPARE(shown->widget("Picture1")->width(), edge(3360 + 7575, to) - edge(3360, to));
    }

    void ctrlPlusWalksThroughEveryStep() {
        QList<int> seen{shown->form->zoom()};
        for (int i = 0; i < 10; ++i) {
            QTest::keyClick(shown->widget("Command1"), Qt::Key_Plus, Qt::ControlModifier);
            seen << shown->form->zoom();
        }
        QCOMPARE(seen, (QList<int>{100, 110, 125, 150, 175, 200, 250, 300, 400, 500, 500}));
        for (int i = 0; i < 15; ++i)
            QTest::keyClick(shown->widget("Command1"), Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(shown->form->zoom(), 50);
        // A new window, as in the next run, starts at the layout's size again.
        shown = std::make_unique<ShownForm1>();
        QCOMPARE(shown->form->zoom(), 100);
        QCOMPARE(shown->widget("Command1")->geometry(), QRect(16, 64, 129, 57));
    }

    // A mouse wheel turns in notches of 120; a touchpad sends them in small
    // steps, which add up.
    void ctrlWheelZoomsByWholeNotches_data() {
        QTest::addColumn<QList<int>>("turns");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("to");
        const int ctrl = int(Qt::ControlModifier);
        QTest::newRow("one notch up") << QList<int>{120} << ctrl << 110;
        QTest::newRow("two notches down") << QList<int>{-120, -120} << ctrl << 80;
        QTest::newRow("a touchpad's small steps") << QList<int>{40, 40, 30, 30} << ctrl << 110;
        QTest::newRow("half a notch is nothing yet") << QList<int>{60} << ctrl << 100;
        QTest::newRow("a turn back starts afresh") << QList<int>{90, -60, 90} << ctrl << 100;
        QTest::newRow("without Ctrl it scrolls") << QList<int>{120, 120} << int(Qt::NoModifier) << 100;
    }
    void ctrlWheelZoomsByWholeNotches() {
        QFETCH(QList<int>, turns);
        QFETCH(int, modifiers);
        QFETCH(int, to);
        QWidget* window = shown->form->window();
        const QPoint over = shown->widget("Command1")->mapTo(window, QPoint(20, 20));
        for (int turn : turns) {
            QWheelEvent wheel(over, window->mapToGlobal(over), QPoint(), QPoint(0, turn), Qt::NoButton,
                              Qt::KeyboardModifiers(modifiers), Qt::NoScrollPhase, false);
            QApplication::sendEvent(window->windowHandle(), &wheel);
        }
        QCOMPARE(shown->form->zoom(), to);
    }

    // Where the platform reports a pinch, spreading the fingers by as much as
    // the next step grows the window takes that step.
    void aPinchZoomsStepByStep_data() {
        QTest::addColumn<QList<double>>("spreads");
        QTest::addColumn<int>("to");
        QTest::newRow("spread by 10 %") << QList<double>{0.04, 0.06} << 110;
        QTest::newRow("spread by a quarter") << QList<double>{0.1, 0.1, 0.05} << 125;
        QTest::newRow("a little is nothing yet") << QList<double>{0.05} << 100;
        QTest::newRow("closed by 10 %") << QList<double>{-0.1} << 90;
        QTest::newRow("spread by far") << QList<double>{1.0, 1.0} << 400;
    }
    void aPinchZoomsStepByStep() {
        QFETCH(QList<double>, spreads);
        QFETCH(int, to);
        QWidget* window = shown->form->window();
        const QPoint over(100, 100);
        auto gesture = [&](Qt::NativeGestureType type, double value) {
            const std::unique_ptr<QNativeGestureEvent> event =
                twoFingerGesture(type, over, window->mapToGlobal(over), value);
            QApplication::sendEvent(window->windowHandle(), event.get());
        };
        gesture(Qt::BeginNativeGesture, 0);
        for (double spread : spreads) gesture(Qt::ZoomNativeGesture, spread);
        gesture(Qt::EndNativeGesture, 0);
        QCOMPARE(shown->form->zoom(), to);
    }

    // Every control stands where its twips put it at the zoom, with both edges
    // rounded to pixels; inside the panel it counts from the panel's inner
    // corner, behind a border as wide as the zoom makes one pixel.
    void everyControlIsTheLayoutTimesTheZoom_data() { addZoomColumn(); }
    void everyControlIsTheLayoutTimesTheZoom() {
        QFETCH(int, percent);
        plot("1", "5");
        shown->form->setZoom(percent);
        QCOMPARE(shown->form->zoom(), percent);
        for (const runtime::ControlLayout& row : form1::form1Layout().controls) {
            if (row.kind == runtime::Kind::Line) continue;
            double left = row.left, top = row.top;
            if (row.kind == runtime::Kind::Label) {  // the graph moves some labels
                const auto& label = shown->form->get<runtime::Label>(row.name);
                left = label.left(), top = label.top();
            }
            const QRect geometry = shown->widget(toQString(row.name).toUtf8().constData())->geometry();
            const QRect expected = zoomed(left, top, row.width, row.height, percent);
            QVERIFY2(geometry == expected, qPrintable(toQString(row.name) + " stands at " +
                                                      describe(geometry) + ", not " + describe(expected)));
        }
        const int border = std::max(1, int(std::lround(percent / 100.0)));
        const QRect panel = shown->widget("Picture1")->rect();
        QCOMPARE(shown->widget("Picture1_inside")->geometry(),
                 panel.adjusted(border, border, -border, -border));
    }

    void fontsScaleTheSameWay_data() { addZoomColumn(); }
    void fontsScaleTheSameWay() {
        QFETCH(int, percent);
        shown->form->setZoom(percent);  // before the text boxes have a font of their own
        plot("1", "5");
        for (const runtime::ControlLayout& row : form1::form1Layout().controls) {
            if (row.kind == runtime::Kind::Line || row.kind == runtime::Kind::PictureBox) continue;
            const QFont font = shown->widget(toQString(row.name).toUtf8().constData())->font();
            QCOMPARE(font.pixelSize(), int(std::lround(row.font.points * 4 / 3 * percent / 100)));
            QCOMPARE(font.bold(), row.font.bold);
            QCOMPARE(font.italic(), row.font.italic);
        }
        // Text is laid out in the zoomed font, not scaled from a smaller one.
        auto* label = shown->widget<QLabel>("Label3");
        QCOMPARE(QFontInfo(label->font()).pixelSize(), label->font().pixelSize());
        QVERIFY(label->contentsRect().contains(
            QFontMetrics(label->font()).boundingRect(label->contentsRect(), Qt::AlignLeft, label->text())));
    }

    // Blurred by anti-aliasing at most: shrunk to half its size, the panel at
    // 200 % is the panel at 100 %, except inside the text of its labels, whose
    // glyphs are hinted anew at every size.
    void thePanelAt200IsThePanelAt100Scaled_data() {
        QTest::addColumn<QString>("k");
        QTest::addColumn<QString>("b");
        QTest::newRow("k=1 b=5") << "1"
                                 << "5";
        QTest::newRow("k=-2 b=30") << "-2"
                                   << "30";
        QTest::newRow("k=0 b=-7") << "0"
                                  << "-7";
        QTest::newRow("k=0,3 b=-123,45") << "0,3"
                                         << "-123,45";
    }
    void thePanelAt200IsThePanelAt100Scaled() {
        QFETCH(QString, k);
        QFETCH(QString, b);
        const QImage normal = plot(k, b);
        // A label at a fractional position may round to the pixel beside; its
        // halo, two pixels around the glyphs, follows them.
        QRegion text;
        for (QLabel* label : shown->widget("Picture1_inside")->findChildren<QLabel*>())
            if (label->isVisible()) text += label->geometry().adjusted(-3, -3, 3, 3);
        shown->form->setZoom(200);
        const QImage large = grabPanel();
        QCOMPARE(large.size(), normal.size() * 2);
        const QImage shrunk = shrink(large, 2);

        int compared = 0, textPixels = 0, textDifferent = 0;
        for (int y = 0; y < normal.height(); ++y)
            for (int x = 0; x < normal.width(); ++x) {
                const int distance = channelDistance(normal.pixel(x, y), shrunk.pixel(x, y));
                if (text.contains(QPoint(x, y))) {
                    ++textPixels;
                    if (distance > 96) ++textDifferent;
                    continue;
                }
                QVERIFY2(distance <= 48,
                         qPrintable(QString("at %1,%2 the panels differ by %3").arg(x).arg(y).arg(distance)));
                ++compared;
            }
        QVERIFY(compared > normal.width() * normal.height() * 9 / 10);
        QVERIFY2(textDifferent * 20 < textPixels,
                 qPrintable(QString("%1 of %2").arg(textDifferent).arg(textPixels)));
    }

    // The captions are placed at the layout's own size: a press at any zoom
    // gives them the same twips as at 100 %, and copies the same picture.
    void aPressPlacesTheCaptionsAsAt100_data() { addCaptionRows({50, 300}); }
    void aPressPlacesTheCaptionsAsAt100() {
        QFETCH(QString, k);
        QFETCH(QString, b);
        QFETCH(int, percent);
        plot(k, b);
        const QStringList placed = placement();
        const QImage copied = copy();
        QVERIFY(!copied.isNull());
        shown->form->setZoom(percent);
        plot(k, b);
        QCOMPARE(placement(), placed);
        QCOMPARE(copy(), copied);
    }

    // Placed at the layout's size, the captions still read whole and apart on
    // the screen at a large zoom, in the zoom's own fonts.
    void theCaptionsReadWholeAndApartAtTheZoom_data() { addCaptionRows({300}); }
    void theCaptionsReadWholeAndApartAtTheZoom() {
        QFETCH(QString, k);
        QFETCH(QString, b);
        QFETCH(int, percent);
        shown->form->setZoom(percent);
        const QImage image = plot(k, b);
        QCOMPARE(image.size(), shown->widget("Picture1_inside")->size());
        std::vector<shown_captions::ShownCaption> captions;
        const QString problem =
            shown_captions::captionsProblem(image, shown_captions::panelCaptions(*shown), captions);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QVERIFY(captions.size() >= 5);
    }

    // A line on a whole pixel of the layout covers whole device pixels at
    // every zoom: the axes are pure black across their width and pure white
    // beside it. The suite runs this once more on a screen scaled by 1.5,
    // where the panel's inside starts between two device pixels.
    void theAxesCoverWholePixels_data() { addZoomColumn(); }
    void theAxesCoverWholePixels() {
        QFETCH(int, percent);
        plot("0", "-7");  // a flat line far below the origin, out of the axes' way
        shown->form->setZoom(percent);
        QWidget* panel = shown->widget("Picture1");
        const QImage image = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const double ratio = image.devicePixelRatio();
        const QPointF corner = QPointF(shown->widget("Picture1_inside")->pos()) * ratio;
        const QRect inside = QRectF(corner, QSizeF(shown->widget("Picture1_inside")->size()) * ratio)
                                 .toAlignedRect()
                                 .adjusted(1, 1, -1, -1);
        const int width = std::max(1, int(std::lround(percent / 100.0 * ratio)));
        auto device = [&](double twips, double from) { return int(from + edge(twips, percent) * ratio); };
        // Rows across the y axis clear of labels and ticks, and columns across the x axis.
        for (int y : {device(600, corner.y()), device(3900, corner.y())}) {
            QList<int> black;
            for (int x = inside.left(); x <= inside.right(); ++x)
                if (isBlack(image.pixel(x, y))) black << x;
            QCOMPARE(black.size(), width);
            QCOMPARE(black.back() - black.front() + 1, width);
            QVERIFY(isWhite(image.pixel(black.front() - 1, y)) && isWhite(image.pixel(black.back() + 1, y)));
        }
        for (int x : {device(1200, corner.x()), device(6000, corner.x())}) {
            QList<int> black;
            for (int y = inside.top(); y <= inside.bottom(); ++y)
                if (isBlack(image.pixel(x, y))) black << y;
            QCOMPARE(black.size(), width);
            QVERIFY(isWhite(image.pixel(x, black.front() - 1)) && isWhite(image.pixel(x, black.back() + 1)));
        }
    }

    // The restored window's client area is 312 × 212 px: scroll bars appear
    // whenever what can be seen does not fit, and they reach all of it.
    void scrollBarsWheneverTheContentIsLarger_data() {
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("restored");
        QTest::addColumn<bool>("plotted");
        QTest::addColumn<bool>("across");
        QTest::addColumn<bool>("down");
        QTest::newRow("maximized, 100 %") << 100 << false << true << false << false;
        // At 200 % the content is 690 px high: it fits the maximized window on
        // Qt 6's offscreen screen, but not on Qt 5.15's.
        QTest::newRow("maximized, 200 %") << 200 << false << true << true << (kOffscreenScreenHeight < 700);
        QTest::newRow("maximized, 500 %") << 500 << false << true << true << true;
        QTest::newRow("restored, the invitation") << 100 << true << false << false << false;
        QTest::newRow("restored, the graph") << 100 << true << true << true << true;
        QTest::newRow("restored, the invitation at 200 %") << 200 << true << false << true << true;
        QTest::newRow("restored, the invitation at 67 %") << 67 << true << false << false << false;
    }
    void scrollBarsWheneverTheContentIsLarger() {
        QFETCH(int, percent);
        QFETCH(bool, restored);
        QFETCH(bool, plotted);
        QFETCH(bool, across);
        QFETCH(bool, down);
        if (plotted) plot("1", "5");
        if (restored) restore();
        shown->form->setZoom(percent);
        auto* scroll = shown->widget<QScrollArea>("Form1_scroll");
        QCOMPARE(scroll->geometry(), shown->form->window()->rect());
        // The scroll area shows and hides its bars once the event loop runs.
        QCoreApplication::processEvents();
        QCOMPARE(scroll->horizontalScrollBar()->isVisible(), across);
        QCOMPARE(scroll->verticalScrollBar()->isVisible(), down);

        // Scrolled to the far end, the last control's far corner is in view.
        scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QWidget* far = shown->widget(plotted ? "Picture1" : "Command1");
        const QPoint corner = far->mapTo(scroll->viewport(), QPoint(far->width() - 1, far->height() - 1));
        QVERIFY2(scroll->viewport()->rect().contains(corner),
                 qPrintable(QString("%1,%2").arg(corner.x()).arg(corner.y())));
    }

    // Tab into a control scrolled out of view brings it into view.
    void tabScrollsTheFocusIntoView_data() {
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("100 %, from the panel to the box for k") << 100 << "Picture1"
                                                                << "Text1";
        QTest::newRow("200 %, to ЖМИ!") << 200 << "Text1"
                                        << "Command2";
        QTest::newRow("200 %, to the panel") << 200 << "Text2"
                                             << "Picture1";
        QTest::newRow("500 %, to the box for b") << 500 << "Command2"
                                                 << "Text2";
    }
    void tabScrollsTheFocusIntoView() {
        QFETCH(int, percent);
        QFETCH(QString, from);
        QFETCH(QString, to);
        plot("1", "5");
        restore();
        shown->form->setZoom(percent);
        auto* scroll = shown->widget<QScrollArea>("Form1_scroll");
        QWidget* start = shown->widget(from.toUtf8().constData());
        QWidget* target = shown->widget(to.toUtf8().constData());
        start->setFocus();
        scroll->ensureWidgetVisible(start, 0, 0);
        QVERIFY2(!inView(*scroll, *target), "the control is in view before Tab");

        QTest::keyClick(start, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), target);
        QVERIFY(inView(*scroll, *target));
    }

    // At 200 % in a window of 1024 x 768, Tab or Shift+Tab brings the whole
    // control it reaches into view, with a margin of 120 twips where the
    // window reaches that far, and with its prompt and the notes under the
    // boxes; a control larger than the view shows as much of itself as fits.
    void tabBringsTheControlWithItsPromptIntoView_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<bool>("fromTheFarCorner");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("with");
        const QStringList k{"Label3", "Notes"}, b{"Label4", "Notes"};
        QTest::newRow("the box for k, by Tab from the table")
            << "ValuesTable" << false << true << "Text1" << k;
        QTest::newRow("the box for k, by Shift+Tab from ЖМИ!") << "Command2" << true << true << "Text1" << k;
        QTest::newRow("the box for b, by Tab from ЖМИ!") << "Command2" << false << true << "Text2" << b;
        QTest::newRow("the box for b, by Shift+Tab from the panel")
            << "Picture1" << true << true << "Text2" << b;
        QTest::newRow("ЖМИ!, by Tab from the box for k")
            << "Text1" << false << true << "Command2" << QStringList();
        QTest::newRow("the panel, by Tab from the box for b")
            << "Text2" << false << true << "Picture1" << QStringList();
        QTest::newRow("the table, by Tab from the panel")
            << "Picture1" << false << false << "ValuesTable" << QStringList();
    }
    void tabBringsTheControlWithItsPromptIntoView() {
        QFETCH(QString, from);
        QFETCH(bool, backwards);
        QFETCH(bool, fromTheFarCorner);
        QFETCH(QString, to);
        QFETCH(QStringList, with);
        plot("2x", "-3");  // a note for k, under the boxes
        QTest::keyClick(shown->widget("Command2"), Qt::Key_T, Qt::ControlModifier);
        restore(QSize(1024, 768));
        shown->form->setZoom(200);
        QCoreApplication::processEvents();
        QVERIFY(shown->widget("Notes")->isVisible());
        auto* scroll = shown->widget<QScrollArea>("Form1_scroll");
        QScrollBar* across = scroll->horizontalScrollBar();
        QScrollBar* down = scroll->verticalScrollBar();
        QVERIFY(across->maximum() > 0 && down->maximum() > 0);
        shown->widget(from.toUtf8().constData())->setFocus(Qt::OtherFocusReason);
        across->setValue(fromTheFarCorner ? across->maximum() : 0);
        down->setValue(fromTheFarCorner ? down->maximum() : 0);

        QTest::keyClick(QApplication::focusWidget(), backwards ? Qt::Key_Backtab : Qt::Key_Tab);
        QWidget* target = shown->widget(to.toUtf8().constData());
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused);
        QVERIFY2(target == focused || target->isAncestorOf(focused), qPrintable(focused->objectName()));
        QWidget* client = shown->widget("Form1_client");
        const QRect view(client->mapFrom(scroll->viewport(), QPoint(0, 0)), scroll->viewport()->size());
        const QRect box = target->geometry();
        QCOMPARE((box & view).size(), box.size().boundedTo(view.size()));
        const int margin = edge(120, 200);
        if (box.width() + 2 * margin <= view.width() && box.height() + 2 * margin <= view.height())
            QVERIFY2(view.contains(box.adjusted(-margin, -margin, margin, margin) & client->rect()),
                     qPrintable(describe(box) + " in " + describe(view)));
        for (const QString& name : with) {
            const QRect label = shown->widget(name.toUtf8().constData())->geometry();
            QVERIFY2(view.contains(label),
                     qPrintable(name + " at " + describe(label) + ", the view " + describe(view)));
        }
    }

    // Ctrl+9: the largest step at which what shows fits the window's client
    // area without scroll bars. After a graph what shows reaches 10935 x 5175
    // twips, 729 x 345 px at 100 %, and with the table of values 729 x 513.
    void ctrlNineFitsTheWindow_data() {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<bool>("table");
        QTest::addColumn<int>("percent");
        // 729 * 1.75 = 1276 <= 1280 < 729 * 2 = 1458.
        QTest::newRow("1280 x 1000") << QSize(1280, 1000) << false << 175;
        // 729 * 1.1 = 802 > 800.
        QTest::newRow("800 x 600") << QSize(800, 600) << false << 100;
        // The height decides: 345 * 2 = 690 <= 700 < 345 * 2.5 = 863.
        QTest::newRow("1900 x 700, wide") << QSize(1900, 700) << false << 200;
        // 729 * 2.5 = 1823 <= 1900 and 345 * 2.5 = 863 <= 1000; with the
        // table, 513 * 1.75 = 898 <= 1000 < 513 * 2 = 1026.
        QTest::newRow("1900 x 1000") << QSize(1900, 1000) << false << 250;
        QTest::newRow("1900 x 1000, the table shown") << QSize(1900, 1000) << true << 175;
        // Nothing fits: the smallest step.
        QTest::newRow("300 x 150") << QSize(300, 150) << false << 50;
    }
    void ctrlNineFitsTheWindow() {
        QFETCH(QSize, client);
        QFETCH(bool, table);
        QFETCH(int, percent);
        plot("1", "5");
        if (table) QTest::keyClick(shown->widget("Command2"), Qt::Key_T, Qt::ControlModifier);
        restore(client);
        shown->form->setZoom(300);
        QTest::keyClick(shown->widget("Text1"), Qt::Key_9, Qt::ControlModifier);
        QCOMPARE(shown->form->zoom(), percent);
        auto* scroll = shown->widget<QScrollArea>("Form1_scroll");
        QCoreApplication::processEvents();
        if (percent > 50) {
            QVERIFY(!scroll->horizontalScrollBar()->isVisible() && !scroll->verticalScrollBar()->isVisible());
            // The next step would not fit.
            if (percent < 500) {
                shown->form->zoomIn();
                QCoreApplication::processEvents();
                QVERIFY(scroll->horizontalScrollBar()->isVisible() ||
                        scroll->verticalScrollBar()->isVisible());
            }
        }
        // The picture's menu offers it, and the item does the same.
        shown->form->setZoom(300);
        shown->pictureItem("fitToWindow")->trigger();
        QCOMPARE(shown->form->zoom(), percent);
    }

    // Each step shows itself over the window's top right corner for about a
    // second, in the window's zoom.
    void eachStepShowsItsPercent() {
        QWidget* window = shown->form->window();
        QTest::keyClick(shown->widget("Command1"), Qt::Key_Plus, Qt::ControlModifier);
        auto* mark = shown->widget<QLabel>("Form1_zoom");
        QVERIFY(mark->isVisible());
        QCOMPARE(mark->text(), QStringLiteral("110 %"));
        const QRect where(mark->mapTo(window, QPoint(0, 0)), mark->size());
        QVERIFY(where.right() < window->width() && where.right() > window->width() - 3 * mark->height());
        QVERIFY(where.top() >= 0 && where.top() < mark->height());
        QTest::keyClick(shown->widget("Command1"), Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(shown->widget("Command1"), Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(mark->text(), QStringLiteral("90 %"));
        // QTest::qWaitFor rather than QTRY_*, which Qt 6.8 expands into a
        // narrowing of its timeout that fails a build with -Wconversion.
        QVERIFY(QTest::qWaitFor([&] { return !mark->isVisible(); }, 3000));
    }

    // At 200 % every popup is at twice the size of the program's font, and at
    // 150 % one and a half times; back at 100 % each is as it was, but for a
    // tooltip, which keeps the program's font.
    void everyPopupTakesTheWindowsZoom_data() {
        QTest::addColumn<QString>("popup");
        QTest::addColumn<int>("percent");
        for (const char* popup : {"tooltip", "picture menu", "box menu", "message box", "save dialog",
                                  "print dialog", "preview"}) {
            QTest::newRow(QByteArray(popup) + ", 200 %") << QString(popup) << 200;
            QTest::newRow(QByteArray(popup) + ", 150 %") << QString(popup) << 150;
        }
    }
    void everyPopupTakesTheWindowsZoom() {
        QFETCH(QString, popup);
        QFETCH(int, percent);
#ifdef Q_OS_WIN
        if (popup == "print dialog")
            QSKIP(
                "Windows' own print dialog is the system's window, in the system's font: no zoom of Qt's "
                "reaches it");
#endif
        plot("2x", "5");  // the box for k gets a note, and its tooltip
        const double atDefault = popupPoints(popup);
        QVERIFY2(atDefault > 0, "the popup did not open");
        shown->form->setZoom(percent);
        // Qt resolves a font to the nearest point size it has.
        const double zoomed = popupPoints(popup);
        const double expected = QFontInfo(QApplication::font()).pointSizeF() * percent / 100;
        QVERIFY2(std::abs(zoomed - expected) <= 0.5, qPrintable(QString::number(zoomed)));
        shown->form->resetZoom();
        QCOMPARE(popupPoints(popup),
                 popup == "tooltip" ? QFontInfo(QApplication::font()).pointSizeF() : atDefault);
    }

    // Every item of a menu reads whole, its shortcut beside it, at every
    // step: the menu is as wide as its longest item at that zoom. Qt's
    // offscreen screen is 800 px square, too small for the largest steps; the
    // suite runs this once more on a screen of 1280 x 1024, where all fit.
    void everyMenuItemReadsWholeAtEveryZoom_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<int>("percent");
        for (const char* menu : {"picture menu", "box menu"})
            for (int percent : runtime::kZoomSteps)
                QTest::addRow("%s, %d %%", menu, percent) << QString(menu) << percent;
    }
    void everyMenuItemReadsWholeAtEveryZoom() {
        QFETCH(QString, menu);
        QFETCH(int, percent);
        plot("1", "5");
        shown->form->setZoom(percent);
        QWidget* target = shown->widget(menu == "box menu" ? "Text1" : "Picture1");
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(2, 2),
                                  target->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(target, &request);
        auto* opened = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY2(opened, "the menu did not open");
        const QRect screen = opened->screen()->availableGeometry();
        if (opened->sizeHint().width() > screen.width() || opened->sizeHint().height() > screen.height()) {
            opened->close();
            QSKIP("the menu is larger than this screen; the suite runs this on a classroom's screen too");
        }
        DrawnText drawn(opened->size());
        opened->render(&drawn);
        QStringList cut;
        int items = 0;
        for (QAction* item : opened->actions()) {
            if (item->isSeparator() || !item->isVisible()) continue;
            ++items;
            for (QString part : item->text().split('\t')) {
                part.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove('&').replace('\x01', '&');
                if (!drawn.text().contains(part)) cut << part;
            }
        }
        opened->close();
        QVERIFY(items >= 5);
        QVERIFY2(cut.isEmpty(), qPrintable("not drawn whole: «" + cut.join("», «") + "» in " + drawn.text()));
    }

private:
    static bool tipShown() {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->inherits("QTipLabel")) return true;
        return false;
    }

    // The point size of a popup's font, opened as a user opens it and closed
    // again; 0 when it did not open.
    double popupPoints(const QString& popup) {
        double seen = 0;
        const auto fontOf = [&seen](QWidget* widget) {
            if (widget) seen = QFontInfo(widget->font()).pointSizeF();
        };
        const auto whenModal = [&](const std::function<void()>& open) {
            QTimer::singleShot(0, [&] {
                QWidget* modal = QApplication::activeModalWidget();
                fontOf(modal);
                if (modal) modal->close();
            });
            open();
            shown->activate();
        };
        QWidget* box = shown->widget("Text1");
        if (popup == "tooltip") {
            const QPoint inside = box->rect().center();
            QHelpEvent rest(QEvent::ToolTip, inside, box->mapToGlobal(inside));
            QApplication::sendEvent(box, &rest);
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->inherits("QTipLabel") && window->isVisible()) fontOf(window);
            // The next tooltip is a new one, made in the font of its time.
            QToolTip::hideText();
            for (int wait = 0; wait < 100 && tipShown(); ++wait) QTest::qWait(20);
        } else if (popup == "picture menu" || popup == "box menu") {
            QWidget* target = popup == "box menu" ? box : shown->widget("Picture1");
            QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(2, 2),
                                      target->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(target, &request);
            QWidget* menu = QApplication::activePopupWidget();
            fontOf(menu);
            if (menu) menu->close();
        } else if (popup == "message box") {
            shown->widget<QLineEdit>("Text2")->setText(QStringLiteral("1e400"));
            whenModal([&] { shown->click("Command2"); });
            shown->widget<QLineEdit>("Text2")->setText(QStringLiteral("5"));
        } else if (popup == "save dialog") {
            whenModal([&] { QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier); });
        } else if (popup == "print dialog") {
            whenModal([&] { QTest::keyClick(box, Qt::Key_P, Qt::ControlModifier); });
        } else {
            whenModal([&] { shown->pictureItem("previewPicture")->trigger(); });
        }
        return seen;
    }

    // The middle of the control, or its top-left part when it is the larger,
    // lies in the viewport.
    static bool inView(const QScrollArea& scroll, const QWidget& control) {
        const QRect seen = scroll.viewport()->rect();
        const QRect where(control.mapTo(scroll.viewport(), QPoint(0, 0)), control.size());
        return seen.contains(where.center()) || seen.contains(where.topLeft() + QPoint(10, 10));
    }

    // The window restored, by default to the layout's own size.
    void restore(QSize size = QSize(312, 212)) {
        QWidget* window = shown->form->window();
        window->showNormal();
        window->resize(size);
        if (!QTest::qWaitFor([&] { return window->size() == size; })) QCOMPARE(window->size(), size);
    }

    // Where each caption on the panel stands, in twips, and whether it shows.
    QStringList placement() const {
        QStringList placed;
        for (int i = 0; i < 7; ++i) {
            const runtime::Label& label = shown->controls.Label1(i);
            placed << QString("%1 «%2» %3 at %4, %5")
                          .arg(toQString(label.name()), toQString(label.caption()),
                               label.visible() ? "shown" : "hidden")
                          .arg(double(label.left()), 0, 'g', 9)
                          .arg(double(label.top()), 0, 'g', 9);
        }
        return placed;
    }

    // The picture Ctrl+C puts on the clipboard.
    QImage copy() const {
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(shown->widget("Picture1"), Qt::Key_C, Qt::ControlModifier);
        const QByteArray png = QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("image/png"));
        return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
    }

    QImage grabPanel() const {
        return shown->widget("Picture1_inside")->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    QImage plot(const QString& k, const QString& b) {
        if (!shown->widget("Text1")->isVisible()) shown->click("Command1");
        shown->widget<QLineEdit>("Text1")->setText(k);
        shown->widget<QLineEdit>("Text2")->setText(b);
        shown->controls.Command2.press();
        return grabPanel();
    }

    std::unique_ptr<ShownForm1> shown;
};

LINEPLOT_TEST_MAIN(TestZoom)
#include "tst_zoom.moc"
