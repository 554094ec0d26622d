// Times the program's window in-process, on whatever platform QT_QPA_PLATFORM
// names (the script uses offscreen): a press of "ЖМИ!" with the repaint it
// causes, the graph computation alone, and the process's memory over many
// presses.
//
//   lp_press_bench press PRESSES    press and repaint, per press
//   lp_press_bench compute CALLS    plot::computeGraph alone, per call
//   lp_press_bench memory PRESSES   VmRSS and VmHWM after 100, 1,000, ... presses
//   lp_press_bench paste RUNS       a paste of a million characters with Ctrl+V and
//                                   the press after it, per run; one of ten million
//   lp_press_bench compare PRESSES  a press with one line, and one with six lines
//                                   compared, per press
//
// Every figure is printed as "result NAME VALUE" for the script to collect.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/handlers.h"
#include "form1/form1.h"
#include "plot/graph.h"
#include "runtime/run_application.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Texts {
    const char* k;
    const char* b;
};

// What pupils type: small and large numbers, negative ones, decimal commas and
// points, exponents, and texts that read as zero.
constexpr Texts kTexts[] = {
    {"1", "5"},        {"2", "3"},        {"0", "0"},         {"-1", "1"},          {"0,5", "2"},
    {"3", "0"},        {"0", "7"},        {"1000", "999"},    {"123456", "-98765"}, {"1e6", "5e7"},
    {"99999999", "1"}, {"1e15", "1e300"}, {"2", "1e20"},      {"-3", "-7"},         {"-0,25", "-150"},
    {"-1000", "-0,5"}, {"2,75", "-3,5"},  {"0,001", "0,002"}, {"-12,5", "12,5"},    {"3.14", "2.71"},
    {"1,5E-7", "4,2"}, {"", "5"},         {"abc", "-2"},      {"-7", "10"},         {"0,3333", "-0,6667"},
};

// Numbers beyond any range: the press opens the modal message box instead of
// redrawing.
constexpr Texts kOverflow[] = {{"1e400", "5"}, {"1", "1e309"}, {"1", "1,7e308"}};

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index =
        static_cast<std::size_t>(std::lround(fraction * static_cast<double>(values.size() - 1)));
    return values[std::min(index, values.size() - 1)];
}

void result(const std::string& name, double value) {
    std::printf("result %s %.6g\n", name.c_str(), value);
}

void results(const std::string& name, const std::vector<double>& values) {
    result(name + ".median", percentile(values, 0.5));
    result(name + ".p99", percentile(values, 0.99));
    result(name + ".max", percentile(values, 1.0));
    result(name + ".count", static_cast<double>(values.size()));
}

double micros(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::micro>(to - from).count();
}

// Kibibytes of one field of /proc/self/status, such as VmRSS.
double statusKib(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::atof(line.c_str() + field.size() + 1);
    return -1;
}

// Lets the event loop do what it would between two presses: posted events,
// deferred deletions, timers.
void idle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The message box runs an event loop of its own, and the press returns only
// when the box is closed; this presses its button from inside that loop as
// soon as it is up, as a pupil would.
void acceptMessageBoxSoon() {
    auto* timer = new QTimer;
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box->buttons().isEmpty()) return;
        box->buttons().first()->click();
        timer->stop();
        timer->deleteLater();
    });
    timer->start();
}

// The program's window as the program builds it, shown, in the Graph state.
struct Window {
    std::unique_ptr<runtime::Form> form = runtime::loadStartupForm(app::project());
    form1::Form1 controls{*form};

