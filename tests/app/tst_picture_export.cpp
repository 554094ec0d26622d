// Taking the picture away: the panel's menu and shortcuts, the copy on the
// clipboard, the saved PNG and PDF read back as pixels, a save that fails, and
// the Russian file dialog driven as a user would.
#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <errno.h>
#ifdef __linux__
#include <sys/mount.h>
#include <unistd.h>
#endif

#include <functional>
#include <optional>

#include "app/picture_clipboard.h"
#include "app/picture_rendering.h"
#include "app/save_dialog.h"
#include "tests/disk_fixture.h"
#include "tests/faded_check.h"
#include "tests/form_fixture.h"
#include "tests/picture_compare.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// Under wine, the offscreen platform's file dialog was seen to hang or fail
// these tests; the installed program's dialog is driven in a real window by
// tests/windows/test_installer.py instead. Wine names itself in ntdll.
bool underWine() {
#ifdef Q_OS_WIN
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
#else
    return false;
#endif
}
#define SKIP_THE_DIALOG_UNDER_WINE() \
    if (underWine()) QSKIP("Qt's file dialog on the offscreen platform hangs under wine")

const QString kDescription =
    QStringLiteral("Прямая y = x + 5 пересекает ось Y в точке 5, ось X в точке -5,0.");

// An image enlarged from pixels is made of 2 x 2 squares of one colour; one
// drawn at that size is not.
int squaresOfMoreThanOneColour(const QImage& image) {
    int found = 0;
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb c = image.pixel(x, y);
            if (image.pixel(x + 1, y) != c || image.pixel(x, y + 1) != c || image.pixel(x + 1, y + 1) != c)
                ++found;
        }
    return found;
}

// Runs act on the next modal window that is not the one open now, once it shows.
void whenModalOpens(std::function<void(QWidget*)> act) {
    QWidget* before = QApplication::activeModalWidget();
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, before, act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == before || !modal->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start(20);
}

// Presses the dialog's button, as a user would.
void pressSave(QFileDialog* dialog) {
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (button->text() == QStringLiteral("Сохранить")) return button->click();
    dialog->close();
}

// Picks a file type from the dialog's list with the keyboard, as a user would.
void chooseFileType(QFileDialog* dialog, int index) {
    for (QComboBox* types : dialog->findChildren<QComboBox*>()) {
        if (types->count() != dialog->nameFilters().size() || types->itemText(0) != dialog->nameFilters()[0])
            continue;
        types->setFocus();
        while (types->currentIndex() < index) QTest::keyClick(types, Qt::Key_Down);
        while (types->currentIndex() > index) QTest::keyClick(types, Qt::Key_Up);
    }
}

}  // namespace

