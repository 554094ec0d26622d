// The printed sheet as it comes out of the printing module onto a printer
// whose output is a PDF file, read back by poppler's tools: where the picture
// stands and how wide it is on the paper, that it is the panel and in
// vectors, its lines kept within its frame, and what text the sheet holds
// besides; and a print into a file, which fails as a save does and replaces
// an older file only when whole.
#include <QComboBox>
#include <QDir>
#include <QLibrary>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "app/printed_sheet.h"
#include "runtime/printing/printing.h"
#include "tests/disk_fixture.h"
#include "tests/form_fixture.h"
#include "tests/picture_compare.h"
#include "tests/qt_compat_test.h"

namespace {

constexpr QRgb kBorderGrey = qRgb(128, 128, 128);
// 254 dots an inch are ten a millimetre.
constexpr int kDotsPerMillimetre = 10;
// The picture is 7575 x 5175 twips, 1440 an inch.
constexpr double kPictureWidthMillimetres = 7575 / 1440.0 * 25.4;
constexpr double kPictureHeightMillimetres = 5175 / 1440.0 * 25.4;

// A word of the text poppler finds on a page, with its top in points.
struct Word {
    QString text;
    double top = 0;
};

QList<Word> wordsOf(const QString& pdf) {
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="[\d.]+" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re"));
    QList<Word> words;
    for (QRegularExpressionMatchIterator match = word.globalMatch(run("pdftotext", {"-bbox", pdf, "-"}));
         match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        words.push_back({found.captured(2), found.captured(1).toDouble()});
    }
    return words;
}

// The lines of the words whose tops are within a point of each other, top first.
QStringList linesOf(const QList<Word>& words, double below) {
    QList<Word> sorted;
    for (const Word& word : words)
        if (word.top >= below) sorted.push_back(word);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Word& a, const Word& b) { return a.top < b.top - 1; });
    QStringList lines;
    double lineTop = -10;
    for (const Word& word : sorted) {
        if (word.top > lineTop + 1) {
            lines.push_back(word.text);
            lineTop = word.top;
        } else {
            lines.back() += ' ' + word.text;
        }
    }
    return lines;
}

// The panel's frame on a page: the columns and rows that hold a long run of
// its grey border, from the first to the last.
QRect frameOn(const QImage& page) {
    const auto isBorder = [&page](int x, int y) {
        const QRgb pixel = page.pixel(x, y);
        return qRed(pixel) == qBlue(pixel) && std::abs(qGray(pixel) - qGray(kBorderGrey)) <= 16;
    };
    const auto runs = [&](bool columns) {
        QList<int> found;
        const int across = columns ? page.width() : page.height(),
                  along = columns ? page.height() : page.width();
        for (int i = 0; i < across; ++i) {
            int inRow = 0, longest = 0;
            for (int j = 0; j < along; ++j) {
                inRow = (columns ? isBorder(i, j) : isBorder(j, i)) ? inRow + 1 : 0;
                longest = std::max(longest, inRow);
            }
            if (longest > 300) found.push_back(i);
        }
        return found;
    };
    const QList<int> columns = runs(true), rows = runs(false);
    if (columns.isEmpty() || rows.isEmpty()) return {};
    return QRect(QPoint(columns.front(), rows.front()), QPoint(columns.back(), rows.back()));
}
}  // namespace

