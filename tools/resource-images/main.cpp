// Writes every picture of the bundle as "<name>@2x.<png|jpg>" below the
// folder given on the command line (default: the source tree's
// Resources/images). With "--sheet FILE" it writes one overview picture of
// all of them, with their names, instead.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QTextStream>

#include "ImageTable.h"

int main(int argc, char** argv) {
    // With no display platform set, the tool forces "offscreen" so it can paint without a screen.
    // A value that is already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    // Sheet mode needs both the flag and a file name. "--sheet" on its own (argc 2) falls through
    // and is taken as the output folder.
    if (argc > 2 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--sheet")) {
        const QList<ImageSpec> table = imageTable();
        const int columns = 12, cell = 110;
        // Rounds up: for example, 130 entries give (130 + 11) / 12 = 11 rows.
        const int rows = int((table.size() + columns - 1) / columns);
        QImage sheet(columns * cell, rows * cell, QImage::Format_ARGB32_Premultiplied);
        sheet.fill(QColor(0xDD, 0xDD, 0xE4));
        QPainter g(&sheet);
        QFont font;
        font.setPixelSize(9);
        g.setFont(font);
        for (int i = 0; i < table.size(); ++i) {
            const QRect box((i % columns) * cell, (i / columns) * cell, cell, cell);
            // Each picture is shrunk to fit 100×86 pixels, keeping its aspect ratio. This leaves
            // 24 pixels at the bottom of the cell for the label. The picture is centred across the
            // cell, 4 pixels from its top.
            const QImage image = paintImage(table[i]).scaled(
                cell - 10, cell - 24, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            g.drawImage(box.left() + (cell - image.width()) / 2, box.top() + 4, image);
            g.setPen(Qt::black);
            g.drawText(box.adjusted(2, 0, -2, -2), Qt::AlignBottom | Qt::AlignHCenter,
                       QFileInfo(table[i].name).fileName());
        }
        g.end();
        // The image format comes from the file's suffix. A failed save makes the exit code 1.
        return sheet.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }
    const QString folder =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(RESOURCE_IMAGES_DIR);
    QTextStream out(stdout);
    int written = 0;
    for (const ImageSpec& spec : imageTable()) {
        const QString path =
            folder + QLatin1Char('/') + spec.name + QStringLiteral("@2x.") + spec.format;
        // The path is created first, because names such as the album pager's carry subfolders.
        QDir().mkpath(QFileInfo(path).absolutePath());
        const QImage image = paintImage(spec);
        // JPEG has no alpha, so the image is converted to RGB32 before it is saved, at quality 80.
        const bool ok = spec.format == QLatin1String("jpg")
                            ? image.convertToFormat(QImage::Format_RGB32).save(path, "JPG", 80)
                            : image.save(path, "PNG");
        // Stops at the first failure. Files already written stay on disk.
        if (!ok) {
            out << "could not write " << path << Qt::endl;
            return 1;
        }
        ++written;
    }
    out << "wrote " << written << " pictures to " << folder << Qt::endl;
    return 0;
}
