#pragma once

#include <QPointer>
#include <QScreen>
#include <QWidget>

#include "core/clock.h"
#include "core/schedule.h"
#include "core/timetable.h"

class QShowEvent;
class QStandardItemModel;
class QTableView;

namespace gameclock::timetable {

/// The double-hour table window: the current double-hour and the eleven after
/// it with their real starts, lengths and next three real starts. It fills
/// itself when created and each time it goes from hidden to shown, from the
/// clock's time of that moment; while open it does not follow the clock.
/// Closing it only hides it.
class TimeTableWindow : public QWidget {
    Q_OBJECT

  public:
    /// Client area of the window; the window cannot be resized.
    static constexpr int kClientWidth = 478;
    static constexpr int kClientHeight = 224;
    /// Width of each cell of a column and height of each row, grid line excluded.
    static constexpr int kColumnWidths[gameclock::kTimeTableColumns] = {115, 115, 80, 80, 80};
    static constexpr int kRowHeight = 16;
    /// Rows of the grid: the heading row 0 and one per line.
    static constexpr int kGridRows = gameclock::kTimeTableLines + 1;

    /// Creates the window hidden and fills headings and lines for the time of
    /// creation. `clock` must outlive the window.
    explicit TimeTableWindow(const gameclock::Clock& clock, QWidget* parent = nullptr);
    ~TimeTableWindow() override;

    /// What the main windows' menu item does: shows the window (which refills
    /// it for the current time) when hidden; when already visible, only
    /// brings it to the front and activates it, keeping its lines.
    void ShowOrRaise();

    /// The monitor of the clock that opens the window: each showing from
    /// hidden centres it there, inside that monitor's work area, unless it
    /// stands on that monitor already (where the player may have moved it).
    /// The window's own screen unless set.
    void SetHomeScreen(QScreen* screen) { home_ = screen; }

    /// Fills lines 1 to 12 for the clock's current time and selects line 1.
    void ShowTimeGrid();

    /// The grid and its model: row 0 holds the headings, rows 1 to 12 the
    /// lines, columns 0 to 4 as in gameclock::kTimeTableHeadings.
    QTableView* Grid() const { return grid_; }
    QStandardItemModel* Model() const { return model_; }

    /// "하운검협록 게임시간표(중국자료 <address>)", the address being the
    /// build setting GAMECLOCK_TABLE_SOURCE_URL.
    static QString Caption();

  protected:
    void setVisible(bool visible) override;
    void showEvent(QShowEvent* event) override;

  private:
    // Fills the headings, sizes the cells and shows the lines of now.
    void BuildGrid();
    // Shown by the program: comes to the front with the lines of now.
    void OnShown();

    const gameclock::Clock& clock_;
    QTableView* grid_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    bool centred_ = false;
    QPointer<QScreen> home_;
};

}  // namespace gameclock::timetable
