#include "runtime/controls.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "numbers/segment_clip.h"
#include "runtime/accessibility.h"
#include "runtime/contrast.h"
#include "runtime/pixels.h"
#include "runtime/qt_compat.h"

namespace runtime {

Line::Line(const ControlLayout& layout, PictureBox& container)
    : Control(layout),
      container_(container),
      x1_(layout.x1),
      y1_(layout.y1),
      x2_(layout.x2),
      y2_(layout.y2),
      width_(std::max(1, layout.lineWidth)),
      colour_(layout.foreground.value_or(Rgb{0, 0, 0})),
      layoutWidth_(width_),
      layoutColour_(colour_) {
    container_.addLine(*this);
}

void Line::setWidth(int width) {
    width = std::max(1, width);
    if (width == width_) return;
    width_ = width;
    container_.lineChanged();
}

void Line::setColour(Rgb colour) {
    if (colour == colour_) return;
    colour_ = colour;
    container_.lineChanged();
}

void Line::setX1(float value) {
    x1_ = value;
    container_.lineChanged();
}
void Line::setY1(float value) {
    y1_ = value;
    container_.lineChanged();
}
void Line::setX2(float value) {
    x2_ = value;
    container_.lineChanged();
}
void Line::setY2(float value) {
    y2_ = value;
    container_.lineChanged();
}

void Line::showVisibility() {
    container_.lineChanged();
}

namespace {

// Where a line of a layout width in pixels stands in the pixels of the device
// painted on, its edges rounded to whole device pixels; start is where the
// painted layer begins on the device. An odd width centred on a pixel's middle
// covers whole pixels, and so does an even one centred on its edge; a
// position names its pixel.
double onDevicePixels(double pixels, double start, int layoutWidth, int width, double scale, double ratio) {
    const double centre = (layoutWidth % 2) ? 0.5 : 0.0;
    const double edge = std::round(start + (pixels + centre - layoutWidth / 2.0) * scale) - start;
    return (edge + width / 2.0) / ratio;
}

// Paints the lines of a picture box beneath its labels, anti-aliased at their
// exact fractional positions, and then the halos of the labels' captions.
class LineLayer final : public QWidget {
public:
    explicit LineLayer(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

    std::vector<PaperLine> paper;
    std::vector<Stroke> strokes;
    std::vector<Marker> dots;
    std::optional<Marker> marker;
    std::vector<const Line*> lines;
    std::vector<const Label*> labels;
    double zoom = 1.0;

    // Where the marker is painted, with a pixel to spare for anti-aliasing.
    QRect markerCover() const {
        const double reach = dotRadius(*marker) + 1;
        const QPointF centre = dotCentre(*marker);
        return QRectF(centre - QPointF(reach, reach), centre + QPointF(reach, reach)).toAlignedRect();
    }

    // Replaces what the layer paints, and paints it anew where it changed.
    template <class Contents>
    void replace(Contents& shown, Contents contents) {
        if (contents == shown) return;
        shown = std::move(contents);
        update();
    }

private:
    double dotRadius(const Marker& dot) const {
        const double ratio = devicePixelRatioF();
        return zoomedWidth(dot.radius, zoom * ratio) / ratio;
    }
    QPointF dotCentre(const Marker& dot) const {
        return {twipsToPixelsF(dot.x, zoom), twipsToPixelsF(dot.y, zoom)};
    }

    void paintDot(QPainter& painter, const Marker& dot) const {
        const double radius = dotRadius(dot);
        painter.setBrush(toQColor(dot.colour));
        painter.drawEllipse(dotCentre(dot), radius, radius);
    }

    // The part of a segment that can show on the layer, cut a pen's width and
    // a pixel past its edges so that its flat ends stay out of sight, with the
    // painter's pen set for it; nothing when none of it shows.
    std::optional<QLineF> shownPartWithPen(QPainter& painter, const QLineF& segment, Rgb colour,
                                           double penWidth) const {
        double x1 = segment.x1(), y1 = segment.y1(), x2 = segment.x2(), y2 = segment.y2();
        const double margin = penWidth + 1;
        const numbers::Rect reach{-margin, -margin, width() + margin, height() + margin};
        if (!numbers::clipSegment(x1, y1, x2, y2, reach)) return std::nullopt;
        painter.setPen(QPen(toQColor(colour), penWidth, Qt::SolidLine, Qt::FlatCap));
        return QLineF(x1, y1, x2, y2);
    }

    // A stroke cut to the layer keeps its dashes where they were on the
    // whole of it: the pattern starts at its first end, wherever that is.
    void paintStrokes(QPainter& painter, double ratio, double scale) const {
        for (const Stroke& stroke : strokes) {
            const int width = zoomedWidth(stroke.width, scale);
            const QPointF from(twipsToPixelsF(stroke.x1, zoom), twipsToPixelsF(stroke.y1, zoom));
            const QPointF to(twipsToPixelsF(stroke.x2, zoom), twipsToPixelsF(stroke.y2, zoom));
            const std::optional<QLineF> shown =
                shownPartWithPen(painter, QLineF(from, to), stroke.colour, width / ratio);
            if (!shown) continue;
            if (stroke.dashes.empty()) {
                painter.drawLine(*shown);
                continue;
            }
            const double x1 = shown->x1(), y1 = shown->y1(), x2 = shown->x2(), y2 = shown->y2();
            // Each dash is drawn as a line of its own: Qt's solid lines take
            // a far quicker way than its dashed ones.
            const double length = std::hypot(x2 - x1, y2 - y1);
            if (length <= 0) continue;
            const QPointF start(x1, y1), step = QPointF(x2 - x1, y2 - y1) / length;
            dashLines.clear();
            double period = 0;
            for (const double dash : stroke.dashes) period += dash * zoom;
            if (!(period > 0)) continue;
            double at = -std::fmod(std::hypot(x1 - from.x(), y1 - from.y()), period);
            while (at < length)
                for (std::size_t i = 0; i < stroke.dashes.size() && at < length; ++i) {
                    const double end = at + stroke.dashes[i] * zoom;
                    if (i % 2 == 0 && end > 0)
                        dashLines.emplace_back(start + step * std::max(at, 0.0),
                                               start + step * std::min(end, length));
                    at = end;
                }
            painter.drawLines(dashLines.data(), static_cast<int>(dashLines.size()));
        }
    }
    mutable std::vector<QLineF> dashLines;

    // The paper is ruled in whole device pixels: a line of squared paper
    // that fell between two pixels would show as a blurred double line.
    void paintPaper(QPainter& painter, QPointF origin, double ratio, double scale) const {
        if (paper.empty()) return;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (const PaperLine& line : paper) {
            const int width = zoomedWidth(line.width, scale);
            // Rounded as the box's own lines are on whole pixels, so that a
            // rule under an axis stays hidden beneath it at every zoom.
            auto place = [&](double twips, double start) {
                return onDevicePixels(twipsToPixelsF(twips), start, line.width, width, scale, ratio);
            };
            const QPointF from(place(line.x1, origin.x()), place(line.y1, origin.y()));
            const QPointF to(place(line.x2, origin.x()), place(line.y2, origin.y()));
            painter.setPen(QPen(toQColor(line.colour), width / ratio, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(from, to);
        }
        painter.restore();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The screen clips a widget to its box by itself; a picture recorded
        // for paper keeps only the clip a painter sets.
        painter.setClipRect(rect());
        painter.setRenderHint(QPainter::Antialiasing);
        // Widths and positions are worked out in the pixels of the device
        // painted on, so that a line that covers whole pixels in the layout
        // covers whole pixels at every zoom and on every screen, even where
        // this layer itself starts between two of them.
        const double ratio = devicePixelRatioF(), scale = zoom * ratio;
        const QPointF origin = painter.deviceTransform().map(QPointF(0, 0));
        paintPaper(painter, origin, ratio, scale);
        paintStrokes(painter, ratio, scale);
        for (const Line* line : lines) {
            if (!line->visible()) continue;
            const int layoutWidth = line->width(), width = zoomedWidth(layoutWidth, scale);
            // A line on a whole pixel of the layout has its edges rounded to
            // whole device pixels; one between pixels stays there, anti-aliased.
            const double centre = (layoutWidth % 2) ? 0.5 : 0.0;
            auto place = [&](float twips, double start) {
                const double pixels = twipsToPixelsF(twips);
                if (pixels != std::floor(pixels)) return (pixels + centre) * scale / ratio;
                return onDevicePixels(pixels, start, layoutWidth, width, scale, ratio);
            };
            const QLineF segment(place(line->x1(), origin.x()), place(line->y1(), origin.y()),
                                 place(line->x2(), origin.x()), place(line->y2(), origin.y()));
            if (const std::optional<QLineF> shown =
                    shownPartWithPen(painter, segment, line->colour(), width / ratio))
                painter.drawLine(*shown);
        }
        painter.setPen(Qt::NoPen);
        for (const Marker& dot : dots) paintDot(painter, dot);
        if (marker) paintDot(painter, *marker);
        // The halos go here rather than into the labels' own boxes: they
        // reach past those boxes, and lying beneath every label, no halo
        // covers another caption's glyphs.
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (const Label* label : labels)
            if (label->visible()) label->paintHalo(painter);
    }
};

// A layer over what the box holds, hidden until it is wanted, that the mouse
// and the focus pass through.
class Overlay : public QWidget {
public:
    explicit Overlay(QWidget* inside) : QWidget(inside) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }
};

// Marks the focus over everything the box holds, whatever lies on top inside.
class FocusMark final : public Overlay {
public:
    using Overlay::Overlay;

    QColor colour;
    int ringWidth = 2;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        drawRing(painter, rect(), ringWidth, colour);
    }
};

// Lies over everything the box holds but the focus mark, and draws it halfway
// to white.
class FadeVeil final : public Overlay {
public:
    using Overlay::Overlay;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(255, 255, 255, 128)); }
};

}  // namespace

