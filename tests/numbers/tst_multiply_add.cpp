// a × b + c rounded once, compared bit for bit with the exact sum rounded to
// the nearest double, where rounding the product first would show.
#include "numbers/multiply_add.h"

#include <QtTest>

#include <bit>
#include <cstdint>
#include <limits>

class TestMultiplyAdd : public QObject {
    Q_OBJECT

private slots:
    void roundsTheExactSumOnce_data() {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("c");
        QTest::addColumn<double>("expected");
        // MinGW's fma rounds this one a bit too far from zero.
        QTest::newRow("a last bit") << 0x1.ab5b8768845f4p+0 << 0x1.47993742f825ep+0 << -0x1.08a711123dacap+16
                                    << -0x1.08a4ee308dc1cp+16;
        // c cancels the product's leading bits: what is left are the bits of
        // the product below 64, which a product rounded to a long double has
        // lost.
        QTest::newRow("the product's last bits")
            << 1.2554451207177106 << 1.358535520350449 << -1.7055667903453988 << 0x1.2e43051116f41p-42;
        QTest::newRow("the product's last bits, another")
            << 1.942450228163572 << 1.7398985304937007 << -3.3796662975388143 << 0x1.3771031d9898ap-43;
        QTest::newRow("a negative remainder")
            << 1.5300406668901374 << 1.8403473177006011 << -2.8158062372841344 << -0x1.17e29185020efp-45;
        QTest::newRow("a whole sum") << 3.0 << 4.0 << 5.0 << 17.0;
        // The product alone lies beyond the largest double, the sum does not.
        QTest::newRow("kx beyond the largest double") << -1.43 << 1.4e308 << 1e308 << -1.002e308;
        QTest::newRow("a sum beyond the largest double")
            << 1e308 << 10.0 << 1.0 << std::numeric_limits<double>::infinity();
        QTest::newRow("a product far below c") << 1e-300 << 1e-300 << 1.0 << 1.0;
        QTest::newRow("a factor of zero") << 0.0 << 5.0 << -3.0 << -3.0;
        QTest::newRow("terms that cancel give +0") << 1.0 << -1.0 << 1.0 << 0.0;
        QTest::newRow("a very small product") << 0x1p-500 << 0x1.8p-500 << 0.0 << 0x1.8p-1000;
    }
    void roundsTheExactSumOnce() {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, c);
        QFETCH(double, expected);
        const double sum = numbers::multiplyAdd(a, b, c);
        QVERIFY2(std::bit_cast<std::uint64_t>(sum) == std::bit_cast<std::uint64_t>(expected),
                 qPrintable(QString::asprintf("%a, expected %a", sum, expected)));
    }
};

QTEST_APPLESS_MAIN(TestMultiplyAdd)
#include "tst_multiply_add.moc"
