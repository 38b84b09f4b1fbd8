#include "timetable/timetablewindow.h"

#include <QFont>
#include <QHeaderView>
#include <QScreen>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QWindow>

#include "timetable/timetabledelegate.h"
#include "widgets/desktop/startposition.h"
#include "widgets/desktop/windowsystem.h"
#include "widgets/drawing/fonts.h"

#ifndef GAMECLOCK_TABLE_SOURCE_URL
#error "GAMECLOCK_TABLE_SOURCE_URL must be set by the build"
#endif

namespace gameclock::timetable {

namespace {

// Qt draws a grid line inside the last pixel of each section, so a section is
// one pixel larger than the cell drawn in it.
constexpr int kGridLine = 1;

QFont GridFont() {
    // 굴림체 is rarely installed outside Korean Windows; the stand-in that
    // RegisterFontSubstitutes chose for it takes its place.
    QFont font = drawing::PixelFont(drawing::kGulimChe, 12);
    font.setItalic(false);
    return font;
}

}  // namespace

TimeTableWindow::TimeTableWindow(const gameclock::Clock& clock, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      clock_(clock),
      grid_(new QTableView(this)),
      model_(new QStandardItemModel(kGridRows, gameclock::kTimeTableColumns, this)) {
    setObjectName(QStringLiteral("time_table"));
    setWindowTitle(Caption());
    setFixedSize(kClientWidth, kClientHeight);
    // The main window alone decides when the program ends; closing this one
    // only hides it.
    setAttribute(Qt::WA_QuitOnClose, false);

    grid_->setObjectName(QStringLiteral("grid"));
    grid_->setModel(model_);
    grid_->setItemDelegate(new TimeTableDelegate(grid_));
    grid_->setFont(GridFont());
    grid_->setFrameStyle(QFrame::Box | QFrame::Plain);
    grid_->setLineWidth(1);
    grid_->setShowGrid(true);
    grid_->setGridStyle(Qt::SolidLine);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setWordWrap(false);
    grid_->setTabKeyNavigation(false);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    for (QHeaderView* header : {grid_->horizontalHeader(), grid_->verticalHeader()}) {
        header->setMinimumSectionSize(1);
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    grid_->verticalHeader()->setDefaultSectionSize(kRowHeight + kGridLine);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(grid_);

    BuildGrid();
}

TimeTableWindow::~TimeTableWindow() = default;

QString TimeTableWindow::Caption() {
    return QStringLiteral("하운검협록 게임시간표(중국자료 ") +
           QString::fromUtf8(GAMECLOCK_TABLE_SOURCE_URL) + QStringLiteral(")");
}

void TimeTableWindow::BuildGrid() {
    for (int column = 0; column < gameclock::kTimeTableColumns; ++column) {
        const auto heading = gameclock::kTimeTableHeadings[static_cast<std::size_t>(column)];
        auto* item = new QStandardItem(
            QString::fromUtf8(heading.data(), static_cast<qsizetype>(heading.size())));
        // The heading row is fixed: it can be neither selected nor reached by the keys.
        item->setFlags(Qt::NoItemFlags);
        model_->setItem(0, column, item);
        for (int row = 1; row < kGridRows; ++row) {
            auto* cell = new QStandardItem();
            cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            model_->setItem(row, column, cell);
        }
        grid_->setColumnWidth(column, kColumnWidths[column] + kGridLine);
    }
    for (int row = 0; row < kGridRows; ++row) {
        grid_->setRowHeight(row, kRowHeight + kGridLine);
    }

    ShowTimeGrid();
}

void TimeTableWindow::ShowTimeGrid() {
    const gameclock::TimeTableLines lines = gameclock::TimeTableLinesAt(
        gameclock::BuiltInSchedule(), gameclock::BuiltInHourLists(), clock_.Now().HHMMSS());
    for (int k = 0; k < gameclock::kTimeTableLines; ++k) {
        const gameclock::TimeTableLine& line = lines[static_cast<std::size_t>(k)];
        for (int column = 0; column < gameclock::kTimeTableColumns; ++column) {
            model_->item(k + 1, column)
                ->setText(QString::fromStdString(line.cells[static_cast<std::size_t>(column)]));
        }
    }
    grid_->selectRow(1);
}

void TimeTableWindow::ShowOrRaise() {
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    show();
}

void TimeTableWindow::setVisible(bool visible) {
    QScreen* target = home_ != nullptr ? home_.data() : screen();
    const bool placed_there =
        centred_ && target != nullptr && target->geometry().contains(frameGeometry());
    if (visible && !isVisible() && target != nullptr && !placed_there) {
        centred_ = true;
        // The native window first, so that the frame is known where the window
        // system can tell it before the window is mapped; otherwise the client
        // area alone is centred.
        create();
        QWindow* handle = windowHandle();
        // No minimise or maximise button; some window managers need telling.
        desktop::CurrentWindowSystem().PrepareCloseOnlyFrame(this);
        if (handle != nullptr) {
            const gameclock::PixelRect work =
                desktop::CurrentWindowSystem().Areas(*target).available;
            move(desktop::StartPosition(target->geometry(),
                                        QRect(work.x, work.y, work.width, work.height),
                                        size().grownBy(handle->frameMargins())));
        }
    }
    QWidget::setVisible(visible);
}

void TimeTableWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show is the window system restoring the window, not a
    // showing by the program: the lines stay as they are then.
    if (!event->spontaneous()) {
        OnShown();
    }
}

void TimeTableWindow::OnShown() {
    raise();
    activateWindow();
    ShowTimeGrid();
}

}  // namespace gameclock::timetable