class TestPictureExport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { configHome = qgetenv("XDG_CONFIG_HOME"); }
    void init() {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        shown = std::make_unique<ShownForm1>();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }
    void cleanup() {
        app::setSaveTargetChooser({});
        shown.reset();
        folder.reset();
        if (configHome.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", configHome);
    }

    // Nothing of it exists before the panel is first shown.
    void theCommandsAreMadeWithThePanel() {
        QVERIFY(shown->form->window()->findChildren<QAction*>().isEmpty());
        QTest::keyClick(shown->widget("Command1"), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        plot("1", "5");
        const QList<QAction*> actions = panel()->actions();
        QCOMPARE(actions.size(), 10);
        QCOMPARE(actions[0]->text(), QStringLiteral("Копировать рисунок"));
        QCOMPARE(actions[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
        QCOMPARE(actions[1]->text(), QStringLiteral("Сохранить рисунок…"));
        QCOMPARE(actions[1]->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        QCOMPARE(actions[2]->text(), QStringLiteral("Печать…"));
        QCOMPARE(actions[2]->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
        QCOMPARE(actions[3]->text(), QStringLiteral("Предварительный просмотр…"));
        QVERIFY(actions[3]->shortcut().isEmpty());
        QCOMPARE(actions[4]->text(), QStringLiteral("Сетка"));
        QCOMPARE(actions[4]->shortcut(), QKeySequence(QStringLiteral("Ctrl+G")));
        QVERIFY(actions[4]->isCheckable() && !actions[4]->isChecked());
        QCOMPARE(actions[5]->text(), QStringLiteral("Таблица значений"));
        QCOMPARE(actions[5]->shortcut(), QKeySequence(QStringLiteral("Ctrl+T")));
        QVERIFY(actions[5]->isCheckable() && !actions[5]->isChecked());
        QCOMPARE(actions[6]->text(), QStringLiteral("Контрастные цвета"));
        QVERIFY(actions[6]->shortcut().isEmpty());
        QVERIFY(actions[6]->isCheckable() && !actions[6]->isChecked());
        QCOMPARE(actions[7]->text(), QStringLiteral("Сравнивать графики"));
        QCOMPARE(actions[7]->shortcut(), QKeySequence(QStringLiteral("Ctrl+K")));
        QVERIFY(actions[7]->isCheckable() && !actions[7]->isChecked());
        QCOMPARE(actions[8]->text(), QStringLiteral("Очистить"));
        QCOMPARE(actions[8]->shortcut(), QKeySequence(Qt::Key_Delete));
        QCOMPARE(actions[9]->text(), QStringLiteral("Прослушать график"));
        QCOMPARE(actions[9]->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
        QVERIFY(actions[9]->toolTip().contains(QStringLiteral("Ctrl+L")));
        QVERIFY(actions[9]->toolTip().contains(QStringLiteral("пробел")));
        // «Очистить» waits for lines to compare.
        for (QAction* action : actions) QCOMPARE(action->isEnabled(), action != actions[8]);
        actions[7]->trigger();
        QVERIFY(actions[8]->isEnabled());
    }

    void theMenuOpensOnThePanel_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("right click") << "click";
        QTest::newRow("Shift+F10") << "shift+f10";
        QTest::newRow("the Menu key") << "menu";
    }
    void theMenuOpensOnThePanel() {
        QFETCH(QString, how);
        plot("1", "5");
        panel()->setFocus();
        if (how == "click") {
            QWindow* window = panel()->window()->windowHandle();
            QTest::mouseClick(window, Qt::RightButton, {},
                              panel()->mapTo(panel()->window(), QPoint(100, 100)));
        } else if (how == "shift+f10") {
            QTest::keyClick(panel(), Qt::Key_F10, Qt::ShiftModifier);
        } else {
            // What the X11 platform makes of the Menu key (tests/x11 presses the key itself).
            QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(0, 0),
                                      panel()->mapToGlobal(QPoint(0, 0)));
            QApplication::sendEvent(panel(), &request);
        }
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), QStringLiteral("pictureMenu"));
        QStringList items;
        for (QAction* action : menu->actions()) items << action->text();
        // A separator has no text.
        QCOMPARE(items, QStringList({"Копировать рисунок", "Сохранить рисунок…", "", "Печать…",
                                     "Предварительный просмотр…", "", "Сетка", "Таблица значений",
                                     "Контрастные цвета", "", "Сравнивать графики", "Очистить", "",
                                     "Прослушать график", "По размеру окна\tCtrl+9"}));
        QVERIFY(panel()->rect().contains(panel()->mapFromGlobal(menu->pos())));

        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/png")));
    }

    // Whichever control has the focus, and with the panel's own focus
    // highlight drawn on the screen.
    void theCopyIsThePanelDrawnAtTwiceItsSize_data() {
        QTest::addColumn<QString>("focus");
        QTest::newRow("the panel") << "Picture1";
        QTest::newRow("the box for k, nothing selected") << "Text1";
        QTest::newRow("ЖМИ!") << "Command2";
    }
    void theCopyIsThePanelDrawnAtTwiceItsSize() {
        QFETCH(QString, focus);
        plot("1", "5");
        const QImage screen = panel()->grab().toImage();
        const QImage expected = panelAtTwiceItsSize(panel());
        QCOMPARE(expected.size(), QSize(1010, 690));

        QWidget* focused = shown->widget(focus.toUtf8().constData());
        focused->setFocus();
        QCOMPARE(QApplication::focusWidget(), focused);
        if (focus == "Picture1") QVERIFY(panel()->grab().toImage() != screen);  // the highlight
        QTest::keyClick(focused, Qt::Key_C, Qt::ControlModifier);

        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        QVERIFY(copied->hasFormat(QStringLiteral("image/png")));
        const QImage image = QImage::fromData(copied->data(QStringLiteral("image/png")), "PNG");
        QCOMPARE(opaque(image), expected);
        QCOMPARE(copied->text(), kDescription);

        // Drawn at that size, not enlarged, and still the picture on the screen.
        QVERIFY(squaresOfMoreThanOneColour(image) > 1000);  // along the slope and the text
        const QImage enlarged = screen.scaled(screen.size() * 2);
        QCOMPARE(squaresOfMoreThanOneColour(enlarged), 0);
        QVERIFY(differenceBeyondAntiAliasing(image, enlarged) <= kAntiAliasing);
        QCOMPARE(image.dotsPerMeterX(), 7559);  // 192 dots an inch
    }

    // The picture is the panel at its layout's size whatever the zoom, and
    // taking it moves nothing on the screen, however far it is scrolled.
    void theCopyIsTheSameAtEveryZoom_data() {
        QTest::addColumn<int>("zoom");
        QTest::newRow("50 %") << 50;
        QTest::newRow("110 %") << 110;
        QTest::newRow("300 %") << 300;
    }
    void theCopyIsTheSameAtEveryZoom() {
        QFETCH(int, zoom);
        plot("1", "5");
        const QImage expected = panelAtTwiceItsSize(panel());
        shown->form->setZoom(zoom);
        auto* scroll = shown->widget<QScrollArea>("Form1_scroll");
        for (QScrollBar* bar : {scroll->horizontalScrollBar(), scroll->verticalScrollBar()})
            bar->setValue(bar->maximum());
        const QPoint scrolled(scroll->horizontalScrollBar()->value(), scroll->verticalScrollBar()->value());
        const QRect geometry = panel()->geometry();
        const QImage window = shown->form->window()->grab().toImage();

        QTest::keyClick(shown->widget("Text1"), Qt::Key_C, Qt::ControlModifier);
        const QByteArray png = QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("image/png"));
        QCOMPARE(opaque(QImage::fromData(png, "PNG")), expected);
        QCOMPARE(panel()->geometry(), geometry);
        QCOMPARE(QPoint(scroll->horizontalScrollBar()->value(), scroll->verticalScrollBar()->value()),
                 scrolled);
        QCOMPARE(shown->form->window()->grab().toImage(), window);
    }

    // After a refused press the picture taken is the earlier graph as the
    // screen shows it, faded, and its text says it is the earlier one.
    void aRefusedPressLeavesTheEarlierGraphFadedToTake() {
        plot("1", "5");
        // The panel's border, two pixels at twice the size, frames the picture and stays.
        const auto picture = [](const QImage& image) {
            return image.copy(image.rect().adjusted(2, 2, -2, -2));
        };
        const QImage plain = picture(panelAtTwiceItsSize(panel()));
        shown->widget<QLineEdit>("Text1")->clear();
        shown->type("Text1", "1/0");
        QCOMPARE(shown->pressExpectingMessage(),
                 QStringLiteral("Построение графика линейной функции|На ноль делить нельзя."));
        shown->activate();

        QTest::keyClick(shown->widget("Text2"), Qt::Key_C, Qt::ControlModifier);
        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        const QString copyFading = checkFadedHalfway(
            plain, picture(opaque(QImage::fromData(copied->data(QStringLiteral("image/png")), "PNG"))));
        QVERIFY2(copyFading.isEmpty(), qPrintable(copyFading));
        QCOMPARE(copied->text(), "Прежний график: " + kDescription);

        const QString path = folder->filePath(QStringLiteral("graph.png"));
        chooseTarget(path, app::PictureFormat::Png);
        QTest::keyClick(shown->widget("Text2"), Qt::Key_S, Qt::ControlModifier);
        const QString saveFading = checkFadedHalfway(plain, picture(opaque(QImage(path, "PNG"))));
        QVERIFY2(saveFading.isEmpty(), qPrintable(saveFading));
    }

    // The copy draws the panel without its focus ring; the screen keeps it.
    // Read from the window's backing store, which holds what was painted.
    void theFocusRingStaysOnTheScreenAfterACopy_data() {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QString>("how");
        QTest::newRow("Ctrl+C at 100 %") << 100 << "ctrl+c";
        QTest::newRow("Ctrl+C at 200 %") << 200 << "ctrl+c";
        QTest::newRow("the menu at 100 %") << 100 << "menu";
    }
    void theFocusRingStaysOnTheScreenAfterACopy() {
        QFETCH(int, zoom);
        QFETCH(QString, how);
        plot("1", "5");
        shown->form->setZoom(zoom);
        QWidget* window = shown->form->window();
        const auto onScreen = [this, window] {
            const QRect where(panel()->mapTo(window, QPoint()), panel()->size());
            return window->screen()->grabWindow(window->winId()).toImage().copy(where);
        };
        // The border is grey without the focus and in the highlight colour with it.
        const QColor grey(128, 128, 128);
        const auto border = [&onScreen] {
            const QImage image = onScreen();
            return QColor(image.pixel(0, image.height() / 2));
        };
        shown->widget("Text1")->setFocus();
        // QTest::qWaitFor rather than QTRY_*, which Qt 6.8 expands into a
        // narrowing of its timeout that fails a build with -Wconversion.
        if (!QTest::qWaitFor([&] { return border() == grey; })) QCOMPARE(border(), grey);
        panel()->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return border() != grey; }));
        const QImage ringed = onScreen();
        // The ring goes on inside the border, over the white inside.
        QVERIFY(QColor(ringed.pixel(2, ringed.height() / 2)) != QColor(Qt::white));

        if (how == "ctrl+c") {
            QTest::keyClick(panel(), Qt::Key_C, Qt::ControlModifier);
        } else {
            QTest::keyClick(panel(), Qt::Key_F10, Qt::ShiftModifier);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        }
        QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/png")));
        // Whatever the copy left to repaint is painted before the screen is read.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(onScreen(), ringed);
    }

    void ctrlCInABoxWithSelectedTextCopiesTheText() {
        plot("1,5", "5");
        auto* text1 = shown->widget<QLineEdit>("Text1");
        text1->setFocus();
        text1->selectAll();
        QTest::keyClick(text1, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1,5"));
        QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/png")));
    }

    void savesThePictureAsPng() {
        plot("1", "5");
        const QString path = folder->filePath(QStringLiteral("graph.png"));
        QString askedFolder, askedName;
        chooseTarget(path, app::PictureFormat::Png, &askedFolder, &askedName);
        QTest::keyClick(shown->widget("Text2"), Qt::Key_S, Qt::ControlModifier);

        QCOMPARE(askedName, QStringLiteral("График y = x + 5.png"));
        QCOMPARE(askedFolder, app::picturesFolder());
        QImage saved(path, "PNG");
        QCOMPARE(opaque(saved), panelAtTwiceItsSize(panel()));
        QCOMPARE(QDir(folder->path()).entryList(QDir::Files), QStringList({"graph.png"}));
    }

    // The name offered is the equation in words; the bar of a fraction, which
    // would part the name into folders, is the division slash there.
    void theNameOfferedIsTheEquationInWords_data() {
        QTest::addColumn<QString>("k");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("name");
        QTest::newRow("a fraction typed") << "1/3"
                                          << "-2"
                                          << QStringLiteral(
                                                 "График y = 1\u2215"
                                                 "3x - 2.png");
        QTest::newRow("a rounded slope") << "0,333333333333333x"
                                         << "-2" << QStringLiteral("График y = ≈0,333333x - 2.png");
    }
    void theNameOfferedIsTheEquationInWords() {
        QFETCH(QString, k);
        QFETCH(QString, b);
        QFETCH(QString, name);
        plot(k, b);
        QString askedName;
        chooseTarget(folder->filePath(QStringLiteral("graph.png")), app::PictureFormat::Png, nullptr,
                     &askedName);
        QTest::keyClick(shown->widget("Text2"), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(askedName, name);
    }

    void savesThePictureAsPdfInVectors_data() {
        QTest::addColumn<int>("zoom");
        QTest::newRow("100 %") << 100;
        QTest::newRow("200 %") << 200;
    }
    void savesThePictureAsPdfInVectors() {
        QFETCH(int, zoom);
        plot("1", "5");
        const QImage expected = panelAtTwiceItsSize(panel());
        shown->form->setZoom(zoom);
        const QString path = folder->filePath(QStringLiteral("graph.pdf"));
        chooseTarget(path, app::PictureFormat::Pdf);
        QTest::keyClick(shown->widget("Command2"), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(QFileInfo(path).size() > 0);

        const QString raster = folder->filePath(QStringLiteral("raster"));
        SKIP_WITHOUT_POPPLER();
        run("pdftoppm", {"-r", "192", "-png", "-singlefile", path, raster});
        const QImage pixels(raster + ".png", "PNG");
        QVERIFY2(!pixels.isNull(), "pdftoppm made no picture");
        QVERIFY2(std::abs(pixels.width() - 1010) <= 2 && std::abs(pixels.height() - 690) <= 2,
                 qPrintable(QString("%1 x %2").arg(pixels.width()).arg(pixels.height())));

        const int difference = differenceBeyondAntiAliasing(pixels, expected);
        QVERIFY2(difference <= kAntiAliasing, qPrintable(QString::number(difference)));
        // The comparison tells another line apart.
        shown->form->setZoom(100);
        plot("1", "-5");
        QVERIFY(differenceBeyondAntiAliasing(pixels, panelAtTwiceItsSize(panel())) > kAntiAliasing);

        // Its text is text and it holds no image.
        const QStringList words =
            run("pdftotext", {path, "-"}).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        for (const char* caption : {"Y", "X", "0", "10", "-10", "5", "-5,0"})
            QVERIFY2(words.contains(QString::fromUtf8(caption)), qPrintable(words.join(' ')));
        QCOMPARE(run("pdfimages", {"-list", path}).trimmed().split('\n').size(), 2);  // the heading only
    }

    // Wherever the write fails, on opening, writing, flushing or replacing,
    // every file in the folder stays as it was, and a message says why in
    // Russian. In a reason, %1 is the test's folder. The disk "small" is a
    // file system of 4 KiB mounted at disk/, which an older file fills, and
    // "read-only" the same made read-only; "bound" is another file mounted
    // over the one of that name, which the system then will not replace.
    void aSaveThatFailsIsToldAndLeavesNoFile_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("older");  // a file of that name is there before
        QTest::addColumn<QString>("locked");
        QTest::addColumn<QString>("disk");
        QTest::addColumn<QString>("reason");
        const auto row = [](const char* name, const QString& where, bool older, const char* locked,
                            const char* disk, const QString& reason) {
            QTest::newRow(name) << where << older << QString(locked) << QString(disk) << reason;
        };
        const QString tooLong = QString(130, QChar(u'я')) + ".png";  // 260 bytes; the dialog counts 130
        const QString noRoom = "На диске нет места.";
        row("a folder that takes no new files", "unwritable/older.png", true, "unwritable", "",
            "В папку «%1/unwritable» нельзя записывать.");
        row("a file that may not be replaced", "protected.png", true, "protected.png", "",
            "Файл защищён от записи.");
        row("a folder that is a file", "file/picture.png", false, "", "", "Папки «%1/file» нет.");
        row("a missing folder on the way", "nosub/../up2.png", false, "", "", "Папки «%1/nosub» нет.");
        row("a name too long", tooLong, false, "", "", "Имя файла слишком длинное.");
        row("a full disk, PNG over an older one", "disk/g2.png", true, "", "small", noRoom);
        row("a full disk, PDF over an older one", "disk/g3.pdf", true, "", "small", noRoom);
        row("a small disk, a new PNG", "disk/g2.png", false, "", "small", noRoom);
        row("a small disk, a new PDF", "disk/g3.pdf", false, "", "small", noRoom);
        row("a read-only disk", "disk/g2.png", true, "", "read-only", "Диск защищён от записи.");
        // Written whole, then refused at the rename: the system's own words.
        row("a file the system will not replace", "busy.png", true, "", "bound", qt_error_string(EBUSY));
    }
    void aSaveThatFailsIsToldAndLeavesNoFile() {
        QFETCH(QString, where);
        QFETCH(bool, older);
        QFETCH(QString, locked);
        QFETCH(QString, disk);
        QFETCH(QString, reason);
        plot("1", "5");
        const QString root = QDir(folder->path()).absolutePath();
        RefusingPlace place;
        const QString unmade = place.make(root, {where, older ? "older" : "", locked, disk});
        if (!unmade.isEmpty()) QSKIP(qPrintable(unmade));
        const QString path = root + "/" + where;
        const QMap<QString, QByteArray> files = filesUnder(root);
        chooseTarget(path, path.endsWith(".pdf") ? app::PictureFormat::Pdf : app::PictureFormat::Png);
        const QImage before = panel()->grab().toImage();

        QString told;
        whenModalOpens([&told](QWidget* box) {
            auto* message = qobject_cast<QMessageBox*>(box);
            told = message ? message->windowTitle() + "|" + message->text() : box->objectName();
            if (message) message->buttons().constFirst()->click();
        });
        QTest::keyClick(shown->widget("Text1"), Qt::Key_S, Qt::ControlModifier);

        if (reason.contains("%1")) reason = reason.arg(root);
        QCOMPARE(told, QString("Построение графика линейной функции|Не удалось сохранить файл «%1».\n%2")
                           .arg(QFileInfo(path).fileName(), reason));
        QCOMPARE(filesUnder(root), files);
        QCOMPARE(panel()->grab().toImage(), before);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    }

    // Root is stopped only by the immutable flag, which the system reports as
    // an operation not permitted; anyone else by the permission bits, as
    // permission denied. The rows of refusals run again without privileges.
    void theRefusalsAreToldAlikeWithoutPrivileges() {
#ifndef __linux__
        QSKIP("the rows above made no refusal on this system, so there is none to tell again");
#else
        if (geteuid() != 0) QSKIP("the test runs without privileges already, and the rows above were those");
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty()) QSKIP("setpriv is not installed");
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), QDir::tempPath());
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(setpriv, {"--reuid=65534", "--regid=65534", "--clear-groups",
                              QCoreApplication::applicationFilePath(),
                              "aSaveThatFailsIsToldAndLeavesNoFile:a folder that takes no new files",
                              "aSaveThatFailsIsToldAndLeavesNoFile:a file that may not be replaced"});
        QVERIFY(child.waitForFinished(60000));
        const QString output = QString::fromUtf8(child.readAll());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
        QVERIFY2(output.count("PASS   : TestPictureExport::aSaveThatFailsIsToldAndLeavesNoFile(") == 2,
                 qPrintable(output));
