#pragma once

#include <QColor>
#include <QPalette>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <memory>

#include "widgets/drawing/flatpanel.h"

using gameclock::drawing::FlatPanel;

// A borderless top-level window whose face is the key colour `key`.
inline std::unique_ptr<QWidget> KeyedWindow(const QSize& size, const QColor& key) {
    auto window = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, key);
    window->setPalette(palette);
    window->resize(size);
    return window;
}

// A flat, borderless block of one colour at `rect` in `parent`.
inline FlatPanel* Block(QWidget* parent, const QRect& rect, const QColor& color) {
    auto* panel = new FlatPanel(parent);
    panel->SetBorderOuter(FlatPanel::BorderStyle::kNone);
    panel->SetColor(color);
    panel->setGeometry(rect);
    return panel;
}
