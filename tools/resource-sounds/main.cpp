// Writes the bundle's sounds as "<name>.wav" into the folder given on the
// command line (default: the source tree's Resources/sounds).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include "SoundSynth.h"

using namespace soundsynth;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString folder =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(RESOURCE_SOUNDS_DIR);
    // Creates the folder, parents included, before any file is opened.
    QDir().mkpath(folder);
    // The fixed seed 7 makes the rattle the same on every run. The success sound is three rising
    // chimes with no gaps; the failure sound is two falling chimes with a 20 ms gap.
    const QList<std::pair<QString, Samples>> sounds = {
        {QStringLiteral("shake_sound"), rattle(0.6, 4, 7)},
        {QStringLiteral("success_sound"),
         join(join(chime(1046.5, 0.18, 0.6), chime(1318.5, 0.18, 0.6)), chime(1568.0, 0.45, 0.6))},
        {QStringLiteral("faild_sound"), join(chime(523.3, 0.2, 0.6), chime(392.0, 0.5, 0.6), 0.02)},
    };
    QTextStream out(stdout);
    for (const auto& [name, samples] : sounds) {
        QFile file(QDir(folder).filePath(name + QStringLiteral(".wav")));
        // A failed open or write stops the tool with exit code 1. Sounds written before the
        // failure stay on disk.
        if (!file.open(QIODevice::WriteOnly) || file.write(wav(samples)) < 0) {
            out << "cannot write " << file.fileName() << "\n";
            return 1;
        }
        out << file.fileName() << "\n";
    }
    return 0;
}