#endif
    }

    void aHiddenPanelCopiesAndSavesNothing() {
        plot("1", "5");
        bool asked = false;
        app::setSaveTargetChooser([&asked](QWidget*, const QString&, const QString&) {
            asked = true;
            return std::optional<app::SaveTarget>();
        });
        shown->controls.Picture1.setVisible(false);
        for (QAction* action : panel()->actions()) QVERIFY(!action->isEnabled());

        QTest::keyClick(shown->widget("Text1"), Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(shown->widget("Text1"), Qt::Key_S, Qt::ControlModifier);
        app::copyPicture(shown->controls.Picture1);
        QString lastFolder;
        app::savePicture(shown->controls.Picture1, lastFolder);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/png")));
        QVERIFY(!asked);

        shown->controls.Picture1.setVisible(true);
        QTest::keyClick(shown->widget("Text1"), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(asked);
    }

    // The dialog itself: Russian, in the Pictures folder, the name from the
    // line; a PDF by its file type; an existing file asked about first.
    void theDialogSavesWhereTheUserSays() {
        SKIP_THE_DIALOG_UNDER_WINE();
        const QString pictures = folder->filePath(QStringLiteral("Картинки"));
        QVERIFY(QDir().mkpath(pictures));
        usePicturesFolder(pictures);
        plot("-0,5", "2");

        QString seen;
        whenModalOpens([&seen](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog || !dialog->testOption(QFileDialog::DontUseNativeDialog)) {
                modal->close();
                return;
            }
            seen = dialog->windowTitle() + "|" + dialog->directory().absolutePath() + "|" +
                   QFileInfo(dialog->selectedFiles().value(0)).fileName() + "|" +
                   dialog->labelText(QFileDialog::Accept) + "|" + dialog->nameFilters().join(';');
            chooseFileType(dialog, 1);
            pressSave(dialog);
        });
        QTest::keyClick(shown->widget("Text1"), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(seen, QString("Сохранить рисунок|%1|График y = -0,5x + 2.png|Сохранить|"
                               "Рисунок PNG (*.png);Документ PDF (*.pdf)")
                           .arg(QDir(pictures).absolutePath()));
        QFile pdf(pictures + "/График y = -0,5x + 2.pdf");
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
        pdf.close();

        // The same name again: the dialog asks first; "no" keeps the file, "yes"
        // replaces it.
        for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
            QVERIFY(pdf.open(QIODevice::WriteOnly | QIODevice::Truncate) && pdf.write("older") > 0);
            pdf.close();
            shown->activate();
            QString question;
            whenModalOpens([&question, answer](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                if (!dialog) {
                    modal->close();
                    return;
                }
                chooseFileType(dialog, 1);
                whenModalOpens([&question, answer, dialog](QWidget* box) {
                    auto* message = qobject_cast<QMessageBox*>(box);
                    question = message ? message->text() : box->objectName();
                    if (message) message->button(answer)->click();
                    if (dialog->isVisible()) QTimer::singleShot(0, dialog, &QDialog::reject);
                });
                pressSave(dialog);
            });
            QTest::keyClick(shown->widget("Text1"), Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(question, QString("График y = -0,5x + 2.pdf уже существует.\nЗаменить его?"));
            QVERIFY(pdf.open(QIODevice::ReadOnly));
            QCOMPARE(pdf.read(5), answer == QMessageBox::Yes ? QByteArray("%PDF-") : QByteArray("older"));
            pdf.close();
        }
        QCOMPARE(QDir(pictures).entryList(QDir::Files).size(), 1);
    }

    // Within a run, the next save starts in the folder of the last one; a new
    // window, as in a new run, starts in the Pictures folder again.
    void theDialogStartsInTheFolderOfTheLastSave() {
        SKIP_THE_DIALOG_UNDER_WINE();
        const QString pictures = folder->filePath(QStringLiteral("Pictures"));
        const QString elsewhere = folder->filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(pictures) && QDir().mkpath(elsewhere));
        usePicturesFolder(pictures);
        plot("1", "5");
        QStringList opened;
        // Goes to the folder, if one is given, as the dialog's list of places
        // would, then types the name into its box and presses «Сохранить».
        const auto saveAs = [this, &opened](const QString& goTo, const QString& typed) {
            whenModalOpens([&opened, goTo, typed](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
                if (!name) return modal->close(), void();
                opened << dialog->directory().absolutePath();
                if (!goTo.isEmpty()) dialog->setDirectory(goTo);
                name->setFocus();
                QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(name, typed);
                pressSave(dialog);
                if (dialog->isVisible()) dialog->reject();  // the name was not taken
            });
            shown->activate();
            QTest::keyClick(shown->widget("Text1"), Qt::Key_S, Qt::ControlModifier);
        };
        saveAs(elsewhere, "first.png");
        saveAs({}, "second.png");
        QCOMPARE(QDir(elsewhere).entryList(QDir::Files), QStringList({"first.png", "second.png"}));

        shown = std::make_unique<ShownForm1>();
        plot("1", "5");
        saveAs({}, "third.png");
        QCOMPARE(opened, QStringList({pictures, elsewhere, pictures}));
        QCOMPARE(QDir(pictures).entryList(QDir::Files), QStringList({"third.png"}));
    }

    void theDialogFallsBackToHome() {
        SKIP_THE_DIALOG_UNDER_WINE();
        usePicturesFolder(folder->filePath(QStringLiteral("нет такой папки")));
        QCOMPARE(app::picturesFolder(), QDir::homePath());
        const QString pictures = folder->filePath(QStringLiteral("Pictures"));
        QVERIFY(QDir().mkpath(pictures));
        usePicturesFolder(pictures);
        QCOMPARE(app::picturesFolder(), pictures);
    }

private:
    QWidget* panel() const {
        return shown->widget("Picture1");
    }

    void plot(const QString& k, const QString& b) {
        if (!shown->widget("Text1")->isVisible()) shown->click("Command1");
        for (auto [name, text] : {std::pair{"Text1", k}, std::pair{"Text2", b}}) {
            shown->widget<QLineEdit>(name)->clear();
            shown->type(name, text);
        }
        shown->click("Command2");
        QVERIFY(panel()->isVisible());
    }

    void chooseTarget(const QString& path, app::PictureFormat format, QString* askedFolder = nullptr,
                      QString* askedName = nullptr) {
        app::setSaveTargetChooser([=](QWidget*, const QString& start, const QString& name) {
            if (askedFolder) *askedFolder = start;
            if (askedName) *askedName = name;
            return std::optional<app::SaveTarget>(app::SaveTarget{path, format});
        });
    }

    // The XDG user folders are read from the configuration home.
    void usePicturesFolder(const QString& pictures) {
        const QString config = folder->filePath(QStringLiteral("config"));
        QVERIFY(QDir().mkpath(config));
        QFile dirs(config + "/user-dirs.dirs");
        QVERIFY(dirs.open(QIODevice::WriteOnly | QIODevice::Truncate));
        dirs.write("XDG_PICTURES_DIR=\"" + pictures.toUtf8() + "\"\n");
        dirs.close();
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
    }

    QByteArray configHome;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<ShownForm1> shown;
};

LINEPLOT_TEST_MAIN(TestPictureExport)
#include "tst_picture_export.moc"
