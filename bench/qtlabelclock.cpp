// The toolkit's floor for the idle benchmark: the least a Qt 6 Widgets clock
// can be, one label in a borderless window that shows the time each second.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QTime>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label;
    label.setWindowTitle(QStringLiteral("qt-label-clock"));
    label.setWindowFlag(Qt::FramelessWindowHint);
    QPalette palette = label.palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    label.setPalette(palette);
    label.setAutoFillBackground(true);
    QFont font = label.font();
    font.setPixelSize(27);
    label.setFont(font);
    label.setFixedSize(187, 62);
    label.setAlignment(Qt::AlignCenter);
    auto show_time = [&label] {
        label.setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    };
    show_time();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, show_time);
    timer.start(1000);
    label.show();
    return QApplication::exec();
}
