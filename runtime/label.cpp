#include "runtime/controls.h"

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "runtime/contrast.h"
#include "runtime/pixels.h"

namespace runtime {

namespace {

// Marks every pixel within a disc of the radius around a marked one, in an
// image of `width` pixels a row stored row after row. A disc keeps the halo as
// wide around curves and corners as along straight strokes. It is taken a row
// at a time, each of its rows a run as wide as the disc is there, against how
// far each pixel lies from the nearest marked pixel of its own row.
std::vector<char> withinReach(const std::vector<char>& marked, int width, int radius) {
    const int height = width > 0 ? static_cast<int>(marked.size()) / width : 0;
    const auto at = [width](int x, int y) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    };
    const int away = width + radius + 1;
    std::vector<int> along(marked.size(), away);
    for (int y = 0; y < height; ++y) {
        int last = -away;
        for (int x = 0; x < width; ++x) {
            if (marked[at(x, y)]) last = x;
            along[at(x, y)] = x - last;
        }
        last = 2 * away;
        for (int x = width - 1; x >= 0; --x) {
            if (marked[at(x, y)]) last = x;
            along[at(x, y)] = std::min(along[at(x, y)], last - x);
        }
    }
    std::vector<char> reached(marked.size(), 0);
    for (int dy = -radius; dy <= radius; ++dy) {
        const int reach = static_cast<int>(std::sqrt(double(radius * radius + 1 - dy * dy)));
        for (int y = 0; y < height; ++y) {
            const int row = y + dy;
            if (row < 0 || row >= height) continue;
            for (int x = 0; x < width; ++x)
                if (along[at(x, row)] <= reach) reached[at(x, y)] = 1;
        }
    }
    return reached;
}

}  // namespace

// How a caption is set at one zoom: in a font, inside a frame of so many
// pixels, with a halo that reaches so far.
struct Label::Setting {
    QFont font;
    int frame = 0;
    int reach = 0;
    bool operator==(const Setting&) const = default;
};

struct Label::Widget : QLabel {
    Widget(QWidget* parent, Label& label) : QLabel(parent), owner(label) {}
    Label& owner;

    // A caption as last drawn for a box of a size at a scale of pixels, set
    // as at one zoom: its halo, the pixels within its reach of the glyphs, on
    // a square that reaches past the box by that much on every side, at that
    // scale; and the bounds of its glyphs in the box, in pixels. The halo is
    // rectangles rather than an image, so that a file takes it as shapes.
    struct Drawn {
        QString text;
        QSize size;
        qreal ratio = 0;
        Setting setting;
        QColor colour, background;
        QRegion halo;
        QRect ink;
        // The glyphs' pixels as set on the background, in device pixels,
        // and clear elsewhere.
        QImage glyphs;
    };
    // Captions are measured at the layout's own size and painted at the
    // window's zoom; each drawing is kept apart, so that at another zoom
    // neither undoes the other, while at the layout's size one serves both.
    enum class Use { Measuring, Painting };
    mutable std::array<Drawn, 2> drawn_;

    // The widest run of the caption measured last.
    struct RunMeasure {
        QString text;
        QFont font;
        double zoom = 0;
        int widest = -1;
    };
    mutable RunMeasure lastRun;
    // The font captions are measured in, and the widget's font it was made for.
    mutable std::optional<QFont> measuringFont;
    mutable QFont measuringFontOf;

