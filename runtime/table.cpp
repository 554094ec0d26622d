#include "runtime/controls.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "runtime/contrast.h"
#include "runtime/pixels.h"

namespace runtime {

namespace {

// Fusion marks the focused cell with a wash of the highlight that hardly shows
// on white, 1.1:1. The cell is drawn without it, and a ring just inside the
// cell marks the focus instead, as on the other controls: it stands at least
// 3:1 against the cell's background, selected or not, on any palette.
class FocusRingCells final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    int ringWidth = 2;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem unmarked(option);
        unmarked.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, unmarked, index);
        if (!(option.state & QStyle::State_HasFocus)) return;
        const QPalette::ColorGroup group =
            option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
        const QColor background = option.palette.color(
            group, option.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Base);
        drawRing(*painter, option.rect, ringWidth,
                 focusColour(option.palette.color(group, QPalette::Highlight), {background}));
    }
};

// The table proper, made when its box first shows; Ctrl+C copies what the
// program gave for it, and is the table's rather than the window's.
class TextTable final : public QTableWidget {
public:
    explicit TextTable(QWidget* parent) : QTableWidget(parent) {
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setTabKeyNavigation(false);
        setItemDelegate(cells);
        horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    }

    QString copied;
    FocusRingCells* cells = new FocusRingCells(this);

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
            event->accept();
            return true;
        }
        return QTableWidget::event(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Copy)) {
            QGuiApplication::clipboard()->setText(copied);
            event->accept();
            return;
        }
        QTableWidget::keyPressEvent(event);
    }
};

}  // namespace

// The box is a plain widget until it first shows, which then holds the table
// and passes the focus on to it.
struct Table::Widget : QWidget {
    using QWidget::QWidget;
    TextTable* table = nullptr;
};

Table::Table(const ControlLayout& layout, QWidget* parent)
    : BoxedControl(layout), widget_(new Widget(parent)) {
    widget_->setObjectName(toQString(layout.name));
    widget_->setAccessibleName(toQString(layout.accessibleName));
    widget_->setFocusPolicy(Qt::StrongFocus);
    showZoom();
    showVisibility();
}

QWidget* Table::widget() const {
    return widget_;
}

void Table::setContents(TableContents contents) {
    if (contents == contents_) return;
    contents_ = std::move(contents);
    showContents();
}

void Table::setCopiedText(std::string_view text) {
    copied_ = text;
    if (widget_->table) widget_->table->copied = toQString(copied_);
}

void Table::showVisibility() {
    if (visible() && !widget_->table) {
        auto* table = new TextTable(widget_);
        table->setObjectName(widget_->objectName() + QStringLiteral("_cells"));
        table->setAccessibleName(widget_->accessibleName());
        auto* fill = new QVBoxLayout(widget_);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(table);
        // Tab skips a widget that hands its focus on, so the table takes the
        // box's place in the window's order before the box hands it on.
        QWidget::setTabOrder(widget_, table);
        widget_->setFocusProxy(table);
        widget_->table = table;
        table->copied = toQString(copied_);
        showZoom();
        showContents();
    }
    BoxedControl::showVisibility();
}

// The table and its headers take the box's font, each set on its own: Qt
// hands a font down to the children by their index, and a scroll bar that
// the new size shows or hides moves its container to the end of the table's
// children meanwhile, so that the child after it would keep the older font.
void Table::showZoom() {
    const QFont font = fontAt(zoom());
    widget_->setGeometry(boxAt(zoom()));
    widget_->setFont(font);
    if (TextTable* table = widget_->table) {
        for (QWidget* part : widget_->findChildren<QWidget*>()) part->setFont(font);
        table->cells->ringWidth = zoomedWidth(2, zoom());
        table->resizeRowsToContents();
    }
}

void Table::showContents() {
    TextTable* table = widget_->table;
    if (!table) return;
    // The cell the user stands on stays where it was, or is the first.
    const int currentRow = std::max(0, table->currentRow()),
              currentColumn = std::max(0, table->currentColumn());
    table->clear();
    table->setColumnCount(static_cast<int>(contents_.columns.size()));
    table->setRowCount(static_cast<int>(contents_.rows.size()));
    QStringList columns, rows;
    for (const std::string& column : contents_.columns) columns << toQString(column);
    table->setHorizontalHeaderLabels(columns);
    for (int r = 0; r < table->rowCount(); ++r) {
        const TableContents::Row& row = contents_.rows[static_cast<std::size_t>(r)];
        rows << toQString(row.header);
        for (int c = 0; c < table->columnCount() && c < static_cast<int>(row.cells.size()); ++c) {
            auto* item = new QTableWidgetItem(toQString(row.cells[static_cast<std::size_t>(c)]));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(r, c, item);
        }
    }
    table->setVerticalHeaderLabels(rows);
    table->resizeRowsToContents();
    // Current but not selected: nothing is marked until the user moves.
    if (table->rowCount() > 0 && table->columnCount() > 0)
        table->selectionModel()->setCurrentIndex(
            table->model()->index(std::min(currentRow, table->rowCount() - 1),
                                  std::min(currentColumn, table->columnCount() - 1)),
            QItemSelectionModel::NoUpdate);
}

}  // namespace runtime
