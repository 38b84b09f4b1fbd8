#pragma once

#include <QAction>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QObject>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QWidget>
#include <QtTest>

#include <optional>

#include "core/clock.h"

// Shared by the tests of the two clock windows.

/// The part of `window` (a control, menu, menu item or the popups) named
/// `name`; ends the test program when there is none of type `T`.
template <typename T>
T* Part(const QObject& window, const char* name) {
    T* part = window.findChild<T*>(QString::fromLatin1(name));
    if (part == nullptr) {
        qFatal("no %s named \"%s\"", T::staticMetaObject.className(), name);
    }
    return part;
}

/// The menu item of `window` named `name`.
inline QAction* Item(const QObject& window, const char* name) {
    return Part<QAction>(window, name);
}

/// The menu or submenu of `window` named `name`.
inline QMenu* Menu(const QObject& window, const char* name) {
    return Part<QMenu>(window, name);
}

/// The "quit" item closes `window`, shown, and so does its "close_button".
inline void CheckQuitAndCloseButtonClose(QWidget& window) {
    window.show();
    Item(window, "quit")->trigger();
    QVERIFY(!window.isVisible());
    window.show();
    QTest::mouseClick(Part<QPushButton>(window, "close_button"), Qt::LeftButton);
    QVERIFY(!window.isVisible());
}

/// A moment of 2026-12-19, a Saturday.
inline gameclock::LocalTime At(int hour, int minute, int second) {
    return gameclock::LocalTime{2026, 12, 19, hour, minute, second, 0};
}

/// Writes `bytes` to the file at `path`, replacing it.
inline void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

/// Where a widget's own drawing (its children left out) puts ink: the first
/// and the last column, in its parent's coordinates, that hold a pixel
/// `is_ink` accepts, looking only inside `area` (widget coordinates; all of
/// the widget unless given). Text is found by its pixels, so glyphs that
/// reach past their advance count too.
struct InkSpan {
    int left = 0;
    int right = 0;  // inclusive
};

template <typename IsInk>
std::optional<InkSpan> InkOf(QWidget* widget, IsInk is_ink, QRect area = {}) {
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    area = area.isValid() ? area & image.rect() : image.rect();
    std::optional<InkSpan> span;
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (is_ink(image.pixelColor(x, y))) {
                const int at = widget->x() + x;
                span = InkSpan{span ? span->left : at, at};
                break;
            }
        }
    }
    return span;
}
