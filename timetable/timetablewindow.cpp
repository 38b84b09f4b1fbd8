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

#ifndef GAMECLOCK_TABLE_SOURCE_URL
#error "GAMECLOCK_TABLE_SOURCE_URL must be set by the build"
#endif

namespace {

// Qt draws a grid line inside the last pixel of each section, so a section is
// one pixel larger than the cell drawn in it.
constexpr int kGridLine = 1;

QFont GridFont() {
    QFont font;
    // GulimChe is rarely installed outside Korean Windows; the fallbacks keep
    // a fixed-pitch Korean face of the same size.
    font.setFamilies({QStringLiteral("굴림체"), QStringLiteral("GulimChe"),
                      QStringLiteral("NanumGothicCoding")});
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

}  // namespace

TimeTableWindow::TimeTableWindow(const gameclock::Clock& clock, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      clock_(clock),
      sg1_(new QTableView(this)),
      model_(new QStandardItemModel(kGridRows, gameclock::kTimeTableColumns, this)) {
    setObjectName(QStringLiteral("Form_TimeTable"));
    setWindowTitle(Caption());
    setFixedSize(kClientWidth, kClientHeight);
    // The main window alone decides when the program ends; closing this one
    // only hides it.
    setAttribute(Qt::WA_QuitOnClose, false);

    sg1_->setObjectName(QStringLiteral("SG1"));
    sg1_->setModel(model_);
    sg1_->setItemDelegate(new TimeTableDelegate(sg1_));
    sg1_->setFont(GridFont());
    sg1_->setFrameStyle(QFrame::Box | QFrame::Plain);
    sg1_->setLineWidth(1);
    sg1_->setShowGrid(true);
    sg1_->setGridStyle(Qt::SolidLine);
    sg1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    sg1_->setSelectionMode(QAbstractItemView::SingleSelection);
    sg1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sg1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sg1_->setWordWrap(false);
    sg1_->setTabKeyNavigation(false);
    sg1_->horizontalHeader()->hide();
    sg1_->verticalHeader()->hide();
    for (QHeaderView* header : {sg1_->horizontalHeader(), sg1_->verticalHeader()}) {
        header->setMinimumSectionSize(1);
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    sg1_->verticalHeader()->setDefaultSectionSize(kRowHeight + kGridLine);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(sg1_);

    FormCreate();
}

TimeTableWindow::~TimeTableWindow() = default;

QString TimeTableWindow::Caption() {
    return QStringLiteral("하운검협록 게임시간표(중국자료 ") +
           QString::fromUtf8(GAMECLOCK_TABLE_SOURCE_URL) + QStringLiteral(")");
}

void TimeTableWindow::FormCreate() {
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
        sg1_->setColumnWidth(column, kColumnWidths[column] + kGridLine);
    }
    for (int row = 0; row < kGridRows; ++row) {
        sg1_->setRowHeight(row, kRowHeight + kGridLine);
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
    sg1_->selectRow(1);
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
    if (visible && !centred_) {
        centred_ = true;
        // The native window first, so that the frame is known where the window
        // system can tell it before the window is mapped; otherwise the client
        // area alone is centred.
        create();
        const QWindow* handle = windowHandle();
        const QScreen* target = screen();
        if (handle != nullptr && target != nullptr) {
            const QRect area = target->geometry();
            const QSize outer = size().grownBy(handle->frameMargins());
            move(area.left() + (area.width() - outer.width()) / 2,
                 area.top() + (area.height() - outer.height()) / 2);
        }
    }
    QWidget::setVisible(visible);
}

void TimeTableWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show is the window system restoring the window, not a
    // showing by the program: the lines stay as they are then.
    if (!event->spontaneous()) {
        FormShow();
    }
}

void TimeTableWindow::FormShow() {
    raise();
    activateWindow();
    ShowTimeGrid();
}
