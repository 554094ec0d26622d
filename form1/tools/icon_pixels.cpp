// Writes the window icon's PNGs out as C++ arrays of ARGB32 pixels, so that
// the program shows its icon at start-up without decoding a PNG or asking Qt
// for an image reader.
//
//   lp_icon_pixels OUTPUT.cpp ICON.png...
#include <QFile>
#include <QImage>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: lp_icon_pixels OUTPUT.cpp ICON.png...\n");
        return 2;
    }
    QString sizes;
    QString arrays;
    QTextStream arraysOut(&arrays);
    for (int i = 2; i < argc; ++i) {
        const QImage image = QImage(QString::fromLocal8Bit(argv[i])).convertToFormat(QImage::Format_ARGB32);
        if (image.isNull() || image.width() != image.height()) {
            std::fprintf(stderr, "lp_icon_pixels: %s is not a square image\n", argv[i]);
            return 1;
        }
        const int side = image.width();
        arraysOut << "const std::uint32_t kIcon" << side << "[] = {";
        for (int y = 0; y < side; ++y) {
            const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < side; ++x)
                arraysOut << ((x + y * side) % 8 ? " " : "\n   ") << "0x" << Qt::hex << row[x] << Qt::dec
                          << "u,";
        }
        arraysOut << "\n};\n";
        sizes += QStringLiteral("    {%1, kIcon%1},\n").arg(side);
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        std::fprintf(stderr, "lp_icon_pixels: cannot write %s\n", argv[1]);
        return 1;
    }
    QTextStream out(&file);
    out << "// Made by lp_icon_pixels from the window icon's PNGs; do not edit.\n"
        << "#include \"form1/window_icon_pixels.h\"\n\nnamespace form1 {\nnamespace {\n\n"
        << arrays << "\nconst IconPixels kSizes[] = {\n"
        << sizes
        << "};\n\n}  // namespace\n\nconst std::span<const IconPixels> kWindowIconPixels = kSizes;\n\n}  // "
           "namespace form1\n";
    out.flush();
    return file.error() == QFileDevice::NoError ? 0 : 1;
}
