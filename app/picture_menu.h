#pragma once

#include <QString>

#include <functional>

#include "app/printed_sheet.h"
#include "runtime/controls.h"

class QAction;
class QMenu;
class QPoint;
class QWidget;

// The panel's context menu, and its items' shortcuts.
namespace app {

using runtime::PictureBox;

// The panel's context menu, «Копировать рисунок», «Сохранить рисунок…»,
// «Печать…», «Предварительный просмотр…», «Сетка», «Таблица значений»,
// «Контрастные цвета», «Сравнивать графики», «Очистить», «Прослушать график»
// (Ctrl+L) and «По размеру окна», and their shortcuts
// Ctrl+C, Ctrl+S, Ctrl+P, Ctrl+G, Ctrl+T and Ctrl+K, which work anywhere in
// the window while the panel is shown, Delete, which works on the focused
// panel, and Ctrl+9, which works as the zoom's keys do.
class PictureMenu final : public runtime::PictureCommands {
public:
    // What the checkable items tell of every turn, each off at every start,
    // and what «Очистить» does; it can be chosen only while lines are compared.
    struct Handlers {
        std::function<void(bool on)> gridToggled;
        std::function<void(bool on)> tableToggled;
        std::function<void(bool on)> contrastToggled;
        std::function<void(bool on)> compareToggled;
        std::function<void()> cleared;
        // What a printed sheet holds besides the picture, at the moment it prints.
        std::function<SheetText()> sheet;
        // «По размеру окна»; its key, Ctrl+9, is the window's, as the zoom's keys are.
        std::function<void()> fitToWindow;
        // «Прослушать график» (Ctrl+L): plays the line, or stops it playing.
        std::function<void()> listen;
    };
    PictureMenu(const PictureBox& box, QWidget* panel, Handlers handlers);
    PictureMenu(const PictureMenu&) = delete;
    PictureMenu& operator=(const PictureMenu&) = delete;

    void setEnabled(bool enabled) override;
    void showMenu(const QPoint& globalPosition) override;

private:
    QWidget* panel_;
    QAction* copy_;
    QAction* save_;
    QAction* print_;
    QAction* preview_;
    QAction* grid_;
    QAction* table_;
    QAction* contrast_;
    QAction* compare_;
    QAction* clear_;
    QAction* fit_;
    QAction* listen_;
    QMenu* menu_ = nullptr;  // made when first opened
    // For this run only: the program keeps nothing between runs.
    QString saveFolder_;
};

}  // namespace app
