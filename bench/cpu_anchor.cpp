// The reference bench/cpu_use.sh measures quil against: about the least a Qt
// program can do to show a 320 x 200 picture at 640 x 400 (or over the whole
// screen with --full-screen), 62.5 times a second. A 16 ms precise timer
// repaints the window, which draws the picture scaled; the picture changes
// every frame. Any key ends it; at the end it prints how many times it
// painted, which bench/cpu_use.sh holds against what its present probe saw.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>

class Anchor : public QWidget {
public:
    Anchor() : m_picture(320, 200, QImage::Format_RGB32) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            ++m_frame;
            update();
        });
        m_timer.start(16);
    }
    int Paints() const { return m_paints; }

protected:
    void paintEvent(QPaintEvent*) override {
        ++m_paints;
        for (int y = 0; y < m_picture.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(m_picture.scanLine(y));
            for (int x = 0; x < m_picture.width(); ++x) row[x] = qRgb(x + m_frame, y, m_frame);
        }
        QPainter painter(this);
        painter.drawImage(rect(), m_picture);
    }
    void keyPressEvent(QKeyEvent*) override { close(); }

private:
    QImage m_picture;
    QTimer m_timer;
    int m_frame = 0;
    int m_paints = 0;
};

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    Anchor anchor;
    if (application.arguments().contains(QStringLiteral("--full-screen"))) {
        anchor.showFullScreen();
    } else {
        anchor.setFixedSize(640, 400);
        anchor.show();
    }
    const int status = application.exec();
    std::printf("painted %d\n", anchor.Paints());
    return status;
}