class TestPrintedSheet : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // No scheduler answers there: the tests see no printer, whatever
        // this machine has set up.
        qputenv("CUPS_SERVER",
                QFile::encodeName(QDir::temp().filePath(QStringLiteral("lineplot-no-cups.sock"))));
        static QLibrary library(QStringLiteral(LINEPLOT_PRINTING_MODULE_FILE));
        using Entry = const runtime::printing::Module* (*)();
        const auto entry = reinterpret_cast<Entry>(library.resolve(runtime::printing::kModuleEntry));
        QVERIFY2(entry, qPrintable(library.errorString()));
        module = entry();
        QCOMPARE(module->version, runtime::printing::kModuleVersion);
    }
    void init() {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        // The files the module makes for itself go into aside/, which the
        // tests see empty again once a print is over.
        QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("aside")));
        systemTemporaryFolder = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(folder->filePath(QStringLiteral("aside"))));
        shown = std::make_unique<ShownForm1>();
    }
    void cleanup() {
        shown.reset();
        if (systemTemporaryFolder.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", systemTemporaryFolder);
        folder.reset();
    }

    // The sheet is laid out on the whole paper, whatever its printable part:
    // the expected places are worked out from the paper's and the picture's
    // sizes in millimetres.
    void thePictureStandsAtItsTrueSizeCentredAtTheTop_data() {
        QTest::addColumn<QSizeF>("paper");
        QTest::addColumn<QMarginsF>("margins");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("width");
        const double a4Left = (210 - kPictureWidthMillimetres) / 2;
        // A printer that prints almost to the edge still leaves the 15 mm of a worksheet.
        QTest::newRow("A4, narrow margins")
            << QSizeF(210, 297) << QMarginsF(4, 4, 4, 4) << a4Left << 15.0 << kPictureWidthMillimetres;
        QTest::newRow("A4, a wide top margin")
            << QSizeF(210, 297) << QMarginsF(10, 25, 10, 10) << a4Left << 25.0 << kPictureWidthMillimetres;
        // Margins of other widths left and right do not move it off the middle.
        QTest::newRow("A4, uneven sides")
            << QSizeF(210, 297) << QMarginsF(30, 10, 5, 10) << a4Left << 15.0 << kPictureWidthMillimetres;
        QTest::newRow("Letter") << QSizeF(215.9, 279.4) << QMarginsF(6.35, 6.35, 6.35, 6.35)
                                << (215.9 - kPictureWidthMillimetres) / 2 << 15.0 << kPictureWidthMillimetres;
        // Only a paper narrower than the picture has it made smaller, to
        // what can be printed: 105 - 2 * 5 mm.
        QTest::newRow("A6, narrower than the picture")
            << QSizeF(105, 148) << QMarginsF(5, 5, 5, 5) << 5.0 << 15.0 << 95.0;
    }
    void thePictureStandsAtItsTrueSizeCentredAtTheTop() {
        QFETCH(QSizeF, paper);
        QFETCH(QMarginsF, margins);
        QFETCH(double, left);
        QFETCH(double, top);
        QFETCH(double, width);
        shown->plot("1", "5");
        const QString pdf = print(QPageLayout(QPageSize(paper, QPageSize::Millimeter), QPageLayout::Portrait,
                                              margins, QPageLayout::Millimeter));
        QVERIFY(!pdf.isEmpty());
        SKIP_WITHOUT_POPPLER();
        const QString pages = run("pdfinfo", {pdf});
        QVERIFY2(pages.contains(QRegularExpression("Pages:\\s+1\n")), qPrintable(pages));

        const QImage page = raster(pdf, kDotsPerMillimetre * 254 / 10);
        // Qt keeps a paper's size in whole points.
        QVERIFY(std::abs(page.width() - paper.width() * kDotsPerMillimetre) <= 3);
        const QRect frame = frameOn(page);
        QVERIFY2(!frame.isEmpty(), "no border on the page");
        const double tolerance = 1.5;  // dots: a pixel's rounding at 254 an inch
        const auto near = [tolerance](double dots, double millimetres) {
            return std::abs(dots - millimetres * kDotsPerMillimetre) <= tolerance;
        };
        const QString found = QString("left %1, top %2, %3 x %4 dots")
                                  .arg(frame.left())
                                  .arg(frame.top())
                                  .arg(frame.width())
                                  .arg(frame.height());
        QVERIFY2(near(frame.left(), left), qPrintable(found));
        QVERIFY2(near(frame.top(), top), qPrintable(found));
        QVERIFY2(near(frame.width(), width), qPrintable(found));
        QVERIFY2(near(frame.height(), width * kPictureHeightMillimetres / kPictureWidthMillimetres),
                 qPrintable(found));
    }

    // The picture is the panel drawn at the paper's resolution: read back at
    // 192 dots an inch it is the panel at twice its size. The paper, 606
    // points wide, and its top margin of 45 points put the picture on whole
    // dots: 303 from the left, (606 * 192 / 72 - 1010) / 2, and 120 from the top.
    void thePrintedPictureIsThePanel() {
        shown->plot("2", "-3");
        QTest::keyClick(shown->widget("Command1"), Qt::Key_K, Qt::ControlModifier);
        QTest::keyClick(shown->widget("Command1"), Qt::Key_G, Qt::ControlModifier);
        shown->plot("-1/2", "4");
        const QImage expected = panelAtTwiceItsSize(shown->widget("Picture1"));
        const QString pdf =
            print(QPageLayout(QPageSize(QSize(606, 842), QPageSize::Point), QPageLayout::Portrait,
                              QMarginsF(10, 45, 10, 10), QPageLayout::Point));
        QVERIFY(!pdf.isEmpty());
        SKIP_WITHOUT_POPPLER();
        const QImage page = raster(pdf, 192);
        const QImage printed = page.copy(303, 120, expected.width(), expected.height());
        const int difference = differenceBeyondAntiAliasing(printed, expected);
        QVERIFY2(difference <= kAntiAliasing, qPrintable(QString::number(difference)));
        // The comparison tells another picture apart.
        shown->plot("-1/2", "-4");
        QVERIFY(differenceBeyondAntiAliasing(printed, panelAtTwiceItsSize(shown->widget("Picture1"))) >
                kAntiAliasing);
        // Vectors only: pdfimages lists its heading alone.
        QCOMPARE(run("pdfimages", {"-list", pdf}).trimmed().split('\n').size(), 2);
    }

    // A steep line leaves the panel at its top and bottom; on paper, as on the
    // screen, it stops at the frame. Read back at ten dots a millimetre, the
    // three millimetres above and below the frame are white paper, and the
    // frame is the grey of its border where the line meets it.
    void aLineStopsAtThePanelsFrame_data() {
        QTest::addColumn<bool>("comparing");
        QTest::newRow("the line") << false;
        QTest::newRow("a line compared, in dashes") << true;
    }
    void aLineStopsAtThePanelsFrame() {
        QFETCH(bool, comparing);
        shown->plot("50", "0");
        if (comparing) {
            QTest::keyClick(shown->widget("Command1"), Qt::Key_K, Qt::ControlModifier);
            shown->plot("-50", "0");
        }
        const QString pdf = print(a4());
        QVERIFY(!pdf.isEmpty());
        SKIP_WITHOUT_POPPLER();
        const QImage page = raster(pdf, kDotsPerMillimetre * 254 / 10);
        const QRect frame = frameOn(page);
        QVERIFY2(!frame.isEmpty(), "no border on the page");
        QStringList outside;
        for (int x = frame.left(); x <= frame.right(); ++x)
            for (int d = 1; d <= 3 * kDotsPerMillimetre; ++d)
                for (const int y : {frame.top() - d, frame.bottom() + d})
                    if (page.pixel(x, y) != qRgb(255, 255, 255))
                        outside.push_back(QString("(%1, %2) %3").arg(x).arg(y).arg(page.pixel(x, y), 6, 16));
        QVERIFY2(outside.isEmpty(), qPrintable(outside.mid(0, 20).join(", ")));
        QStringList onBorder;
        for (int x = frame.left(); x <= frame.right(); ++x)
            for (const int y : {frame.top(), frame.top() + 1, frame.bottom() - 1, frame.bottom()})
                if (page.pixel(x, y) != page.pixel(frame.left() + 40, y))
                    onBorder.push_back(QString("(%1, %2) %3").arg(x).arg(y).arg(page.pixel(x, y), 6, 16));
        QVERIFY2(onBorder.isEmpty(), qPrintable(onBorder.mid(0, 20).join(", ")));
    }

    // Under the picture, whose bottom is 15 + 91.3 mm = 301 points from the
    // top, stand the equations, oldest first, then the table while it is shown.
    void theSheetHoldsTheEquationsAndTheTableUnderThePicture_data() {
        QTest::addColumn<bool>("comparing");
        QTest::addColumn<bool>("table");
        QTest::addColumn<QStringList>("under");
        QTest::newRow("one line") << false << false << QStringList{"y = 2x - 3"};
        QTest::newRow("one line and its table")
            << false << true
            << QStringList{"y = 2x - 3", "x = -2 x = -1 x = 0 x = 1 x = 2", "y = 2x - 3 -7 -5 -3 -1 1"};
        QTest::newRow("two lines compared, and the table")
            << true << true
            << QStringList{"y = x + 1", "y = 2x - 3", "x = -2 x = -1 x = 0 x = 1 x = 2",
                           "y = x + 1 -1 0 1 2 3", "y = 2x - 3 -7 -5 -3 -1 1"};
    }
    void theSheetHoldsTheEquationsAndTheTableUnderThePicture() {
        QFETCH(bool, comparing);
        QFETCH(bool, table);
        QFETCH(QStringList, under);
        // The picture's commands work once it shows.
        shown->plot(comparing ? "1" : "2", comparing ? "1" : "-3");
        if (comparing) QTest::keyClick(shown->widget("Command1"), Qt::Key_K, Qt::ControlModifier);
        if (table) QTest::keyClick(shown->widget("Command1"), Qt::Key_T, Qt::ControlModifier);
        if (comparing) shown->plot("2", "-3");
        const QString pdf = print(a4());
        QVERIFY(!pdf.isEmpty());
        SKIP_WITHOUT_POPPLER();
        const QList<Word> words = wordsOf(pdf);
        constexpr double pictureBottomPoints = (15 + kPictureHeightMillimetres) / 25.4 * 72;
        QCOMPARE(linesOf(words, pictureBottomPoints), under);
        // The picture's own captions are text too.
        QStringList captions;
        for (const Word& word : words)
            if (word.top < pictureBottomPoints) captions.push_back(word.text);
        for (const char* caption : {"10", "-10", "Y", "X", "0", "-3", "1,5"})
            QVERIFY2(captions.contains(QString::fromUtf8(caption)), qPrintable(captions.join(' ')));
    }

    // Ctrl+P opens Qt's dialog, in Russian; with no printer at all it offers
    // to print into a PDF file alone. Closing it prints nothing and says
    // nothing. (The file's name, which Qt fills in on X11 alone, is the
    // window test's.)
    void theDialogIsRussianAndWithoutAPrinterOffersAFile() {
#ifdef Q_OS_WIN
        QSKIP(
            "Windows' own print dialog is a window of the system's, not a widget of Qt's: the test can "
            "neither "
            "read nor close it");
#endif
        shown->plot("2", "-3");
        QString title;
        QStringList printers;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog) return;
            title = dialog->windowTitle();
            if (auto* list = dialog->findChild<QComboBox*>(QStringLiteral("printers")))
                for (int i = 0; i < list->count(); ++i) printers.push_back(list->itemText(i));
            dialog->close();
        });
        QTest::keyClick(shown->widget("Command1"), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(title, QStringLiteral("Печать"));
        QCOMPARE(printers, QStringList{QStringLiteral("Печать в файл (PDF)")});
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // A point the mouse merely points at, as it does when it opens the
    // picture's menu, is left out; one a click holds is printed. At the
    // panel's (281, 10) the pointer is at x = 2 on y = x + 5.
    void onlyAHeldPointIsPrinted() {
        shown->plot("1", "5");
        QWidget* inside = shown->widget("Picture1_inside");
        QTest::mouseMove(inside, QPoint(281, 10));
        QVERIFY(shown->controls.Readout.visible());
        QString pdf = print(a4());
        QVERIFY(!pdf.isEmpty());
        QStringList words;
        SKIP_WITHOUT_POPPLER();
        for (const Word& word : wordsOf(pdf)) words.push_back(word.text);
        QVERIFY2(!words.contains(QStringLiteral("(2;")), qPrintable(words.join(' ')));

        QTest::mouseClick(inside, Qt::LeftButton, {}, QPoint(281, 10));
        pdf = print(a4());
        QVERIFY(!pdf.isEmpty());
        words.clear();
        for (const Word& word : wordsOf(pdf)) words.push_back(word.text);
        QVERIFY2(words.contains(QStringLiteral("(2;")) && words.contains(QStringLiteral("7)")),
                 qPrintable(words.join(' ')));
    }

    // The title is the queue's name of the job, and the PDF's: the equation
    // in words, with the pupil's own fraction.
    void theJobIsTitledWithTheEquation() {
        shown->plot("1", "5");
        const QString pdf = print(a4());
        QVERIFY(!pdf.isEmpty());
        SKIP_WITHOUT_POPPLER();
        QVERIFY(run("pdfinfo", {pdf}).contains(QStringLiteral("Title:           График y = x + 5\n")));
        // A print into a file is offered the name a save offers, which parts
        // no folders, and goes into it.
        shown->plot("1/3", "-2");
        runtime::printing::Job job;
        QCOMPARE(printInto(folder->filePath(QStringLiteral("sheet.pdf")), a4(), &job).outcome,
                 runtime::printing::Outcome::Printed);
        QCOMPARE(job.fileName, QStringLiteral("График y = 1\u2215"
                                              "3x - 2.pdf"));
        const QString fraction = folder->filePath(job.fileName);
        QCOMPARE(printInto(fraction).outcome, runtime::printing::Outcome::Printed);
        QVERIFY(
            run("pdfinfo", {fraction}).contains(QStringLiteral("Title:           График y = 1/3x - 2\n")));
    }

    // A print into a PDF file fails as a save does: wherever the write fails,
    // every file in the folder stays as it was, and the message says why in
    // Russian. The sheet takes some 10 kB; the disk "small" holds 16 KiB, of
    // which an older sheet of that size takes 12, or 8 KiB, too small for a
    // sheet by itself (tests/disk_fixture.h). The folder aside/, where the
    // module makes files of its own, is empty again; on a full disk of its
    // own the module knows no reason, and the file chosen is left alone.
    void aPrintIntoAFileThatFailsIsToldAndLeavesTheFolderAsItWas_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QByteArray>("older");  // a file of that name there before, unless empty
        QTest::addColumn<QString>("locked");
        QTest::addColumn<QString>("disk");
        QTest::addColumn<QString>("room");
        QTest::addColumn<bool>("asideOnTheDisk");
        QTest::addColumn<QString>("reason");
        const auto row = [](const char* name, const char* where, const QByteArray& older, const char* locked,
                            const char* disk, const char* room, const QString& reason,
                            bool asideOnTheDisk = false) {
            QTest::newRow(name) << QString(where) << older << QString(locked) << QString(disk)
                                << QString(room) << asideOnTheDisk << reason;
        };
        const QByteArray sheet(10000, '%'), none;
        const QString noRoom = QStringLiteral("На диске нет места.");
        row("a full disk, over an older sheet", "disk/old.pdf", sheet, "", "small", "16k", noRoom);
        row("a small disk, a new file", "disk/new.pdf", none, "", "small", "8k", noRoom);
        row("a read-only disk", "disk/old.pdf", sheet, "", "read-only", "16k", "Диск защищён от записи.");
        row("a folder that takes no new files", "unwritable/old.pdf", sheet, "unwritable", "", "",
            "В папку «%1/unwritable» нельзя записывать.");
        row("a file that may not be replaced", "protected.pdf", sheet, "protected.pdf", "", "",
            "Файл защищён от записи.");
        row("a folder that is not there", "missing/sheet.pdf", none, "", "", "", "Папки «%1/missing» нет.");
        row("the module's own folder on a full disk", "old.pdf", sheet, "", "small", "8k", "", true);
    }
    void aPrintIntoAFileThatFailsIsToldAndLeavesTheFolderAsItWas() {
        QFETCH(QString, where);
        QFETCH(QByteArray, older);
        QFETCH(QString, locked);
        QFETCH(QString, disk);
        QFETCH(QString, room);
        QFETCH(bool, asideOnTheDisk);
        QFETCH(QString, reason);
        shown->plot("1", "5");
        const QString root = QDir(folder->path()).absolutePath();
        RefusingPlace place;
        const QString unmade = place.make(root, {where, older, locked, disk, room});
        if (!unmade.isEmpty()) QSKIP(qPrintable(unmade));
        if (asideOnTheDisk) qputenv("TMPDIR", QFile::encodeName(root + "/disk"));
        const QMap<QString, QByteArray> files = filesUnder(root);
        QString told;
        QTimer::singleShot(0, [&told] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                told = box->windowTitle() + "|" + box->text();
                box->buttons().constFirst()->click();
            }
        });
        const runtime::printing::Result result = printInto(root + "/" + where);
        QCOMPARE(result.outcome, runtime::printing::Outcome::Failed);
        if (reason.contains("%1")) reason = reason.arg(root);
        QCOMPARE(told, "Построение графика линейной функции|Не удалось напечатать рисунок." +
                           (reason.isEmpty() ? QString() : "\n" + reason));
        QCOMPARE(filesUnder(root), files);
    }

    // Over an older file, the sheet is made whole aside and then takes the
    // older file's name in one step: not a byte is written into the older
    // file, so a print stopped midway, by a kill or a full disk, leaves it as
    // it was. Held open, the older file still reads what it held; the name
    // holds the whole sheet, and nothing else is left in the folder.
    void aPrintOverAnOlderFileLeavesItWholeUntilTheSheetTakesItsName() {
#ifdef Q_OS_WIN
        QSKIP(
            "Windows replaces no file that is open, and the test holds the older sheet open to read it "
            "after");
#endif
        shown->plot("1", "5");
        const QString root = QDir(folder->path()).absolutePath(), path = root + "/old.pdf";
        writeFile(path, "older");
        QFile older(path);
        QVERIFY(older.open(QIODevice::ReadOnly));
        QMap<QString, QByteArray> files = filesUnder(root);
        QCOMPARE(printInto(path).outcome, runtime::printing::Outcome::Printed);
        QCOMPARE(older.readAll(), QByteArray("older"));
        const QByteArray sheet = filesUnder(root).value("old.pdf");
        QVERIFY2(sheet.startsWith("%PDF-") && sheet.trimmed().endsWith("%%EOF"), sheet.left(64).constData());
        files["old.pdf"] = sheet;
        QCOMPARE(filesUnder(root), files);
        SKIP_WITHOUT_POPPLER();
        QVERIFY(run("pdftotext", {path, "-"}).remove(u' ').contains(QStringLiteral("y=x+5")));
    }

