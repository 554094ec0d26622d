/*
 * Gathers the picture's commands into one set of actions that serve both the shortcuts on the
 * panel and the context menu. Copying, saving, printing and previewing call functions on the
 * picture box directly; the other commands go to handlers given by the owner. The constructor
 * wires all of this, setEnabled() switches the commands that need a picture, and showMenu() builds
 * the menu when it is first wanted.
 */
#include "app/picture_menu.h"

#include <QAction>
#include <QMenu>

#include "app/picture_clipboard.h"
#include "app/save_dialog.h"
#include "runtime/form.h"
#include "runtime/qt_compat.h"

namespace app {

using namespace runtime;

// The actions belong to the panel and are deleted with it, not with this object. Their connections
// keep a reference to box, and two of them keep this, so neither may go while the panel can still
// trigger an action. A handler left empty is not connected, or is skipped when its turn comes.
PictureMenu::PictureMenu(const PictureBox& box, QWidget* panel, Handlers handlers)
    : panel_(panel),
      copy_(new QAction(QStringLiteral("Копировать рисунок"), panel)),
      save_(new QAction(QStringLiteral("Сохранить рисунок…"), panel)),
      print_(new QAction(QStringLiteral("Печать…"), panel)),
      preview_(new QAction(QStringLiteral("Предварительный просмотр…"), panel)),
      grid_(new QAction(QStringLiteral("Сетка"), panel)),
      table_(new QAction(QStringLiteral("Таблица значений"), panel)),
      contrast_(new QAction(QStringLiteral("Контрастные цвета"), panel)),
      compare_(new QAction(QStringLiteral("Сравнивать графики"), panel)),
      clear_(new QAction(QStringLiteral("Очистить"), panel)),
      // The window has the key already: the item only shows it.
      fit_(new QAction(QStringLiteral("По размеру окна\tCtrl+9"), panel)),
      listen_(new QAction(QStringLiteral("Прослушать график"), panel)) {
    listen_->setObjectName(QStringLiteral("listenToGraph"));
    listen_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    listen_->setToolTip(
        QStringLiteral("Прослушать график: Ctrl+L, или пробел на графике; ещё раз — остановить"));
    if (handlers.listen) QObject::connect(listen_, &QAction::triggered, panel, std::move(handlers.listen));
    fit_->setObjectName(QStringLiteral("fitToWindow"));
    if (handlers.fitToWindow)
        QObject::connect(fit_, &QAction::triggered, panel, std::move(handlers.fitToWindow));
    copy_->setObjectName(QStringLiteral("copyPicture"));
    copy_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    save_->setObjectName(QStringLiteral("savePicture"));
    save_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    print_->setObjectName(QStringLiteral("printPicture"));
    print_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    preview_->setObjectName(QStringLiteral("previewPicture"));
    grid_->setObjectName(QStringLiteral("showGrid"));
    grid_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    grid_->setCheckable(true);
    table_->setObjectName(QStringLiteral("showTable"));
    table_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    table_->setCheckable(true);
    contrast_->setObjectName(QStringLiteral("contrastColours"));
    contrast_->setCheckable(true);
    compare_->setObjectName(QStringLiteral("compareGraphs"));
    compare_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    compare_->setCheckable(true);
    clear_->setObjectName(QStringLiteral("clearGraphs"));
    clear_->setShortcut(QKeySequence(Qt::Key_Delete));
    // Adding the actions to the panel is what puts their shortcuts to work; the menu alone would
    // not do before its first opening. fit_ stays out, as its "Ctrl+9" is only text after a tab.
    for (QAction* action :
         {copy_, save_, print_, preview_, grid_, table_, contrast_, compare_, clear_, listen_}) {
        // Qt passes a window shortcut on only while the panel can be seen.
        action->setShortcutContext(Qt::WindowShortcut);
        panel->addAction(action);
    }
    // Delete keeps its meaning in the entry boxes.
    clear_->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(copy_, &QAction::triggered, panel, [&box] { copyPicture(box); });
    QObject::connect(save_, &QAction::triggered, panel, [this, &box] { savePicture(box, saveFolder_); });
    // Print and preview each hold a copy of this function and call it when triggered, so the
    // sheet's text is gathered then and not when the menu is wired.
    const auto sheet = [made = std::move(handlers.sheet)] { return made ? made() : SheetText{}; };
    QObject::connect(print_, &QAction::triggered, panel, [&box, sheet] { printPicture(box, sheet()); });
    QObject::connect(preview_, &QAction::triggered, panel, [&box, sheet] { previewPicture(box, sheet()); });
    if (handlers.gridToggled)
        QObject::connect(grid_, &QAction::toggled, panel, std::move(handlers.gridToggled));
    if (handlers.tableToggled)
        QObject::connect(table_, &QAction::toggled, panel, std::move(handlers.tableToggled));
    if (handlers.contrastToggled)
        QObject::connect(contrast_, &QAction::toggled, panel, std::move(handlers.contrastToggled));
    // clear_ needs both comparing and an enabled group, for which copy_ is the sign. With
    // comparing switched on while the group is disabled, clear_ stays off until setEnabled(true).
    QObject::connect(compare_, &QAction::toggled, panel,
                     [this, toggled = std::move(handlers.compareToggled)](bool on) {
                         clear_->setEnabled(on && copy_->isEnabled());
                         if (toggled) toggled(on);
                     });
    if (handlers.cleared) QObject::connect(clear_, &QAction::triggered, panel, std::move(handlers.cleared));
    clear_->setEnabled(false);
}

// Disabling an action also silences its shortcut. compare_ keeps its check meanwhile: with
// comparing on, off and on again brings clear_ back, and with comparing off clear_ stays disabled.
void PictureMenu::setEnabled(bool enabled) {
    copy_->setEnabled(enabled);
    save_->setEnabled(enabled);
    print_->setEnabled(enabled);
    preview_->setEnabled(enabled);
    grid_->setEnabled(enabled);
    table_->setEnabled(enabled);
    contrast_->setEnabled(enabled);
    listen_->setEnabled(enabled);
    compare_->setEnabled(enabled);
    clear_->setEnabled(enabled && compare_->isChecked());
}

// The first call builds the menu as a child of the panel, and later calls reuse it. The font is
// asked for at each opening, so a changed one takes effect.
void PictureMenu::showMenu(const QPoint& globalPosition) {
    if (!menu_) {
        menu_ = new QMenu(panel_);
        menu_->setObjectName(QStringLiteral("pictureMenu"));
        menu_->addAction(copy_);
        menu_->addAction(save_);
        menu_->addSeparator();
        menu_->addAction(print_);
        menu_->addAction(preview_);
        menu_->addSeparator();
        menu_->addAction(grid_);
        menu_->addAction(table_);
        menu_->addAction(contrast_);
        menu_->addSeparator();
        menu_->addAction(compare_);
        menu_->addAction(clear_);
        menu_->addSeparator();
        menu_->addAction(listen_);
        menu_->addAction(fit_);
        menu_->setToolTipsVisible(true);
    }
    menu_->setFont(popupFont(panel_));
    // Returns at once, without waiting for a choice; the chosen action's own connection does the
    // work.
    menu_->popup(globalPosition);
}

}  // namespace app
