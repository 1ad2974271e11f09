/*
 * Shows a model in a table whose visible columns always fill the viewport's width exactly, with a
 * footer of sums under them. StretchedWidths splits the width by each column's kRelativeWidthRole.
 * StretchColumns reapplies the split on every resize, column change and model reset. The header's
 * context menu shows or hides columns. Those choices are kept in chosen_ and win over the model's
 * kHiddenColumnRole until another model is set. The footer paints each column's kFooterRole value
 * in line with the header's sections, and repaints on every model change and scroll.
 */
#include "ui/loss_grid.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVBoxLayout>
#include <numeric>

#include "ui/loss_table_model.h"
#include "ui/number_formats.h"
#include "ui/table_roles.h"

namespace tolvar {
namespace {

// The weight given to a column whose relative width is 0 or negative, including one with no
// kRelativeWidthRole at all.
constexpr int kStandardRelativeWidth = 100;

// The grid's table: its cell options are open to the grid.
class GridView : public QTableView {
 public:
  using QTableView::QTableView;

  // initViewItemOption is protected in QAbstractItemView. This gives LossGrid::CutText the same
  // option the view paints the cell with.
  QStyleOptionViewItem CellOption(const QModelIndex& index) const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    return option;
  }
};

// Cells as the standard delegate draws them; a cell whose text the column cuts shows the whole
// text as its tool tip.
class CutTextDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // The cell's text when it does not fit, otherwise an empty string.
  QString CutText(QStyleOptionViewItem option, const QModelIndex& index) const {
    // `option` is taken by value, so filling in the cell's text and font changes only this copy.
    initStyleOption(&option, index);
    if (option.text.isEmpty()) return QString();
    const QWidget* widget = option.widget;
    const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    // The room the style leaves the text: its rectangle less the margin on either side.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget);
    // A cell counts as cut only when its text is wider than the room left inside the style's text
    // rectangle.
    if (option.fontMetrics.horizontalAdvance(option.text) <= text.width() - 2 * margin) {
      return QString();
    }
    return option.text;
  }

  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override {
    // The delegate steps in only when the model gives the cell no tool tip of its own.
    if (event->type() == QEvent::ToolTip && index.isValid() &&
        !index.data(Qt::ToolTipRole).isValid()) {
      const QString cut = CutText(option, index);
      if (!cut.isEmpty()) {
        QToolTip::showText(event->globalPos(), cut, view->viewport(), option.rect);
        return true;
      }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
  }
};

}  // namespace

std::vector<int> StretchedWidths(const std::vector<int>& relativeWidths, int total) {
  std::vector<int> weights;
  // Column weights: for example, relative widths {0, 50, 150} become {100, 50, 150}.
  for (int w : relativeWidths) weights.push_back(w > 0 ? w : kStandardRelativeWidth);
  const long long sum = std::accumulate(weights.begin(), weights.end(), 0LL);
  std::vector<int> widths;
  // An empty list gives an empty result. A total of 0 or less gives every column width 0.
  if (sum == 0 || total <= 0) return std::vector<int>(weights.size(), 0);
  int used = 0;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    // The multiplication is done in long long so that a wide total times a large weight cannot
    // overflow.
    int width = static_cast<int>(static_cast<long long>(total) * weights[i] / sum);
    // The last column takes whatever remains, so the widths always add up to `total`. For example,
    // weights {100, 50, 150} over 301 give 100, 50 and 301 - 150 = 151.
    if (i + 1 == weights.size()) width = total - used;
    widths.push_back(width);
    used += width;
  }
  return widths;
}

// The footer under the grid's columns.
class GridFooter : public QWidget {
 public:
  explicit GridFooter(QTableView* view, QWidget* parent) : QWidget(parent), view_(view) {
    // The footer is one grid row tall plus 4 pixels, using the row height that LossGrid's
    // constructor set before the footer was created.
    setFixedHeight(view->verticalHeader()->defaultSectionSize() + 4);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
  }

