/*
 * Draws a filter arrow at the right end of each column caption and opens a ColumnFilterPopup when
 * that arrow is clicked. The popup lists "(Tümü)" followed by the column's distinct values from
 * the DetailFilterModel. It emits the chosen value, or a null string for "(Tümü)", and the header
 * sets or clears the column filter from that. The header repaints whenever the model's header data
 * changes, so the arrow's highlight follows the filter.
 */
#include "ui/filter_header_view.h"

#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QStringListModel>
#include <QVBoxLayout>

#include "ui/detail_filter_model.h"

namespace tolvar {
namespace {

// Width in pixels of the strip at a section's right end that counts as the arrow, both for drawing
// and for hit testing.
constexpr int kArrowWidth = 13;

}  // namespace

const QString& ColumnFilterPopup::AllText() {
  static const QString text = QStringLiteral("(Tümü)");
  return text;
}

ColumnFilterPopup::ColumnFilterPopup(const QStringList& values, const QString& current,
                                     QWidget* parent)
    : QFrame(parent, Qt::Popup) {
  // As a Qt::Popup the frame closes on any click outside it, and with this attribute it deletes
  // itself once closed.
  setAttribute(Qt::WA_DeleteOnClose);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  list_ = new QListView(this);
  list_->setUniformItemSizes(true);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QStringList entries;
  entries.reserve(values.size() + 1);
  entries << AllText() << values;
  model_ = new QStringListModel(entries, this);
  list_->setModel(model_);
  // Row 0 is "(Tümü)", so the value at index i in `values` sits at row i + 1. A null `current`
  // selects row 0. A value that is not in the list gives -1 + 1 = 0, which also selects "(Tümü)".
  const qsizetype at = current.isNull() ? 0 : values.indexOf(current) + 1;
  list_->setCurrentIndex(model_->index(static_cast<int>(std::max<qsizetype>(at, 0)), 0));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(list_);
  // The same handler serves a mouse click and keyboard activation. Either one emits the choice and
  // then closes, and closing deletes the popup.
  auto choose = [this](const QModelIndex& index) {
    if (!index.isValid()) return;
    // Row 0 is reported as a null QString rather than its caption, so a column value that equals
    // "(Tümü)" can never clear the filter.
    Q_EMIT chosen(index.row() == 0 ? QString() : index.data().toString());
    close();
  };
  connect(list_, &QListView::clicked, this, choose);
  connect(list_, &QListView::activated, this, choose);
}

FilterHeaderView::FilterHeaderView(DetailFilterModel& filter, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), filter_(filter) {
  setSectionsClickable(true);
  // A filter change shows up as header data changing. Repainting the viewport redraws every arrow
  // with its new colour.
  connect(&filter_, &QAbstractItemModel::headerDataChanged, viewport(),
          [this] { viewport()->update(); });
}

QRect FilterHeaderView::ArrowRectIn(const QRect& section) const {
  // For example, a section 100 pixels wide starting at x 0 has right() 99, so the arrow covers x
  // 86 to 98 and leaves one pixel at the top and bottom.
  return QRect(section.right() - kArrowWidth, section.top() + 1, kArrowWidth,
               section.height() - 2);
}

QRect FilterHeaderView::ArrowRect(int logicalIndex) const {
  // The section is measured in viewport coordinates, with the scroll offset included, so a hit
  // test uses the same rectangle that paintSection draws.
  const QRect section(sectionViewportPosition(logicalIndex), 0, sectionSize(logicalIndex),
                      viewport()->height());
  return ArrowRectIn(section);
}

void FilterHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  // The base painter may change pen, brush and clip. Saving and restoring around it means the
  // arrow is drawn from a known painter state.
  painter->save();
  QHeaderView::paintSection(painter, rect, logicalIndex);
  painter->restore();
  const QRect arrow = ArrowRectIn(rect);
  const bool active = filter_.HasColumnFilter(logicalIndex);
  const QPoint c = arrow.center();
  QPolygon triangle;
  // A small downward triangle, 7 pixels wide and about 3 tall, centred in the arrow strip.
  triangle << QPoint(c.x() - 3, c.y() - 1) << QPoint(c.x() + 3, c.y() - 1)
           << QPoint(c.x(), c.y() + 2);
  painter->save();
  // Antialiasing is turned off so the small triangle keeps sharp pixel edges.
  painter->setRenderHint(QPainter::Antialiasing, false);
  const QColor colour = active ? palette().color(QPalette::Highlight)
                               : palette().color(QPalette::Mid);
  painter->setPen(colour);
  painter->setBrush(colour);
  painter->drawPolygon(triangle);
  painter->restore();
}

ColumnFilterPopup* FilterHeaderView::OpenFilter(int logicalIndex) {
  // A column without a filter passes a null string, which the popup shows as "(Tümü)".
  const QString current =
      filter_.HasColumnFilter(logicalIndex) ? filter_.ColumnFilter(logicalIndex) : QString();
  auto* popup = new ColumnFilterPopup(filter_.DistinctValues(logicalIndex), current, this);
  connect(popup, &ColumnFilterPopup::chosen, this, [this, logicalIndex](const QString& value) {
    // A null value clears the column's filter. Any other value, including an empty string, becomes
    // the filter.
    if (value.isNull()) {
      filter_.ClearColumnFilter(logicalIndex);
    } else {
      filter_.SetColumnFilter(logicalIndex, value);
    }
  });
  const int x = sectionViewportPosition(logicalIndex);
  // The popup's top left corner goes just under the section's left edge, mapped to screen
  // coordinates.
  const QPoint below = viewport()->mapToGlobal(QPoint(x, viewport()->height()));
  // The popup is at least 160 pixels wide, or wider for a wide column, and always 240 pixels tall.
  popup->resize(std::max(sectionSize(logicalIndex), 160), 240);
  popup->move(below);
  popup->show();
  // Focus moves to the list so the arrow keys and Enter work at once.
  popup->list()->setFocus();
  return popup;
}

void FilterHeaderView::mousePressEvent(QMouseEvent* event) {
  const int logical = logicalIndexAt(event->position().toPoint());
  // Only a left press inside the arrow opens the drop-down. Any other press, including one on the
  // caption, goes to QHeaderView for sorting.
  if (event->button() == Qt::LeftButton && logical >= 0 &&
      ArrowRect(logical).contains(event->position().toPoint())) {
    // QHeaderView never saw this press, so the matching release is kept from it as well.
    swallowRelease_ = true;
    OpenFilter(logical);
    event->accept();
    return;
  }
  QHeaderView::mousePressEvent(event);
}

void FilterHeaderView::mouseReleaseEvent(QMouseEvent* event) {
  if (swallowRelease_) {
    swallowRelease_ = false;
    event->accept();
    return;
  }
  QHeaderView::mouseReleaseEvent(event);
}

}  // namespace tolvar
