#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QRegion>
#include <QTimer>

#include <optional>

#include "widgets/desktop/windowsystem.h"

class QPaintEvent;
class QWidget;

namespace gameclock::desktop {

/// The region of the pixels of `image` whose colour is not the key, in image
/// coordinates (alpha ignored, but for fully transparent pixels, which are
/// left out as the key is). The key is compared as the image's format
/// holds it: on a 16-bit display RGB 6, 6, 6 is stored as 0, 4, 0, and the
/// pixels drawn in the key are read back as that.
QRegion VisibleRegion(const QImage& image, const QColor& key);
/// The same for the pixels of `area` of the image only, in image coordinates.
QRegion VisibleRegion(const QImage& image, const QColor& key, const QRect& area);

/// Makes the pixels of exactly the key colour within `area` of `image`, an
/// image with a premultiplied alpha channel, fully transparent.
void ClearKeyPixels(QImage& image, const QColor& key, const QRect& area);
/// Makes every pixel of `region` in `image`, an image with a premultiplied
/// alpha channel, fully transparent, whatever its colour.
void ClearPixels(QImage& image, const QRegion& region);

/// The size in device pixels of a window of `logical` size at a device pixel
/// ratio of `ratio`, as Qt sizes its native window and its backing store:
/// each side rounded. 187 x 62 at 1.25 is 234 x 78.
QSize DeviceSize(const QSize& logical, qreal ratio);

/// The device pixels that a logical region touches at `ratio`: each rectangle
/// widened to whole device pixels (floor of its start, ceiling of its end),
/// so that nothing painted inside it is left out at a fractional ratio.
QRegion DeviceRegionCovering(const QRegion& logical, qreal ratio);

/// The logical pixels that hold some of the device pixels of `device` at
/// `ratio`; at ratio 1 the region itself.
QRegion LogicalRegionCovering(const QRegion& device, qreal ratio);

/// See-through parts and opacity for a borderless top-level window: every
/// pixel of exactly the key colour shows what lies behind the window and lets
/// the mouse through to it, and the whole window can be made translucent.
///
/// Where the window system keys a colour itself (SeeThrough::kSystem, Windows'
/// layered windows) it is handed the key and the opacity, and nothing else is
/// done. Elsewhere the window gets a shape of its non-key pixels, read from
/// the pixels it has been drawn with after each repaint, in device pixels: on
/// a scaled display (a device pixel ratio of 1.25, 1.5, 2) the shape follows
/// the edges of the text as drawn, not a coarser grid. Where the window
/// system takes shapes in device pixels (X11) it gets them so; elsewhere
/// through Qt's mask, widened to whole logical pixels. The shape works with
/// or without a compositing manager. The opacity needs a compositing manager
/// on X11: without one the window stays opaque.
///
/// In KWin's Wayland session and under Weston the window is drawn with an
/// alpha channel instead (SeeThrough::kAlpha): the key pixels become
/// transparent as they are drawn, and the shape only lets the pointer
/// through. Both ignore the shape of Xwayland's windows and would show
/// whatever the picture last held where the shape cuts it away.
class ColorKey : public QObject {
    Q_OBJECT

  public:
    /// How the key's pixels are made see-through.
    using SeeThrough = desktop::SeeThrough;
    /// The window system's way (WindowSystem::DefaultSeeThrough).
    static SeeThrough DefaultSeeThrough();

    /// Installs itself on `window`, a top-level widget not yet shown, which
    /// owns it. The key is on from the start.
    ColorKey(QWidget* window, const QColor& key, SeeThrough how = DefaultSeeThrough());

    SeeThrough How() const { return how_; }

    void SetKeyColor(const QColor& key);
    QColor KeyColor() const { return key_; }

    /// Switches the colour key on or off; off, the whole window shows.
    void SetEnabled(bool on);
    bool IsEnabled() const { return enabled_; }

    /// The window's opacity, [0, 255]; 255 is opaque. Values outside are
    /// clamped.
    void SetOpacity(int alpha);
    int Opacity() const { return opacity_; }

    /// The part of the window, in window coordinates, that a window of the
    /// application the player works in stands over: left out of the shape,
    /// so that it shows whole where a compositor draws unmanaged windows
    /// above every managed one (KWin, mutter). With SeeThrough::kAlpha it is
    /// also drawn transparent, as the compositors that ignore the shape
    /// would show it. Empty: none.
    void SetCovered(const QRegion& covered);
    QRegion Covered() const { return covered_; }

    /// Takes the mask from all of the window's pixels now. Called by itself
    /// when the window is shown and resized; after a repaint only the parts
    /// repainted are looked at again. With SeeThrough::kSystem only when
    /// called, for Visible().
    void Refresh();

    /// The part of the window that shows, in window coordinates, as last
    /// computed; the whole window while the key is off. At a fractional
    /// ratio, the logical pixels that show at least one device pixel.
    QRegion Visible() const;
    /// The same in the device pixels of the window's backing store.
    QRegion DeviceVisible() const { return device_visible_; }
    /// The device pixel ratio the shape was last taken at.
    qreal Ratio() const { return ratio_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // After a change of the key colour or of its switch.
    void ApplyKeyChange();
    void RefreshDirty();
    QImage* StoreImage() const;
    QImage RenderedPixels();
    void ApplyShape(bool changed);
    void ApplySystemKey();
    // Sends `event` to `child`, a widget of the window under a cover, and
    // clears the covered part it painted; false where it is not sent here.
    bool ClearAfterPainting(QWidget* child, QPaintEvent* event);
    QRegion QtMask() const;

    QWidget* window_;
    QWidget* last_painted_ = nullptr;
    QColor key_;
    SeeThrough how_;
    bool enabled_ = true;
    int opacity_ = 255;
    qreal ratio_ = 1.0;
    QSize device_size_;
    QRegion device_visible_;
    QRegion covered_;          // window coordinates
    QRegion dirty_;            // repainted since the mask was last taken, window coordinates
    QRegion repaint_;          // painted in the repaint under way, window coordinates
    bool in_repaint_ = false;  // the shape is taken inside a repaint, before its flush
    bool rendering_ = false;
    bool redispatching_ = false;  // a child's paint event sent on by ClearAfterPainting
    bool store_painted_ = false;  // the backing store holds the window as drawn
    // The device-pixel shape last set, and on which native window.
    std::optional<QRegion> native_shape_;
    WId native_window_ = 0;
    QTimer refresh_timer_;
};

}  // namespace gameclock::desktop
