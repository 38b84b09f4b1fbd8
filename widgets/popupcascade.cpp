/*
 * Works out where alarm popups stand and how far they have slid out, using rectangles alone.
 * Place() finds the taskbar's edge, picks the area to stack in, gets a rectangle at the running
 * offset from PopupRect() and asks FitsInStack() whether there is room. The generation in each
 * placement is handed back to Closed(), which lowers the open count. The slide functions keep no
 * state and work from a popup's full size or place and its depth.
 */
#include "widgets/popupcascade.h"

#include <algorithm>
#include <array>

TaskbarEdge FindTaskbarEdge(const QRect& screen, const QRect& available) {
    if (!screen.isValid() || !available.isValid() || available == screen ||
        !screen.contains(available)) {
        return TaskbarEdge::kNone;
    }
    struct Gap {
        TaskbarEdge edge;
        int size;
    };
    // Ties go to the usual places first: bottom, right, top, left.
    const std::array<Gap, 4> gaps = {{
        {TaskbarEdge::kBottom, screen.bottom() - available.bottom()},
        {TaskbarEdge::kRight, screen.right() - available.right()},
        {TaskbarEdge::kTop, available.top() - screen.top()},
        {TaskbarEdge::kLeft, available.left() - screen.left()},
    }};
    const Gap* best = &gaps[0];
    for (const Gap& gap : gaps) {
        // Only a strictly larger gap wins, which keeps the listed order on ties. A 24 px bar at
        // the top and a 64 px dock on the right give kRight.
        if (gap.size > best->size) {
            best = &gap;
        }
    }
    return best->size > 0 ? best->edge : TaskbarEdge::kNone;
}

bool StacksDownwards(TaskbarEdge edge) {
    return edge == TaskbarEdge::kTop;
}

bool SlidesHorizontally(TaskbarEdge edge) {
    return edge == TaskbarEdge::kLeft || edge == TaskbarEdge::kRight;
}

QRect PopupRect(const QRect& work, TaskbarEdge edge, const QSize& size, int start_x, int start_y,
                int offset) {
    // QRect::right() is left + width - 1, hence the + 1. In a 1920 x 1040 area at 0,0, a 200 x 100
    // popup with both starts 10 and offset 0 stands at 1710,930.
    const int x = edge == TaskbarEdge::kLeft ? work.left() + start_x
                                             : work.right() + 1 - start_x - size.width();
    const int y = StacksDownwards(edge) ? work.top() + start_y + offset
                                        : work.bottom() + 1 - start_y - size.height() - offset;
    return QRect(QPoint(x, y), size);
}

bool FitsInStack(const QRect& rect, const QRect& work, TaskbarEdge edge) {
    return StacksDownwards(edge) ? rect.bottom() <= work.bottom() : rect.top() >= work.top();
}

QRect SlideRect(const QRect& full, TaskbarEdge edge, int depth) {
    switch (edge) {
        case TaskbarEdge::kTop:
            return QRect(full.left(), full.top(), full.width(), depth);
        case TaskbarEdge::kLeft:
            return QRect(full.left(), full.top(), depth, full.height());
        case TaskbarEdge::kRight:
            return QRect(full.right() + 1 - depth, full.top(), depth, full.height());
        case TaskbarEdge::kNone:
        case TaskbarEdge::kBottom:
            break;
    }
    return QRect(full.left(), full.bottom() + 1 - depth, full.width(), depth);
}

QPoint SlideContentOffset(const QSize& full, TaskbarEdge edge, int depth) {
    switch (edge) {
        case TaskbarEdge::kTop:
            // At depth 30 of 100 this is -70, so the window shows the picture's last 30 rows.
            return QPoint(0, depth - full.height());
        case TaskbarEdge::kLeft:
            return QPoint(depth - full.width(), 0);
        case TaskbarEdge::kRight:
        case TaskbarEdge::kNone:
        case TaskbarEdge::kBottom:
            break;
    }
    return QPoint(0, 0);
}

int GrowDepth(int depth, int full, int step) {
    // A step below 1 counts as 1, so a slide always advances.
    return std::min(depth + std::max(step, 1), full);
}

int ShrinkDepth(int depth, int step) {
    return depth - std::max(step, 1);
}

std::optional<PopupCascade::Placement> PopupCascade::Place(const ScreenAreas& screen,
                                                           const QSize& size, int start_x,
                                                           int start_y, int marge) {
    const TaskbarEdge edge = FindTaskbarEdge(screen.geometry, screen.available);
    if (last_edge_ && *last_edge_ != edge) {
        open_ = 0;
        ++generation_;
    }
    last_edge_ = edge;
    if (open_ == 0) {
        offset_ = 0;
    }
    const QRect work = edge == TaskbarEdge::kNone || !screen.available.isValid() ? screen.geometry
                                                                                 : screen.available;
    const QRect rect = PopupRect(work, edge, size, start_x, start_y, offset_);
    // The first popup of a stack skips this test and is placed even when it is larger than the
    // area.
    if (open_ > 0 && !FitsInStack(rect, work, edge)) {
        return std::nullopt;
    }
    // Closed() leaves the offset alone: after two 100 px popups with a marge of 5 it stays at 210
    // while either is open, so a new popup cannot land on the remaining one.
    offset_ += size.height() + marge;
    ++open_;
    return Placement{rect, edge, generation_};
}

void PopupCascade::Closed(int generation) {
    if (generation == generation_ && open_ > 0) {
        --open_;
    }
}
