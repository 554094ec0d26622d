/*
 * Builds a window from a layout table and lets callers find its controls by name. The constructor
 * walks the rows once, creating each control under the window or under a picture box from an
 * earlier row, and records it both in an owning list and in a name index. Focusable controls are
 * then chained into a tab order. Broken tables and unknown names end in std::logic_error.
 */
#include "ui/form.h"

#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include <algorithm>

#include "ui/pixels.h"

namespace ui {
namespace {

bool takesFocus(Kind kind) {
    return kind == Kind::CommandButton || kind == Kind::TextBox || kind == Kind::PictureBox;
}

}  // namespace

Form::Form(const FormLayout& layout)
    : caption_(layout.caption),
      startsMaximized_(layout.startsMaximized),
      window_(std::make_unique<QWidget>()) {
    window_->setObjectName(toQString(layout.name));
    window_->setWindowTitle(toQString(layout.caption));
    window_->resize(twipsToPixels(layout.clientWidth), twipsToPixels(layout.clientHeight));

    std::vector<std::pair<int, QWidget*>> tabOrder;
    std::unordered_map<std::string_view, bool> pictureHasLines;
    for (const ControlLayout& row : layout.controls) {
        if (byName_.contains(row.name)) throw std::logic_error("two controls named " + std::string(row.name));
        PictureBox* container = nullptr;
        if (!row.parent.empty()) {
            // The lookup sees only the controls built so far, so a picture box has to come before
            // its children in the table.
            container = &get<PictureBox>(row.parent);
            // Lines are painted above the labels of their box; a table that puts
            // a label over a line would not be drawn as it reads.
            if (row.kind == Kind::Label && pictureHasLines[row.parent])
                throw std::logic_error("label " + std::string(row.name) + " stands after a line of its box");
            if (row.kind == Kind::Line) pictureHasLines[row.parent] = true;
        } else if (row.kind == Kind::Line) {
            throw std::logic_error("line " + std::string(row.name) + " is not inside a picture box");
        }
        QWidget* parent = container ? container->inside() : window_.get();

        std::unique_ptr<Control> control;
        switch (row.kind) {
            case Kind::CommandButton: control = std::make_unique<CommandButton>(row, parent); break;
            case Kind::TextBox: control = std::make_unique<TextBox>(row, parent); break;
            case Kind::Label: control = std::make_unique<Label>(row, parent); break;
            case Kind::PictureBox: control = std::make_unique<PictureBox>(row, parent); break;
            // The container can't be null here: a line without a parent has already thrown above.
            case Kind::Line: control = std::make_unique<Line>(row, *container); break;
        }
        // If several rows are marked as default, the last one wins.
        if (row.kind == Kind::CommandButton && row.isDefault)
            defaultButton_ = static_cast<CommandButton*>(control.get());
        // The button is looked up when Enter is pressed, so a text box may precede the default
        // button in the table. The captured pointer ties the handler to this Form's address.
        if (row.kind == Kind::TextBox)
            static_cast<TextBox*>(control.get())->onEnter([this] { pressDefaultButton(); });
        if (takesFocus(row.kind)) tabOrder.emplace_back(row.tabIndex, control->widget());
        // The index entry is made before the move, which leaves control empty; the object itself
        // stays where it is, so the stored pointer remains good.
        byName_.emplace(control->name(), control.get());
        controls_.push_back(std::move(control));
    }

    // Rows with equal tab indexes keep their table order. Indexes 2, 0, 1 give the links 0 to 1
    // and 1 to 2.
    std::stable_sort(tabOrder.begin(), tabOrder.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
}

// The window goes first, while every control it shows still exists.
Form::~Form() {
    window_.reset();
}

void Form::show() {
    if (startsMaximized_)
        window_->showMaximized();
    else
        window_->show();
}

Control& Form::control(std::string_view name) const {
    const auto found = byName_.find(name);
    if (found == byName_.end()) throw std::logic_error("no control named " + std::string(name));
    return *found->second;
}

// Without a default button, Enter does nothing here.
void Form::pressDefaultButton() {
    if (defaultButton_) defaultButton_->press();
}

// Blocks until the user closes the box, since exec runs its own event loop.
void messageBox(const Form& form, std::string_view text) {
    QMessageBox box(QMessageBox::Warning, toQString(form.caption()), toQString(text), QMessageBox::NoButton,
                    form.window());
    box.setObjectName(QStringLiteral("messageBox"));
    box.addButton(QStringLiteral("ОК"), QMessageBox::AcceptRole);
    box.exec();
}

}  // namespace ui
