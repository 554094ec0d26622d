// The program's start-up as the program runs it, through runtime::runApplication:
// the window it shows at once, its first frame against the same form built and
// shown the plain way, the threads it leaves behind, and the fontconfig
// configuration it builds itself against fontconfig's own. The ThreadSanitizer
// build runs this test.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest>

#ifdef __linux__
#include <fontconfig/fontconfig.h>
#endif

#include <chrono>
#include <memory>

#include "app/handlers.h"
#include "runtime/run_application.h"

namespace {

// The program's six fonts, a family that is not installed, and two generic
// families, as fontconfig's requests.
constexpr const char* kFontRequests[] = {
    "Liberation Sans:pixelsize=13", "Liberation Sans:pixelsize=13:weight=bold",
    "Liberation Sans:pixelsize=16", "Liberation Sans:pixelsize=16:weight=bold:slant=italic",
    "Liberation Sans:pixelsize=18", "Liberation Sans:pixelsize=24",
    "Arial:pixelsize=13",           "sans-serif",
    "monospace:weight=bold",
};

#ifdef __linux__
// How a configuration resolves a request: the whole pattern of the best
// match, file, face and rendering settings alike.
QString resolve(FcConfig* config, const char* request) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(request));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    QString text;
    if (match) {
        FcChar8* name = FcNameUnparse(match);
        text = QString::fromUtf8(reinterpret_cast<const char*>(name));
        FcStrFree(name);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return text;
}
#endif

// What the run showed, read while its event loop ran.
struct Seen {
    int status = -1;
    bool exposed = false;
    bool maximized = false;
    QImage firstFrame;
    // The first frame as the platform shows it, read from the window's
    // backing store, which the start-up makes before the window shows.
    QImage onScreen;
    QImage plainFrame;
    QList<QSize> iconSizes;
    QHash<int, QImage> iconPixels;  // by side
    // How the configuration the start-up built resolved each font request:
    // Qt lets fontconfig go when the application ends.
    QHash<QByteArray, QString> resolved;
    qsizetype threadsBefore = -1, threadsAfter = -1;
};

Seen seen;

// The threads of this process, the test's own watchdog among them.
qsizetype threads() {
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

bool exposed(QWidget* window) {
    return window->windowHandle() && window->windowHandle()->isExposed();
}

// Runs the program's start-up with a project that, beside the program's own
// wiring, looks at the window once it is exposed, builds the same form the
// plain way to compare with, and then closes both, which ends the run.
void runTheStartUp() {
    static runtime::Project project{app::project().startupForm, nullptr, app::project().program};
    project.wireHandlers = [](runtime::Form& form) {
        app::project().wireHandlers(form);
        QWidget* window = form.window();
        auto* poll = new QTimer(window);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        QObject::connect(poll, &QTimer::timeout, window, [window, poll, deadline] {
            if (!exposed(window) && std::chrono::steady_clock::now() < deadline) return;
            poll->stop();
            seen.exposed = exposed(window);
            seen.maximized = window->isMaximized();
            seen.firstFrame = window->grab().toImage();
            seen.onScreen = window->screen()->grabWindow(window->winId()).toImage();
            seen.iconSizes = QApplication::windowIcon().availableSizes();
            for (const QSize& size : seen.iconSizes)
                seen.iconPixels[size.width()] = QApplication::windowIcon().pixmap(size).toImage();
#ifdef __linux__
            for (const char* request : kFontRequests)
                seen.resolved[request] = resolve(FcConfigGetCurrent(), request);
#endif
            const std::unique_ptr<runtime::Form> plain = runtime::loadStartupForm(app::project());
            plain->show();
            if (QTest::qWaitForWindowExposed(plain->window()))
                seen.plainFrame = plain->window()->grab().toImage();
            plain->window()->close();
            window->close();
        });
        poll->start(5);
    };
    int argc = 1;
    char name[] = "lineplot";
    char* argv[] = {name, nullptr};
    seen.threadsBefore = threads();
    seen.status = runtime::runApplication(argc, argv, project);
    seen.threadsAfter = threads();
}

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { runTheStartUp(); }

    void theWindowShowsMaximizedAndItsFirstFrameIsThePlainOne() {
        QCOMPARE(seen.status, 0);
        QVERIFY(seen.exposed);
        QVERIFY(seen.maximized);
        QVERIFY(!seen.firstFrame.isNull());
        QCOMPARE(seen.firstFrame.size(), seen.plainFrame.size());
        QVERIFY2(seen.firstFrame == seen.plainFrame,
                 "the start-up's first frame differs from the plain form's");
        QCOMPARE(seen.onScreen.size(), seen.firstFrame.size());
        QVERIFY2(seen.onScreen.convertToFormat(QImage::Format_RGB32) ==
                     seen.firstFrame.convertToFormat(QImage::Format_RGB32),
                 "the window's backing store does not hold what its controls paint");
        // The invitation's button, light cyan.
        QCOMPARE(seen.firstFrame.pixelColor(80, 92), QColor(192, 255, 255));
    }

    void theWindowHasItsIconInEverySize() {
        QCOMPARE(seen.iconSizes, (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}}));
    }

    // The pixels the build compiles in are the menu entry's PNGs, as a pixmap
    // holds them: premultiplied by their opacity.
    void theWindowIconIsTheMenuEntrysIcon_data() {
        QTest::addColumn<int>("side");
        for (int side : {16, 32, 48, 64}) QTest::addRow("%dx%d", side, side) << side;
    }

    void theWindowIconIsTheMenuEntrysIcon() {
        QFETCH(int, side);
        const QImage png(QStringLiteral(LINEPLOT_ICON_DIR "/" LINEPLOT_APP_ID "-%1.png").arg(side));
        QVERIFY(!png.isNull());
        const QImage shown = seen.iconPixels.value(side);
        QCOMPARE(shown.size(), png.size());
        QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 png.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }

    void noThreadOutlivesTheRun() {
        QVERIFY(seen.threadsBefore > 0);
        QCOMPARE(seen.threadsAfter, seen.threadsBefore);
    }

    void fontconfigResolvesEveryFontAsItsOwnConfigurationDoes_data() {
        QTest::addColumn<QByteArray>("request");
        for (const char* request : kFontRequests) QTest::newRow(request) << QByteArray(request);
    }

    void fontconfigResolvesEveryFontAsItsOwnConfigurationDoes() {
        QFETCH(QByteArray, request);
#ifdef __linux__
        static FcConfig* const own = FcInitLoadConfigAndFonts();
        QVERIFY(own);
        const QString expected = resolve(own, request.constData());
        QVERIFY(!expected.isEmpty());
        QCOMPARE(seen.resolved.value(request), expected);
#else
        QSKIP("fontconfig is Linux's: on Windows the program adds the font it brings itself");
#endif
    }
};

QTEST_APPLESS_MAIN(TestStartup)
#include "tst_startup.moc"