private:
    static QPageLayout a4() {
        return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                           QPageLayout::Millimeter);
    }

    // Ctrl+P, with the module printing the sheet into a PDF file as its
    // dialog prints on the printer chosen; the file's path, or nothing.
    QString print(const QPageLayout& layout) const {
        const QString path = folder->filePath(QStringLiteral("sheet.pdf"));
        return printInto(path, layout).outcome == runtime::printing::Outcome::Printed ? path : QString();
    }

    // Ctrl+P, with the module printing the sheet into the PDF file at path as
    // its dialog prints into the file chosen there; how that went, and the
    // job it was given.
    runtime::printing::Result printInto(const QString& path, const QPageLayout& layout = a4(),
                                        runtime::printing::Job* given = nullptr) const {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        if (!printer.setPageLayout(layout)) return {runtime::printing::Outcome::Failed, "no such page"};
        runtime::printing::Result result;
        app::setPrintDialog([&](QWidget*, const runtime::printing::Job& job) {
            if (given) *given = job;
            result = module->printOn(printer, job);
            return result;
        });
        QTest::keyClick(shown->widget("Command1"), Qt::Key_P, Qt::ControlModifier);
        app::setPrintDialog({});
        return result;
    }

    // A shortcut with Ctrl, and "title|text" of the message box it opens,
    // which is then closed.
    QString pressExpectingMessage(Qt::Key key) const {
        QString seen;
        QTimer::singleShot(0, [&seen] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                seen = box->windowTitle() + "|" + box->text();
                box->buttons().constFirst()->click();
            }
        });
        QTest::keyClick(shown->widget("Command1"), key, Qt::ControlModifier);
        return seen;
    }

    QImage raster(const QString& pdf, int dotsPerInch) const {
        const QString stem = folder->filePath(QStringLiteral("page"));
        run("pdftoppm", {"-r", QString::number(dotsPerInch), "-png", "-singlefile", pdf, stem});
        return QImage(stem + ".png", "PNG").convertToFormat(QImage::Format_RGB32);
    }

    const runtime::printing::Module* module = nullptr;
    QByteArray systemTemporaryFolder;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<ShownForm1> shown;
};

LINEPLOT_TEST_MAIN(TestPrintedSheet)
#include "tst_printed_sheet.moc"
