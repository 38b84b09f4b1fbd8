#pragma once

#include <Qt>

/// Sends window-system requests still waiting in the application's buffer to
/// the display server now. Qt's X11 connection sends its buffer when the
/// event loop next handles X events, which may be much later when a request
/// (a window shape, a raise) comes from a timer and nothing else talks to the
/// server in between. Does nothing on other platforms.
void FlushWindowSystem();

/// Whether mouse button `button` is held down now as the display server sees
/// it, which may be ahead of the events handled so far: a short click can be
/// over before its press is handled. True where this cannot be told.
bool MouseButtonHeldNow(Qt::MouseButton button);
