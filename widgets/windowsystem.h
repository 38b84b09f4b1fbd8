#pragma once

/// Sends window-system requests still waiting in the application's buffer to
/// the display server now. Qt's X11 connection sends its buffer when the
/// event loop next handles X events, which may be much later when a request
/// (a window shape, a raise) comes from a timer and nothing else talks to the
/// server in between. Does nothing on other platforms.
void FlushWindowSystem();