    Window() {
        form->show();
        form->window()->activateWindow();
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!(form->window()->windowHandle() && form->window()->windowHandle()->isExposed() &&
                 form->window()->isActiveWindow())) {
            if (Clock::now() > deadline) {
                std::fprintf(stderr, "the window was not exposed and active\n");
                std::exit(1);
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        controls.Command1.press();
        enter(kTexts[0]);
        controls.Command2.press();
        form->window()->repaint();
        idle();
        if (!controls.Picture1.visible() || controls.Command1.visible()) {
            std::fprintf(stderr, "the window did not reach the graph\n");
            std::exit(1);
        }
    }

    // Typing is not part of a press: the boxes get their texts and are painted
    // before the press is timed.
    void enter(const Texts& texts) {
        controls.Text1.setText(texts.k);
        controls.Text2.setText(texts.b);
        controls.Text1.widget()->repaint();
        controls.Text2.widget()->repaint();
        idle();
    }

    QWidget* panel() const { return controls.Picture1.widget(); }
};

int benchPress(int presses) {
    Window window;
    std::mt19937 random(1);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kTexts) - 1);
    std::vector<double> panel, whole, pressOnly, paintOnly, overflow;

    const int warmup = std::max(100, presses / 10);
    for (int n = 0; n < warmup + presses; ++n) {
        const bool timed = n >= warmup;
        // One press in fifty is of a number too large; it is timed on its own,
        // since its time is the message box's and a pupil's.
        if (n % 50 == 49) {
            window.enter(kOverflow[static_cast<std::size_t>(n / 50) % std::size(kOverflow)]);
            acceptMessageBoxSoon();
            const auto start = Clock::now();
            window.controls.Command2.press();
            const auto end = Clock::now();
            if (timed) overflow.push_back(micros(start, end));
            idle();
            continue;
        }
        window.enter(kTexts[pick(random)]);
        // Three ways in turn, so that they share the machine's noise: the
        // press with the repaint of the panel, the press with the repaint of
        // the whole window, and the press with its repaint timed apart.
        switch (n % 3) {
            case 0: {
                const auto start = Clock::now();
                window.controls.Command2.press();
                window.panel()->repaint();
                const auto end = Clock::now();
                if (timed) panel.push_back(micros(start, end));
                break;
            }
            case 1: {
                const auto start = Clock::now();
                window.controls.Command2.press();
                window.form->window()->repaint();
                const auto end = Clock::now();
                if (timed) whole.push_back(micros(start, end));
                break;
            }
            default: {
                const auto start = Clock::now();
                window.controls.Command2.press();
                const auto pressed = Clock::now();
                window.panel()->repaint();
                const auto end = Clock::now();
                if (timed) {
                    pressOnly.push_back(micros(start, pressed));
                    paintOnly.push_back(micros(pressed, end));
                }
                break;
            }
        }
        idle();
    }
    results("press.panel_repaint_us", panel);
    results("press.window_repaint_us", whole);
    results("press.handler_only_us", pressOnly);
    results("press.panel_repaint_only_us", paintOnly);
    results("press.overflow_with_message_box_us", overflow);
    const QSize size = window.form->window()->size();
    result("press.window_width_px", size.width());
    result("press.window_height_px", size.height());
    result("press.panel_width_px", window.panel()->width());
    result("press.panel_height_px", window.panel()->height());
    return 0;
}

// Presses with one line on the panel and with six lines compared, in two
// windows by turns, so that both share the machine's noise: each press with
// the repaint of its panel.
int benchCompare(int presses) {
    Window single, compared;
    QAction* comparing = compared.panel()->findChild<QAction*>(QStringLiteral("compareGraphs"));
    if (!comparing) {
        std::fprintf(stderr, "no item to compare lines\n");
        return 1;
    }
    comparing->trigger();
    std::mt19937 random(1);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kTexts) - 1);
    std::vector<double> one, six;
    const int warmup = std::max(100, presses / 10);
    auto timedPress = [](Window& window) {
        const auto start = Clock::now();
        window.controls.Command2.press();
        window.panel()->repaint();
        return micros(start, Clock::now());
    };
    for (int n = 0; n < warmup + presses; ++n) {
        const Texts& texts = kTexts[pick(random)];
        single.enter(texts);
        compared.enter(texts);
        const double alone = timedPress(single);
        idle();
        const double beside = timedPress(compared);
        idle();
        if (n < warmup) continue;
        one.push_back(alone);
        six.push_back(beside);
    }
    results("compare.one_line_us", one);
    results("compare.six_lines_us", six);
    return 0;
}

// Texts of a given length a pupil might paste: one number with all its
// digits, and a number followed by words.
QString pastedNumber(QString::size_type length) {
    QString text = QStringLiteral("1,");
    text.reserve(length);
    for (QString::size_type i = text.size(); i < length; ++i)
        text += QChar(static_cast<char16_t>(u'0' + i % 10));
    return text;
}

QString pastedWords(QString::size_type length) {
    const QString words = QStringLiteral(" и ещё немного текста");
    QString text = QStringLiteral("5");
    text.reserve(length);
    while (text.size() < length) text += words;
    text.truncate(length);
    return text;
}

// Ctrl+V in the box for b, its whole text selected, as a pupil pastes, and
// the event loop's repaint of what it changed.
double pasteMicros(Window& window, const QString& text) {
    auto* box = static_cast<QLineEdit*>(window.controls.Text2.widget());
    QGuiApplication::clipboard()->setText(text);
    idle();
    box->setFocus();
    box->selectAll();
    const auto start = Clock::now();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(box, &press);
    QApplication::sendEvent(box, &release);
    idle();
    return micros(start, Clock::now());
}

