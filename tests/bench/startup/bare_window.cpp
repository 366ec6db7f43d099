// The start-up anchor: a bare Qt window of the app's size that quits once it
// has painted for the first time (scripts/bench-startup.sh runs it beside the
// app), or with --stay keeps running until it is ended, as the app does once
// started. It links Qt's widgets and nothing else.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

class Window : public QWidget {
  public:
    explicit Window(bool stay) : stay_(stay) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0xDF, 0x21, 0x4F));
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("缘分"));
        if (!painted_ && !stay_) {
            painted_ = true;
            QTimer::singleShot(0, qApp, &QApplication::quit);
        }
    }

  private:
    bool stay_;
    bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Window window(QCoreApplication::arguments().contains(QStringLiteral("--stay")));
    window.resize(320, 568);
    window.show();
    return app.exec();
}
