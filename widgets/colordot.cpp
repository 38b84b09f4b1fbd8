#include "widgets/colordot.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>

namespace {

// The picture at `scale` times 16 x 16 px, drawn in 16 x 16 units.
QPixmap Dot(const QColor& color, bool checked, int scale) {
    QPixmap pixmap(16 * scale, 16 * scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    const QPointF centre(8, 8);
    if (checked) {
        // A bold black ring edged in white: plain on any menu and any colour,
        // and the sample inside it stays whole.
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(centre, 8, 8);
        painter.setBrush(Qt::black);
        painter.drawEllipse(centre, 7, 7);
    }
    painter.setPen(checked ? Qt::NoPen : QPen(QColor(128, 128, 128), 1));
    painter.setBrush(color);
    painter.drawEllipse(centre, 5, 5);
    return pixmap;
}

}  // namespace

QIcon ColorDotIcon(const QColor& color) {
    QIcon icon;
    for (const int scale : {1, 2}) {
        icon.addPixmap(Dot(color, false, scale), QIcon::Normal, QIcon::Off);
        icon.addPixmap(Dot(color, true, scale), QIcon::Normal, QIcon::On);
    }
    return icon;
}
