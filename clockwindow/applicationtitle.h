#pragma once

#include <QString>

namespace gameclock::clockwindow {

/// The application's title: the main window's title, which is the text of its
/// taskbar button, and the error box's. It is kept apart from Qt's
/// application display name because Qt appends that name to the title of
/// every other window, and the table window's title must be its caption
/// alone.

/// Sets the title; call once at start, before the main window is made.
void SetApplicationTitle(const QString& title);

/// The title set, or the application's name when none was.
QString ApplicationTitle();

}  // namespace gameclock::clockwindow
