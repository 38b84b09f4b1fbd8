#pragma once

class QWidget;

namespace gameclock::desktop {

/// Keeping a window in sight above a game.
///
/// Window managers stack a focused fullscreen window above their "above"
/// layer (KWin, openbox), and some treat a raise of a managed window as a
/// request for the focus (xfwm4) or for attention (KWin). So a clock that
/// must stay above a game is no managed window at all: on X11 it is
/// override-redirect, as notifications and desktop overlays are. No window
/// manager stacks, places, decorates or focuses it; it stands above every
/// managed window, a focused fullscreen one included, and goes back above
/// anything raised over it at the next RaiseTopmost. It never takes the
/// keyboard: not when shown, not when clicked.

/// Makes `window`, a top-level widget that has not been shown yet, a topmost
/// overlay as above. It keeps its tooltips while another program is active
/// (as one always is). Elsewhere than X11 it is a window that asks to stay
/// on top and not to take the focus.
void PrepareTopmost(QWidget* window);

/// Whether `window` was prepared as a topmost overlay.
bool IsTopmost(const QWidget* window);

/// Puts `window` above all other windows, keeping its place and size and
/// leaving the focus where it is. Does nothing while the window is hidden or
/// while a popup menu or a tooltip of the application is open, so that the
/// window never covers them; the next raise catches up.
void RaiseTopmost(QWidget* window);

}  // namespace gameclock::desktop