    const Drawn& drawn(Use use, const QString& text, QSize size, qreal ratio, const Setting& setting) const {
        const QColor colour = palette().color(QPalette::WindowText);
        const QColor background = palette().color(QPalette::Window);
        for (const Drawn& kept : drawn_)
            if (kept.text == text && kept.size == size && kept.ratio == ratio && kept.setting == setting &&
                kept.colour == colour && kept.background == background)
                return kept;
        const int reach = setting.reach;

        // The text is set exactly as the label itself sets it, on its
        // background; a glyph's pixel is any that the text changed.
        const QSize whole = size + QSize(2 * reach, 2 * reach);
        QImage image(whole * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(background);
        {
            QPainter painter(&image);
            painter.setFont(setting.font);
            painter.setPen(colour);
            const int frame = setting.frame;
            painter.drawText(QRect(QPoint(reach, reach), size).adjusted(frame, frame, -frame, -frame),
                             int(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0), text);
        }

        const QRgb plain = background.rgba();
        const int width = image.width(), height = image.height();
        // The glyphs' bounds first: the halo is worked out only around them,
        // not over the whole of a box that is mostly empty.
        int left = width, top = height, right = -1, bottom = -1;
        for (int y = 0; y < height; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            int first = 0;
            while (first < width && line[first] == plain) ++first;
            if (first == width) continue;
            int last = width - 1;
            while (line[last] == plain) --last;
            left = std::min(left, first);
            right = std::max(right, last);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        const int radius = static_cast<int>(std::lround(reach * ratio));
        QRegion halo;
        if (right >= 0) {
            const int areaLeft = std::max(0, left - radius), areaTop = std::max(0, top - radius);
            const int areaWidth = std::min(width, right + radius + 1) - areaLeft;
            const int areaHeight = std::min(height, bottom + radius + 1) - areaTop;
            const auto at = [areaWidth](int x, int y) {
                return static_cast<std::size_t>(y) * static_cast<std::size_t>(areaWidth) +
                       static_cast<std::size_t>(x);
            };
            std::vector<char> glyphs(
                static_cast<std::size_t>(areaWidth) * static_cast<std::size_t>(areaHeight), 0);
            for (int y = 0; y < areaHeight; ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(areaTop + y)) + areaLeft;
                for (int x = 0; x < areaWidth; ++x) glyphs[at(x, y)] = line[x] != plain;
            }
            // Runs of a row, row by row, are already the bands a region is made of.
            const auto regionOf = [&](const std::vector<char>& marked) {
                std::vector<QRect> runs;
                for (int y = 0; y < areaHeight; ++y)
                    for (int x = 0; x < areaWidth;) {
                        if (!marked[at(x, y)]) {
                            ++x;
                            continue;
                        }
                        const int start = x;
                        while (x < areaWidth && marked[at(x, y)]) ++x;
                        runs.emplace_back(areaLeft + start, areaTop + y, x - start, 1);
                    }
                QRegion region;
                region.setRects(runs.data(), static_cast<int>(runs.size()));
                return region;
            };
            halo = regionOf(withinReach(glyphs, areaWidth, radius));
            for (int y = 0; y < height; ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < width; ++x)
                    if (line[x] == plain) line[x] = 0;
            }
        }

        QRect ink;
        if (right >= 0) {
            const auto logical = [ratio, reach](int device, bool up) {
                const double value = device / ratio;
                return static_cast<int>(up ? std::ceil(value) : std::floor(value)) - reach;
            };
            ink.setCoords(logical(left, false), logical(top, false), logical(right + 1, true) - 1,
                          logical(bottom + 1, true) - 1);
        }
        Drawn& slot = drawn_[static_cast<std::size_t>(use)];
        slot = Drawn{text, size, ratio, setting, colour, background, std::move(halo), ink, std::move(image)};
        return slot;
    }

    // On a picture box the caption shows on its halo, which the box painted
    // beneath it: the glyphs' pixels of the caption as set to find the halo
    // are the very pixels Qt would paint there, so on a screen or an image
    // they are copied rather than set again. A file still gets text.
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        if (!owner.container_ || owner.border_ || painter.paintEngine()->type() != QPaintEngine::Raster) {
            painter.end();
            QLabel::paintEvent(event);
            return;
        }
        const qreal ratio = owner.paintingRatio(painter);
        const Drawn& set =
            drawn(Use::Painting, text(), owner.setSize(owner.widestRun_, geometry(), owner.zoom()), ratio,
                  owner.settingAt(owner.zoom(), font()));
        const int reach = set.setting.reach;
        painter.translate(-reach, -reach);
        painter.scale(1 / ratio, 1 / ratio);
        const QRectF whole(QPointF(0, 0), QSizeF(set.glyphs.size()));
        painter.drawImage(whole, set.glyphs, whole);
    }

    // Captions are measured only once they can be seen: a hidden label costs
    // the start-up no font.
    void showEvent(QShowEvent* event) override {
        QLabel::showEvent(event);
        owner.place();
    }
};

Label::Label(const ControlLayout& layout, QWidget* parent) : Label(layout, parent, nullptr) {}

Label::Label(const ControlLayout& layout, PictureBox& container)
    : Label(layout, container.inside(), &container) {
    container.addLabel(*this);
}