// Tells the mouse over the inside of a box in twips at the layout's size.
class PointerWatch final : public QObject {
public:
    PointerWatch(QWidget* inside, const double& zoom) : QObject(inside), inside_(inside), zoom_(zoom) {
        inside->setMouseTracking(true);
        inside->installEventFilter(this);
    }

    std::function<void(PointerAction, double, double)> handler;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != inside_ || !handler) return false;
        switch (event->type()) {
            case QEvent::MouseMove: tell(PointerAction::Move, *static_cast<QMouseEvent*>(event)); break;
            case QEvent::MouseButtonPress: {
                const auto& press = *static_cast<QMouseEvent*>(event);
                if (press.button() == Qt::LeftButton) tell(PointerAction::Press, press);
                break;
            }
            case QEvent::Leave: handler(PointerAction::Leave, 0, 0); break;
            default: break;
        }
        return false;
    }

private:
    void tell(PointerAction action, const QMouseEvent& event) {
        const QPointF at = pointerPosition(event);
        handler(action, pixelsToTwips(at.x(), zoom_), pixelsToTwips(at.y(), zoom_));
    }

    QWidget* inside_;
    const double& zoom_;
};

// The box draws a one-pixel border; what it holds lives on the white inside,
// which clips it. With the focus, the border and the two pixels inside it form
// one ring in the highlight colour, shaded where needed to stand out against
// both the white inside and the window around the box.
struct PictureBox::Widget : QWidget {
    QWidget* inside = nullptr;
    LineLayer* lines = nullptr;
    FocusMark* focusMark = nullptr;
    FadeVeil* fadeVeil = nullptr;
    int border = 1;
    QSize frame;
    bool rendering = false;  // for the clipboard or a file, not for the screen
    // Its menu and shortcuts, made when the box is first shown.
    std::unique_ptr<PictureCommands> commands;
    std::function<bool(BoxKey, bool)> keyHandler;
    PointerWatch* pointer = nullptr;

