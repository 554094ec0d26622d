#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/controls.h"
#include "runtime/layout.h"

class QFont;
class QWidget;

namespace runtime {

class FormWindow;

// A window built from its layout. It owns its controls for its whole life and
// finds them by name.
class Form {
public:
    // When the window shows: when show() is called, or at once, before its
    // controls are built. At once, the window manager maps the window while
    // they are; nothing is painted before the event loop runs, so the first
    // frame shows them all the same.
    enum class Showing { Later, AtOnce };

    explicit Form(const FormLayout& layout, Showing showing = Showing::Later);
    ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& caption() const { return caption_; }
    QWidget* window() const;

    // Shows the window as its layout says: maximized or in its restored size.
    // Where nothing maximizes it, it takes the screen's available area itself.
    void show();

    // The zoom of the whole content in percent, 100 for the layout's own size.
    // Its keys and the wheel go by the steps of runtime/zoom_steps.h; every run
    // starts at 100.
    int zoom() const { return zoom_; }
    void setZoom(int percent);
    void zoomIn();
    void zoomOut();
    void resetZoom();
    // The largest step at which all that shows fits the window without
    // scroll bars; Ctrl+9.
    void zoomToFit();

    Control& control(std::string_view name) const;

    template <class Kind>
    Kind& get(std::string_view name) const {
        if (auto* found = dynamic_cast<Kind*>(&control(name))) return *found;
        throw std::logic_error("control " + std::string(name) + " is of another kind");
    }

    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }

private:
    void pressDefaultButton();

    std::string caption_;
    bool startsMaximized_;
    int zoom_;
    std::unique_ptr<FormWindow> window_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::unordered_map<std::string_view, Control*> byName_;
    CommandButton* defaultButton_ = nullptr;
};

// A message box over the form, titled with its caption, with one button.
void messageBox(const Form& form, std::string_view text);
// The same over any widget, titled with the caption of its window.
void messageBox(QWidget* over, std::string_view text);

// The zoom, in percent, of the form whose window holds a widget; 100 for a
// widget of no form.
int zoomOf(const QWidget* widget);
// The font of a menu, tooltip or dialog over a widget: the program's font at
// its window's zoom, so that a class reads them at the size it reads the
// window.
QFont popupFont(const QWidget* over);

}  // namespace runtime