int benchPaste(int runs) {
    Window window;
    const struct {
        const char* name;
        QString text;
    } pastes[] = {{"number", pastedNumber(1000000)}, {"words", pastedWords(1000000)}};
    for (const auto& paste : pastes) {
        std::vector<double> pasted, pressed, painted;
        for (int n = -1; n < runs; ++n) {
            window.enter(kTexts[0]);
            const double pasteTime = pasteMicros(window, paste.text);
            if (window.controls.Text2.widget()->property("text").toString().size() != paste.text.size()) {
                std::fprintf(stderr, "the paste of %s was not taken whole\n", paste.name);
                return 1;
            }
            // The press, with the event loop's repaint of what it changed; and
            // then what any repaint of the box costs, at a blink of its cursor.
            const auto start = Clock::now();
            window.controls.Command2.press();
            idle();
            const auto pressEnd = Clock::now();
            window.controls.Text2.widget()->repaint();
            const auto paintEnd = Clock::now();
            if (n < 0) continue;
            pasted.push_back(pasteTime);
            pressed.push_back(micros(start, pressEnd));
            painted.push_back(micros(pressEnd, paintEnd));
        }
        const std::string name = std::string("paste.") + paste.name + "_1m";
        results(name + "_paste_us", pasted);
        results(name + "_press_us", pressed);
        results(name + "_box_repaint_us", painted);
    }
    // Ten million characters are refused, and the box keeps its text.
    std::vector<double> refused;
    const QString huge = pastedNumber(10000000);
    for (int n = 0; n < runs; ++n) {
        window.enter(kTexts[0]);
        refused.push_back(pasteMicros(window, huge));
        if (window.controls.Text2.text() != kTexts[0].b) {
            std::fprintf(stderr, "the paste of ten million characters was not refused\n");
            return 1;
        }
    }
    results("paste.refused_10m_paste_us", refused);
    result("paste.hwm_kib", statusKib("VmHWM"));
    return 0;
}

int benchCompute(int calls) {
    std::mt19937 random(2);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kTexts) - 1);
    std::vector<double> perCall;
    perCall.reserve(static_cast<std::size_t>(calls));
    std::size_t sink = 0;
    for (int i = -calls / 10; i < calls; ++i) {
        const Texts& texts = kTexts[pick(random)];
        const auto start = Clock::now();
        const auto graph = plot::computeGraph(texts.k, texts.b).graph;
        const auto end = Clock::now();
        // The result is used, so the call cannot be left out.
        sink += graph ? graph->description.size() : 1;
        if (i >= 0) perCall.push_back(std::chrono::duration<double, std::nano>(end - start).count());
    }
    // What reading the clock twice costs, which every figure above includes.
    std::vector<double> clock;
    for (int i = 0; i < 100000; ++i) {
        const auto start = Clock::now();
        const auto end = Clock::now();
        clock.push_back(std::chrono::duration<double, std::nano>(end - start).count());
    }
    results("compute.per_call_ns", perCall);
    result("compute.clock_overhead_ns.median", percentile(clock, 0.5));
    result("compute.sink", static_cast<double>(sink % 1000));
    return 0;
}

int benchMemory(int presses) {
    Window window;
    std::mt19937 random(3);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kTexts) - 1);
    result("memory.after_0.rss_kib", statusKib("VmRSS"));
    result("memory.after_0.hwm_kib", statusKib("VmHWM"));
    for (int i = 1; i <= presses; ++i) {
        // The first number too large comes before the 100th press, so that
        // what the first message box loads once is in both figures.
        if (i % 1000 == 50) {
            window.enter(kOverflow[static_cast<std::size_t>(i / 1000) % std::size(kOverflow)]);
            acceptMessageBoxSoon();
        } else {
            window.enter(kTexts[pick(random)]);
        }
        window.controls.Command2.press();
        window.panel()->repaint();
        idle();
        if (i == 100 || i == 1000 || i == 10000 || i == 100000 || i == presses) {
            const std::string at = "memory.after_" + std::to_string(i);
            result(at + ".rss_kib", statusKib("VmRSS"));
            result(at + ".hwm_kib", statusKib("VmHWM"));
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    runtime::prepareApplication(app::project().program);
    const std::string mode = argc > 1 ? argv[1] : "";
    const int count = argc > 2 ? std::atoi(argv[2]) : 0;
    if (mode == "press" && count > 0) return benchPress(count);
    if (mode == "compute" && count > 0) return benchCompute(count);
    if (mode == "memory" && count > 0) return benchMemory(count);
    if (mode == "paste" && count > 0) return benchPaste(count);
    if (mode == "compare" && count > 0) return benchCompare(count);
    std::fprintf(stderr, "usage: lp_press_bench press|compute|memory|paste COUNT\n");
    return 2;
}
