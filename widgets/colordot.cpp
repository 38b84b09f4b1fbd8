#include "widgets/colordot.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>

QIcon ColorDotIcon(const QColor& color) {
    QPixmap dot(16, 16);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color.darker(160), 1));
    painter.setBrush(color);
    painter.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    return QIcon(dot);
}
