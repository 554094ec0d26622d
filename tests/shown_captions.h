#pragma once

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "tests/form_fixture.h"
#include "tests/qt_compat_test.h"

// The captions of the panel as a pupil sees them, read back from the pixels of
// the panel at whatever zoom it is shown.
namespace shown_captions {

// A caption as the panel shows it: the bounds of its glyphs and their pixels,
// in the panel's pixels.
struct ShownCaption {
    QString name;
    QRect ink;
    std::vector<QPoint> glyphs;
};

inline bool isWhite(QColor c) {
    return c == Qt::white;
}

// White, or the fringe of a caption's own glyphs that a Qt version blends a
// little darker on the panel than set alone (kGlyphFringeLevels).
inline bool whiteOrGlyphFringe(QColor c) {
    return std::min({c.red(), c.green(), c.blue()}) >= 255 - kGlyphFringeLevels;
}

inline bool sameColour(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
           std::abs(a.blue() - b.blue()) <= 8;
}

// The caption set in its label's font and colour, on white, in the label's box,
// on one line: a caption on the panel is never broken.
inline QImage setAlone(const QLabel* label) {
    QImage image(label->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(label->font());
    painter.setPen(label->palette().color(QPalette::WindowText));
    painter.drawText(label->rect(), int(label->alignment()) | Qt::TextSingleLine, label->text());
    return image;
}

// Where the glyphs of a label's caption stand on the panel, set alone in its box.
inline ShownCaption glyphsOf(const QLabel* label) {
    const QImage alone = setAlone(label);
    ShownCaption shown{label->objectName() + " «" + label->text() + "»", QRect(), {}};
    for (int y = 0; y < alone.height(); ++y)
        for (int x = 0; x < alone.width(); ++x)
            if (!isWhite(alone.pixelColor(x, y))) {
                shown.glyphs.push_back(label->pos() + QPoint(x, y));
                shown.ink |= QRect(label->pos() + QPoint(x, y), QSize(1, 1));
            }
    return shown;
}

// Checks that a caption shows whole on the panel where its label stands, inside
// the panel, with nothing but white touching its glyphs; an empty text when it
// does, else what is wrong.
inline QString checkCaption(const QImage& panel, const QLabel* label, const ShownCaption& shown) {
    const QImage alone = setAlone(label);
    const QPoint at = label->pos();
    const QString& name = shown.name;
    if (shown.glyphs.empty()) return name + " has no glyphs";
    if (!panel.rect().contains(shown.ink))
        return name + QString(" sticks out of the panel: its glyphs at %1,%2 %3×%4")
                          .arg(shown.ink.x())
                          .arg(shown.ink.y())
                          .arg(shown.ink.width())
                          .arg(shown.ink.height());

    const auto glyphAt = [&](QPoint p) {
        const QPoint inBox = p - at;
        return alone.rect().contains(inBox) && !isWhite(alone.pixelColor(inBox));
    };
    for (const QPoint& p : shown.glyphs) {
        if (!sameColour(panel.pixelColor(p), alone.pixelColor(p - at)))
            return name + QString(" is not whole: at %1,%2 the panel shows %3 instead of %4")
                              .arg(p.x())
                              .arg(p.y())
                              .arg(panel.pixelColor(p).name(), alone.pixelColor(p - at).name());
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint q = p + QPoint(dx, dy);
                if (glyphAt(q) || !panel.rect().contains(q)) continue;
                if (!whiteOrGlyphFringe(panel.pixelColor(q)))
                    return name + QString(" is touched at %1,%2 by %3")
                                      .arg(q.x())
                                      .arg(q.y())
                                      .arg(panel.pixelColor(q).name());
            }
    }
    return {};
}

// The captions of the panel that show, the axes' numbers and those of lines
// compared among them.
inline std::vector<const QLabel*> panelCaptions(const ShownForm1& shown) {
    std::vector<const QLabel*> labels;
    for (int i = 0; i < 7; ++i) {
        auto* label = shown.widget<QLabel>(QString("Label1(%1)").arg(i).toUtf8().constData());
        if (label->isVisible()) labels.push_back(label);
    }
    auto add = [&](const char* array, int count) {
        for (int i = 0; i < count; ++i) {
            auto* label = shown.widget<QLabel>(QString("%1(%2)").arg(array).arg(i).toUtf8().constData());
            if (label->isVisible()) labels.push_back(label);
        }
    };
    add("AxisNumber", form1::Form1::kAxisNumbers);
    add("Legend", form1::Form1::kLegendRows);
    add("Crossing", form1::Form1::kCrossings);
    return labels;
}

// Checks that every caption reads whole on the panel and that no two touch; an
// empty text when they do, else what is wrong. Each caption checked is added
// to `captions`.
inline QString captionsProblem(const QImage& panel, const std::vector<const QLabel*>& labels,
                               std::vector<ShownCaption>& captions) {
    for (const QLabel* label : labels) {
        const ShownCaption caption = glyphsOf(label);
        QString problem = checkCaption(panel, label, caption);
        if (!problem.isEmpty()) return problem;
        for (const ShownCaption& other : captions)
            if (other.ink.adjusted(-1, -1, 1, 1).intersects(caption.ink))
                return other.name + " touches " + caption.name;
        captions.push_back(caption);
    }
    return {};
}

}  // namespace shown_captions