Label::Label(const ControlLayout& layout, QWidget* parent, PictureBox* container)
    : BoxedControl(layout),
      widget_(new Widget(parent, *this)),
      container_(container),
      caption_(layout.caption),
      border_(layout.border),
      alignment_(layout.alignment),
      layoutColour_(layout.foreground) {
    widget_->setObjectName(toQString(layout.name));
    widget_->setFont(fontAt(zoom()));
    widget_->setAutoFillBackground(!container_);
    // What the layout leaves open follows the desktop's palette, text and
    // background together; text on a background the layout fixes stays fixed
    // too, so that it reads on that background under any palette.
    QPalette palette = widget_->palette();
    if (layout.background) palette.setColor(QPalette::Window, toQColor(*layout.background));
    if (layout.foreground)
        palette.setColor(QPalette::WindowText, toQColor(*layout.foreground));
    else if (layout.background)
        palette.setColor(QPalette::WindowText, readableOn(toQColor(*layout.background)));
    widget_->setPalette(palette);
    // A caption on a picture box is one line, never broken: Qt's line breaker
    // breaks a number such as «0,333333333333333» at its comma, and the
    // second line would fall below the box. The window's own labels break at
    // blanks as laid out.
    widget_->setWordWrap(!container_);
    // A caption may hold what a user typed, as a box's note does: it is
    // shown as the text it is, never read as HTML.
    widget_->setTextFormat(Qt::PlainText);
    widget_->setMargin(0);
    if (layout.border) {
        widget_->setFrameShape(QFrame::Box);
        widget_->setFrameShadow(QFrame::Plain);
        widget_->setLineWidth(1);
        widget_->setIndent(2);
    } else {
        widget_->setIndent(0);
    }
    const Qt::Alignment horizontal = alignment_ == Align::Left    ? Qt::AlignLeft
                                     : alignment_ == Align::Right ? Qt::AlignRight
                                                                  : Qt::AlignHCenter;
    widget_->setAlignment(horizontal | Qt::AlignTop);
    widget_->setFocusPolicy(Qt::NoFocus);
    // The mouse over a caption on a picture box is over the picture.
    if (container_) widget_->setAttribute(Qt::WA_TransparentForMouseEvents);
    widget_->setText(toQString(caption_));
    place();
    showVisibility();
}

QWidget* Label::widget() const {
    return widget_;
}

void Label::setColour(Rgb colour) {
    QPalette palette = widget_->palette();
    if (palette.color(QPalette::WindowText) == toQColor(colour)) return;
    palette.setColor(QPalette::WindowText, toQColor(colour));
    widget_->setPalette(palette);
    widget_->update();
}

void Label::setCaption(std::string_view caption) {
    if (caption == caption_) return;
    caption_ = caption;
    widget_->setText(toQString(caption_));
    widestRun_ = -1;
    place();
}

void Label::setLeft(float left) {
    moveTo(left, top());
    place();
}

void Label::setTop(float top) {
    moveTo(left(), top);
    place();
}

// The glyphs are measured in the layout's own font and box whatever the
// window's zoom, so that a press places the captions alike at every zoom and a
// zoom only scales them; the font keeps whatever else the label's font holds.
TwipsRect Label::inkAt(std::string_view caption, float left, float top) const {
    const QString text = toQString(caption);
    // The font at the layout's size changes only with the widget's own.
    if (!widget_->measuringFont || widget_->measuringFontOf != widget_->font()) {
        widget_->measuringFontOf = widget_->font();
        widget_->measuringFont = fontAt(1.0).resolve(widget_->font());
    }
    const Setting setting = settingAt(1.0, *widget_->measuringFont);
    // At the layout's size the caption shown has its widest run measured already.
    const bool measured = caption == caption_ && zoom() == 1.0 && widestRun_ >= 0;
    const int widest = measured ? widestRun_ : widestRun(text, setting.font, 1.0);
    const QRect where = box(widest, left, top, 1.0);
    const QRect ink = widget_
                          ->drawn(Widget::Use::Measuring, text, setSize(widest, where, 1.0),
                                  widget_->devicePixelRatioF(), setting)
                          .ink;
    if (ink.isEmpty()) return {};
    const QRect placed = ink.translated(where.topLeft());
    return {pixelsToTwips(placed.left()), pixelsToTwips(placed.top()),
            pixelsToTwips(placed.left() + placed.width()), pixelsToTwips(placed.top() + placed.height())};
}

// Glyphs set from the left edge on one line stand where they stand whatever
// the box's width, which its rounding may change by a pixel from place to
// place: set in the box placed at the corner, a caption tried in several
// places, then painted, is set once.
QSize Label::setSize(int widest, const QRect& where, double zoom) const {
    if (alignment_ != Align::Left || widget_->wordWrap()) return where.size();
    return box(widest, 0, 0, zoom).size();
}

int Label::haloReach() const {
    return settingAt(zoom(), widget_->font()).reach;
}

// The frame and the halo grow with the zoom, like the lines the halo cuts.
Label::Setting Label::settingAt(double zoom, const QFont& font) const {
    return {font, border_ ? zoomedWidth(1, zoom) : 0, zoomedWidth(kCaptionHaloPixels, zoom)};
}

// The frame on both sides and the indent on one.
int Label::chromeAt(double zoom) const {
    return border_ ? 2 * zoomedWidth(1, zoom) + zoomedWidth(2, zoom) : 0;
}

