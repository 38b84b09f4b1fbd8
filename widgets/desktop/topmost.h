#pragma once

class QWidget;

namespace gameclock::desktop {

/// Keeping a window in sight above a game, through the window system's
/// overlays (WindowSystem::PrepareOverlay): on X11 a window no window manager
/// manages, on Windows a topmost window that is never activated. It stands
/// above every other program's window, a focused fullscreen one included,
/// goes back above anything raised over it at the next RaiseTopmost, and
/// never takes the keyboard: not when shown, not when clicked.

/// Makes `window`, a top-level widget that has not been shown yet, a topmost
/// overlay as above. It keeps its tooltips while another program is active
/// (as one always is).
void PrepareTopmost(QWidget* window);

/// Whether `window` was prepared as a topmost overlay.
bool IsTopmost(const QWidget* window);

/// Puts `window` above all other windows, keeping its place and size and
/// leaving the focus where it is. Does nothing while the window is hidden or
/// while a popup menu or a tooltip of the application is open, so that the
/// window never covers them; the next raise catches up.
void RaiseTopmost(QWidget* window);

}  // namespace gameclock::desktop
