// Writes Form1's layout table out as JSON, with every box also in the pixels
// the run time gives it at 100 %, so that the scripts that drive the built
// program in a real window click where its controls are.
//
//   lp_form1_geometry OUTPUT.json
//
// A box's pixels count from its parent's top-left corner: the client area's,
// or for a control on a picture box the inside's. A picture box's inside
// counts from the box's own corner. A line has its end points in twips alone.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRect>

#include <cstdio>
#include <string_view>

#include "form1/form1_layout.h"
#include "runtime/layout.h"
#include "runtime/pixels.h"

namespace {

using runtime::ControlLayout, runtime::Kind;

QString kindName(Kind kind) {
    switch (kind) {
        case Kind::CommandButton: return QStringLiteral("CommandButton");
        case Kind::TextBox: return QStringLiteral("TextBox");
        case Kind::Label: return QStringLiteral("Label");
        case Kind::PictureBox: return QStringLiteral("PictureBox");
        case Kind::Line: return QStringLiteral("Line");
        case Kind::Table: return QStringLiteral("Table");
        case Kind::Unset: break;
    }
    return QStringLiteral("Unset");
}

QJsonValue textOrNull(std::string_view text) {
    return text.empty() ? QJsonValue() : QJsonValue(runtime::toQString(text));
}

QJsonObject pixels(const QRect& rect) {
    return {{"left", rect.x()}, {"top", rect.y()}, {"width", rect.width()}, {"height", rect.height()}};
}

QJsonObject control(const ControlLayout& row) {
    QJsonObject out{{"name", runtime::toQString(row.name)},
                    {"kind", kindName(row.kind)},
                    {"parent", textOrNull(row.parent)},
                    {"caption", textOrNull(row.caption)},
                    {"visible", row.visible},
                    {"tabIndex", row.tabIndex < 0 ? QJsonValue() : QJsonValue(row.tabIndex)}};
    if (row.kind == Kind::Line) {
        out["twips"] = QJsonObject{{"x1", row.x1}, {"y1", row.y1}, {"x2", row.x2}, {"y2", row.y2}};
        return out;
    }
    out["twips"] =
        QJsonObject{{"left", row.left}, {"top", row.top}, {"width", row.width}, {"height", row.height}};
    const QRect rect = runtime::twipsToRect(row.left, row.top, row.width, row.height);
    out["pixels"] = pixels(rect);
    if (row.kind == Kind::PictureBox) {
        // The box's border is one pixel wide at 100 %, as the run time draws it.
        const int border = runtime::zoomedWidth(1, 1.0);
        out["inside"] = pixels(QRect(QPoint(), rect.size()).adjusted(border, border, -border, -border));
    }
    return out;
}

QJsonObject form(const runtime::FormLayout& layout) {
    QJsonArray controls;
    for (const ControlLayout& row : layout.controls) controls.append(control(row));
    return {
        {"name", runtime::toQString(layout.name)},
        {"caption", runtime::toQString(layout.caption)},
        {"client",
         QJsonObject{{"twips", QJsonObject{{"width", layout.clientWidth}, {"height", layout.clientHeight}}},
                     {"pixels", QJsonObject{{"width", runtime::twipsToPixels(layout.clientWidth)},
                                            {"height", runtime::twipsToPixels(layout.clientHeight)}}}}},
        {"controls", controls}};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lp_form1_geometry OUTPUT.json\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "lp_form1_geometry: cannot write %s\n", argv[1]);
        return 1;
    }
    const QByteArray json = QJsonDocument(form(form1::form1Layout())).toJson(QJsonDocument::Indented);
    if (file.write(json) != json.size() || !file.flush()) {
        std::fprintf(stderr, "lp_form1_geometry: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
