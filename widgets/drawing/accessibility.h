#pragma once

#include <QWidget>

namespace gameclock::drawing {

/// Makes the drawn widgets (ShadowLabel, StatusPane, FlatPanel,
/// SmoothProgressBar) known to assistive technology: each reads as Qt's own
/// label, pane or progress bar does, with the text or value it draws. Each of
/// those widgets calls it when made; the first call registers the interfaces
/// with QAccessible, the others do nothing.
void InstallDrawnAccessibility();

/// Tells assistive technology that the text `widget` draws has changed; does
/// nothing while no assistive technology listens.
void NotifyDrawnTextChanged(QWidget* widget);

/// Tells assistive technology that the bar `widget` now stands at `value`;
/// does nothing while no assistive technology listens.
void NotifyDrawnValueChanged(QWidget* widget, int value);

}  // namespace gameclock::drawing