    static std::optional<BoxKey> boxKey(int key) {
        switch (key) {
            case Qt::Key_Left: return BoxKey::Left;
            case Qt::Key_Right: return BoxKey::Right;
            case Qt::Key_Up: return BoxKey::Up;
            case Qt::Key_Down: return BoxKey::Down;
            case Qt::Key_Home: return BoxKey::Home;
            case Qt::Key_End: return BoxKey::End;
            case Qt::Key_PageUp: return BoxKey::PageUp;
            case Qt::Key_PageDown: return BoxKey::PageDown;
            case Qt::Key_Escape: return BoxKey::Escape;
            case Qt::Key_Space: return BoxKey::Space;
            default: return std::nullopt;
        }
    }

    explicit Widget(QWidget* parent) : QWidget(parent) {}

    QColor focusMarkColour() const {
        return focusColour(palette().color(QPalette::Highlight),
                           {inside->palette().color(QPalette::Window), palette().color(QPalette::Window)});
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QColor colour = hasFocus() && !rendering ? focusMarkColour() : QColor(128, 128, 128);
        const int w = frame.width(), h = frame.height();
        painter.fillRect(0, 0, w, border, colour);
        painter.fillRect(0, h - border, w, border, colour);
        painter.fillRect(0, border, border, h - 2 * border, colour);
        painter.fillRect(w - border, border, border, h - 2 * border, colour);
    }