// The halo is found at the pixels of the painter's device, so that it keeps
// the glyphs' own pixels clear at any scale; on a device without pixels, a
// file, at four times the screen's.
double Label::paintingRatio(const QPainter& painter) const {
    return std::clamp(painter.deviceTransform().m11(), widget_->devicePixelRatioF(), 4.0);
}

void Label::paintHalo(QPainter& painter) const {
    const qreal ratio = paintingRatio(painter);
    const Widget::Drawn& drawn = widget_->drawn(Widget::Use::Painting, widget_->text(),
                                                setSize(widestRun_, widget_->geometry(), zoom()), ratio,
                                                settingAt(zoom(), widget_->font()));
    painter.save();
    painter.translate(widget_->pos() - QPoint(haloReach(), haloReach()));
    painter.scale(1 / ratio, 1 / ratio);
    // One fill through the halo's rectangles as a clip costs far less than
    // a fill of each, and a file still takes them as shapes.
    painter.setClipRegion(drawn.halo, Qt::IntersectClip);
    painter.fillRect(drawn.halo.boundingRect(), drawn.background);
    painter.restore();
}

void Label::place() {
    if (widestRun_ < 0 && widget_->isVisible())
        widestRun_ = widestRun(widget_->text(), widget_->font(), zoom());
    const QRect before = haloCover();
    widget_->setGeometry(box(widestRun_, left(), top(), zoom()));
    if (container_) container_->captionChanged(before, haloCover());
}

// What the halo of the caption can cover, with a pixel to spare for its
// rounding on the device.
QRect Label::haloCover() const {
    const int reach = haloReach() + 1;
    return widget_->geometry().adjusted(-reach, -reach, reach, reach);
}

// The widest run of a caption that stays on one line, in pixels in a font at a
// zoom; 0 when every run fits the box. A run is a word of a caption that breaks
// at blanks, or the whole of one that does not break.
int Label::widestRun(const QString& text, const QFont& font, double zoom) const {
    // A caption is often measured again at once, in another place.
    Widget::RunMeasure& last = widget_->lastRun;
    if (last.widest >= 0 && last.text == text && last.zoom == zoom && last.font == font) return last.widest;
    last = {text, font, zoom, widestRunOf(text, font, zoom)};
    return last.widest;
}

int Label::widestRunOf(const QString& text, const QFont& font, double zoom) const {
    const QFontMetrics metrics(font);
    // A run that fits even in its widest glyphs needs no shaping, wherever
    // the box's edges round to.
    const int roomyRun =
        (static_cast<int>(twipsToPixelsF(width(), zoom)) - chromeAt(zoom)) / std::max(1, metrics.maxWidth());
    const QStringList runs =
        widget_->wordWrap() ? text.split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList{text};
    // A caption set from the left edge on one line only needs room enough:
    // its advance and the most any glyph of the font reaches past it, at one
    // shaping rather than two.
    const bool setFromLeft = alignment_ == Align::Left && !widget_->wordWrap();
    const int overhang = std::max(0, -metrics.minLeftBearing()) + std::max(0, -metrics.minRightBearing());
    int widest = 0;
    for (const QString& run : runs) {
        if (run.size() <= roomyRun) continue;
        const int advance = metrics.horizontalAdvance(run);
        widest = std::max(
            widest, setFromLeft ? advance + overhang : std::max(advance, metrics.boundingRect(run).width()));
    }
    return widest;
}

// A caption too wide for the box widens it, keeping the edge the caption is
// aligned to, so that no number is cut off.
QRect Label::box(int widest, float left, float top, double zoom) const {
    const QRect laid = twipsToRect(left, top, width(), height(), zoom);
    const int widened = std::max(laid.width(), widest + chromeAt(zoom));

    const int leftEdge = laid.left(), rightEdge = leftEdge + laid.width();
    int x = 0;
    switch (alignment_) {
        case Align::Left: x = leftEdge; break;
        case Align::Right: x = rightEdge - widened; break;
        case Align::Center: x = roundPixels((leftEdge + rightEdge) / 2.0 - widened / 2.0); break;
    }
    return QRect(x, laid.top(), widened, laid.height());
}

void Label::showVisibility() {
    BoxedControl::showVisibility();
    if (container_) container_->captionChanged(haloCover(), haloCover());
}

void Label::showZoom() {
    widget_->setFont(fontAt(zoom()));
    if (border_) {
        widget_->setLineWidth(zoomedWidth(1, zoom()));
        widget_->setIndent(zoomedWidth(2, zoom()));
    }
    widestRun_ = -1;
    place();
}

}  // namespace runtime
