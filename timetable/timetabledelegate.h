#pragma once

#include <QStyledItemDelegate>

namespace gameclock::timetable {

/// Paints the cells of the double-hour table: the cell's background for its
/// state (heading row, selected line or plain line), then its text on one
/// line, centred across the cell and hanging 2 px below its top edge.
class TimeTableDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    /// Pixels between a cell's top edge and the top of its text.
    static constexpr int kTextTop = 2;

    using QStyledItemDelegate::QStyledItemDelegate;

    /// Draws the cell through DrawCell.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    /// Fills `option.rect` with the background colour of the cell's state and
    /// draws the cell's display text in `option.font`, centred across on
    /// whole pixels (drawing::AlignedBox: a text wider than the cell starts
    /// left of it) and its top kTextTop pixels below rect.top. Row 0 is the
    /// heading row.
    void DrawCell(QPainter* painter, const QStyleOptionViewItem& option,
                  const QModelIndex& index) const;
};

}  // namespace gameclock::timetable
