#pragma once

class QWidget;

/// Putting a top-level window above all windows that are not topmost.

/// Whether RaiseTopmost() also activates the window.
enum class TopmostActivation { kKeep, kActivate };

/// Marks `window`, a top-level widget that has not been shown yet, as staying
/// above normal windows from its first showing on.
void PrepareTopmost(QWidget* window);

/// Puts `window` above all windows that are not topmost, keeping its place and
/// size; it becomes the active window only with kActivate. On X11 this is the
/// window manager's "above" state plus a raise; on Windows the native topmost
/// call. The native window is never re-created, so the window does not
/// flicker or lose its place. Does nothing to a hidden window's stacking
/// beyond remembering the state. With kKeep it does nothing at all while a
/// popup menu of the application is open, so that the window never covers it.
void RaiseTopmost(QWidget* window, TopmostActivation activation = TopmostActivation::kKeep);

/// Whether `window` carries the topmost state.
bool IsTopmost(const QWidget* window);