    // The border and the inside follow the zoom; the lines are drawn at it.
    void place(const QRect& geometry, double zoom) {
        setGeometry(geometry);
        lay(geometry.size(), zoom);
    }
    // The frame is the box's whole size, except while the box is drawn at
    // another zoom than the screen's.
    void lay(QSize size, double zoom) {
        frame = size;
        border = zoomedWidth(1, zoom);
        inside->setGeometry(QRect(QPoint(), size).adjusted(border, border, -border, -border));
        lines->setGeometry(inside->rect());
        lines->zoom = zoom;
        lines->update();
        focusMark->setGeometry(inside->rect());
        focusMark->ringWidth = zoomedWidth(2, zoom);
        fadeVeil->setGeometry(inside->rect());
    }
    void contextMenuEvent(QContextMenuEvent* event) override {
        if (!commands) return;
        const bool byMouse = event->reason() == QContextMenuEvent::Mouse;
        commands->showMenu(byMouse ? event->globalPos() : mapToGlobal(rect().center()));
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (commands && event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
            commands->showMenu(mapToGlobal(rect().center()));
            return;
        }
        const std::optional<BoxKey> key = boxKey(event->key());
        const Qt::KeyboardModifiers others = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        if (key && others == Qt::NoModifier && keyHandler &&
            keyHandler(*key, event->modifiers() & Qt::ShiftModifier)) {
            event->accept();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    // Raised at every focus, above whatever was put on top inside since.
    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        focusMark->colour = focusMarkColour();
        focusMark->raise();
        focusMark->show();
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QWidget::focusOutEvent(event);
        focusMark->hide();
        update();
    }
};

PictureBox::PictureBox(const ControlLayout& layout, QWidget* parent)
    : BoxedControl(layout), widget_(new Widget(parent)) {
    widget_->setObjectName(toQString(layout.name));
    exposeAsGraphic(widget_);
    widget_->setFocusPolicy(Qt::StrongFocus);
    widget_->setAccessibleName(toQString(layout.accessibleName));

    widget_->inside = new QWidget(widget_);
    widget_->inside->setObjectName(toQString(layout.name) + QStringLiteral("_inside"));
    widget_->inside->setAutoFillBackground(true);
    QPalette palette = widget_->inside->palette();
    palette.setColor(QPalette::Window, toQColor(layout.background.value_or(Rgb{255, 255, 255})));
    widget_->inside->setPalette(palette);
    widget_->inside->setFocusPolicy(Qt::NoFocus);

    // The first child of the inside stays beneath every label placed on it.
    widget_->lines = new LineLayer(widget_->inside);
    widget_->lines->setObjectName(toQString(layout.name) + QStringLiteral("_lines"));
    widget_->focusMark = new FocusMark(widget_->inside);
    widget_->fadeVeil = new FadeVeil(widget_->inside);
    widget_->place(boxAt(zoom()), zoom());
    showVisibility();
}

QWidget* PictureBox::widget() const {
    return widget_;
}

QWidget* PictureBox::inside() const {
    return widget_->inside;
}

void PictureBox::setDescription(std::string_view description) {
    description_ = description;
    widget_->setAccessibleDescription(toQString(description));
}

void PictureBox::announceDescription() const {
    runtime::announce(widget_->window(), toQString(description_));
}

void PictureBox::setEquation(std::string_view equation) {
    equation_ = equation;
}

// The labels were placed on the inside after the veil; the focus mark stays on top.
void PictureBox::setFaded(bool faded) {
    faded_ = faded;
    widget_->fadeVeil->raise();
    widget_->focusMark->raise();
    widget_->fadeVeil->setVisible(faded);
}

// At another zoom the box and its contents are laid out at the layout's size
// while they are drawn, and then back. The box's own widget only grows for it,
// and only while it is smaller, so that the window's scrolling is untouched.
void PictureBox::render(QPainter& painter) const {
    const double zoom = this->zoom();
    const QSize size = pictureSize();
    const QSize onScreen = widget_->size(), room = onScreen.expandedTo(size);
    const bool relaid = zoom != 1.0;
    if (relaid) {
        if (room != onScreen) widget_->resize(room);
        widget_->lay(size, 1.0);
        for (Control* content : contents_) content->setZoom(1.0);
    }
    widget_->rendering = true;
    const bool focusMarked = widget_->focusMark->isVisible();
    widget_->focusMark->hide();
    widget_->render(&painter, QPoint(), QRegion(QRect(QPoint(), size)));
    widget_->focusMark->setVisible(focusMarked);
    widget_->rendering = false;
    if (relaid) {
        for (Control* content : contents_) content->setZoom(zoom);
        if (room != onScreen) widget_->resize(onScreen);
        widget_->lay(onScreen, zoom);
    }
}

QSize PictureBox::pictureSize() const {
    return boxAt(1.0).size();
}

void PictureBox::addContent(Control& control) {
    contents_.push_back(&control);
}

// Two captions keep their halos off each other's glyphs, with a pixel to spare
// for the rounding of their positions; a caption keeps that pixel from the edge.
// All of it at the layout's own size, where the captions are placed whatever
// the zoom.
CaptionRoom PictureBox::captionRoom() const {
    const int border = zoomedWidth(1, 1.0);
    const QSize inside = pictureSize() - QSize(2 * border, 2 * border);
    return {pixelsToTwips(inside.width()), pixelsToTwips(inside.height()),
            pixelsToTwips(zoomedWidth(kCaptionHaloPixels, 1.0) + 1), pixelsToTwips(1)};
}

// Only where the dot was and where it goes is painted anew, so that a dot
// that follows the mouse costs little.
void PictureBox::setMarker(std::optional<Marker> marker) {
    LineLayer& layer = *widget_->lines;
    if (marker == layer.marker) return;
    if (layer.marker) layer.update(layer.markerCover());
    layer.marker = marker;
    if (layer.marker) layer.update(layer.markerCover());
}

void PictureBox::setDots(std::vector<Marker> dots) {
    widget_->lines->replace(widget_->lines->dots, std::move(dots));
}

void PictureBox::setStrokes(std::vector<Stroke> strokes) {
    widget_->lines->replace(widget_->lines->strokes, std::move(strokes));
}

const std::vector<Stroke>& PictureBox::strokes() const {
    return widget_->lines->strokes;
}

void PictureBox::onKey(std::function<bool(BoxKey key, bool shift)> handler) {
    widget_->keyHandler = std::move(handler);
}

void PictureBox::onPointer(std::function<void(PointerAction action, double twipsX, double twipsY)> handler) {
    if (!widget_->pointer) widget_->pointer = new PointerWatch(widget_->inside, widget_->lines->zoom);
    widget_->pointer->handler = std::move(handler);
}

void PictureBox::announce(std::string_view text) const {
    runtime::announce(widget_->window(), toQString(text));
}

void PictureBox::setPaper(std::vector<PaperLine> paper) {
    widget_->lines->replace(widget_->lines->paper, std::move(paper));
}

const std::vector<PaperLine>& PictureBox::paper() const {
    return widget_->lines->paper;
}

void PictureBox::addLine(const Line& line) {
    widget_->lines->lines.push_back(&line);
    widget_->lines->update();
}

void PictureBox::lineChanged() {
    widget_->lines->update();
}

void PictureBox::addLabel(const Label& label) {
    widget_->lines->labels.push_back(&label);
    widget_->lines->update();
}

void PictureBox::captionChanged(const QRect& before, const QRect& after) {
    widget_->lines->update(before);
    widget_->lines->update(after);
}

void PictureBox::setCommands(CommandsMaker makeCommands) {
    makeCommands_ = std::move(makeCommands);
    widget_->commands.reset();
    showVisibility();
}

void PictureBox::showVisibility() {
    if (visible() && !widget_->commands && makeCommands_) widget_->commands = makeCommands_(*this, widget_);
    if (widget_->commands) widget_->commands->setEnabled(visible());
    widget_->setVisible(visible());
}

void PictureBox::showZoom() {
    widget_->place(boxAt(zoom()), zoom());
}

}  // namespace runtime
