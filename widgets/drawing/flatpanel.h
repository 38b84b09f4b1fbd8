#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include "widgets/drawing/onelinecaption.h"

namespace gameclock::drawing {

/// A panel with a flat face, an optional flat border with rounded corners and
/// an optional one-line caption. With the rounded border, the four corner
/// pixels are left unpainted so that the parent shows through them.
class FlatPanel : public QWidget {
    Q_OBJECT

  public:
    enum class BorderStyle { kNone, kFlatRounded };

    explicit FlatPanel(QWidget* parent = nullptr);

    /// Outer border; kFlatRounded unless set.
    void SetBorderOuter(BorderStyle style);
    BorderStyle BorderOuter() const { return border_; }

    /// Colour of the flat border; kBtnShadow unless set.
    void SetFlatColor(const QColor& color);
    QColor FlatColor() const { return flat_color_; }

    /// The face colour; kBtnFace unless set.
    void SetColor(const QColor& color);
    QColor Color() const { return color_; }

    void SetCaption(const QString& caption);
    QString Caption() const { return caption_.Text(); }

    /// Horizontal placement of the caption (left, centre or right); it is
    /// always centred vertically. Centred unless set.
    void SetAlignment(Qt::Alignment alignment);
    Qt::Alignment Alignment() const { return alignment_; }

    /// Colour of the caption's text; kWindowText unless set.
    void SetFontColor(const QColor& color);
    QColor FontColor() const { return font_color_; }

    /// The rectangle the caption is placed in: inside the border, 1 px off it.
    QRect CaptionRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    int CaptionFlags() const;

    BorderStyle border_ = BorderStyle::kFlatRounded;
    QColor flat_color_;
    QColor color_;
    QColor font_color_;
    OneLineCaption caption_;
    Qt::Alignment alignment_ = Qt::AlignHCenter;
};

}  // namespace gameclock::drawing