  QString Text(int column) const {
    const QAbstractItemModel* model = view_->model();
    if (model == nullptr) return QString();
    const QVariant value = model->headerData(column, Qt::Horizontal, kFooterRole);
    if (!value.isValid()) return QString();
    const QString format = model->headerData(column, Qt::Horizontal, kFooterFormatRole).toString();
    // Columns the model marks with kCountDisplayFormat show a whole count. Every other footer
    // value shows as money.
    if (format == QLatin1String(kCountDisplayFormat)) return FormatCount(value.toLongLong());
    return FormatMoney(value.toDouble());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QAbstractItemModel* model = view_->model();
    if (model == nullptr) return;
    const QHeaderView* header = view_->horizontalHeader();
    // This is the distance from the footer's left edge to the viewport's, which covers the view's
    // frame. Together with sectionViewportPosition, which includes scrolling, each footer cell
    // sits under its column.
    const int offset = view_->viewport()->mapTo(parentWidget(), QPoint(0, 0)).x() - x();
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, 0, width(), 0);
    for (int column = 0; column < model->columnCount(); ++column) {
      if (header->isSectionHidden(column)) continue;
      const QRect cell(offset + header->sectionViewportPosition(column), 1,
                       header->sectionSize(column), height() - 2);
      const QString text = Text(column);
      // Columns without a footer value get no box at all.
      if (text.isEmpty()) continue;
      painter.setPen(palette().color(QPalette::Mid));
      painter.drawRect(cell.adjusted(1, 1, -2, -2));
      painter.setPen(palette().color(QPalette::WindowText));
      painter.drawText(cell.adjusted(4, 0, -5, 0), Qt::AlignRight | Qt::AlignVCenter, text);
    }
  }

 private:
  QTableView* view_;
};

LossGrid::LossGrid(QWidget* parent) : QWidget(parent) {
  view_ = new GridView(this);
  // LossGrid::CutText relies on the delegate set here being a CutTextDelegate.
  view_->setItemDelegate(new CutTextDelegate(view_));
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Columns are always stretched to the viewport's width, so a horizontal scroll bar would never
  // be needed.
  view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view_->setWordWrap(false);
  view_->verticalHeader()->hide();
  // Rows have a fixed height of the font's height plus 6 pixels. The footer takes its height from
  // this.
  view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
  view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  setHorizontalHeader(view_->horizontalHeader());
  // The viewport's width changes without the grid resizing, for instance when a vertical scroll
  // bar appears. Watching it lets the columns restretch.
  view_->viewport()->installEventFilter(this);
  footer_ = new GridFooter(view_, this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(view_, 1);
  layout->addWidget(footer_);

  connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, footer_,
          [this] { footer_->update(); });
}

void LossGrid::setHorizontalHeader(QHeaderView* header) {
  // The header is replaced only when it is a different one. Every header still gets the same
  // settings, signals and menu.
  if (header != view_->horizontalHeader()) view_->setHorizontalHeader(header);
  // Users cannot drag section widths. StretchColumns alone sets them.
  header->setSectionResizeMode(QHeaderView::Fixed);
  header->setHighlightSections(false);
  connect(header, &QHeaderView::sectionResized, this, [this] { footer_->update(); });
  header->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(header, &QHeaderView::customContextMenuRequested, this,
          [this](const QPoint& at) { PopUpColumnMenu(at); });
}

void LossGrid::SetColumnShown(int column, bool shown) {
  // The choice is kept, so the next model reset does not undo it.
  chosen_.insert(column, shown);
  view_->horizontalHeader()->setSectionHidden(column, !shown);
  StretchColumns();
}

QMenu* LossGrid::PopUpColumnMenu(const QPoint& at) {
  QAbstractItemModel* model = view_->model();
  if (model == nullptr) return nullptr;
  QHeaderView* header = view_->horizontalHeader();
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->setObjectName(QStringLiteral("columnMenu"));
  // This counts the columns currently shown, which decides whether the last one may be hidden.
  const int shownCount = header->count() - header->hiddenSectionCount();
  for (int column = 0; column < model->columnCount(); ++column) {
    QAction* action =
        menu->addAction(model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    action->setCheckable(true);
    action->setChecked(!header->isSectionHidden(column));
    // A grid without columns would leave nothing to right-click to get them back.
    action->setEnabled(header->isSectionHidden(column) || shownCount > 1);
    connect(action, &QAction::toggled, this,
            [this, column](bool shown) { SetColumnShown(column, shown); });
  }
  // popup() returns at once. The menu is deleted when it closes.
  menu->popup(header->mapToGlobal(at));
  return menu;
}

void LossGrid::setModel(QAbstractItemModel* model) {
  // Clearing the choices lets the new model's kHiddenColumnRole decide which columns are hidden at
  // first.
  chosen_.clear();  // the choices were of the other model's columns
  view_->setModel(model);
  if (model != nullptr) {
    // After a reset, the hidden columns are applied again, the columns are restretched and the
    // footer is repainted.
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
      HideColumns();
      StretchColumns();
      footer_->update();
    });
    connect(model, &QAbstractItemModel::rowsInserted, footer_, [this] { footer_->update(); });
    connect(model, &QAbstractItemModel::rowsRemoved, footer_, [this] { footer_->update(); });
    connect(model, &QAbstractItemModel::dataChanged, footer_, [this] { footer_->update(); });
    connect(model, &QAbstractItemModel::layoutChanged, footer_, [this] { footer_->update(); });
    connect(model, &QAbstractItemModel::headerDataChanged, footer_, [this] { footer_->update(); });
  }
  // The hidden columns and widths are applied immediately as well, for a model that already holds
  // data.
  HideColumns();
  StretchColumns();
}

QAbstractItemModel* LossGrid::model() const { return view_->model(); }

QString LossGrid::CutText(const QModelIndex& index) const {
  const auto* delegate = static_cast<const CutTextDelegate*>(view_->itemDelegate());
  return delegate->CutText(static_cast<const GridView*>(view_)->CellOption(index), index);
}

QString LossGrid::FooterText(int column) const { return footer_->Text(column); }
QWidget* LossGrid::footer() const { return footer_; }

void LossGrid::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  StretchColumns();
}

bool LossGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_->viewport() && event->type() == QEvent::Resize) StretchColumns();
  // The base result is returned, so the viewport still handles its own resize.
  return QWidget::eventFilter(watched, event);
}

void LossGrid::HideColumns() {
  // A reset shows every column again.
  QAbstractItemModel* model = view_->model();
  if (model == nullptr) return;
  for (int column = 0; column < model->columnCount(); ++column) {
    // A user's choice from the column menu takes precedence over what the model says about the
    // column.
    const auto choice = chosen_.constFind(column);
    const bool hidden = choice != chosen_.constEnd()
                            ? !*choice
                            : model->headerData(column, Qt::Horizontal, kHiddenColumnRole).toBool();
    // This only hides columns. It never shows one, so a column hidden earlier stays hidden unless
    // the header itself has been reset.
    if (hidden) view_->horizontalHeader()->setSectionHidden(column, true);
  }
}

void LossGrid::StretchColumns() {
  QAbstractItemModel* model = view_->model();
  if (model == nullptr) return;
  QHeaderView* header = view_->horizontalHeader();
  std::vector<int> shown;
  std::vector<int> relative;
  for (int column = 0; column < model->columnCount(); ++column) {
    if (header->isSectionHidden(column)) continue;
    shown.push_back(column);
    // Only the shown columns share the width, so hiding one makes the others widen to fill the
    // space.
    relative.push_back(model->headerData(column, Qt::Horizontal, kRelativeWidthRole).toInt());
  }
  // The width is split across the viewport, not the whole widget, so a vertical scroll bar takes
  // its own room.
  const std::vector<int> widths = StretchedWidths(relative, view_->viewport()->width());
  for (std::size_t i = 0; i < widths.size(); ++i) header->resizeSection(shown[i], widths[i]);
  footer_->update();
}

}  // namespace tolvar
