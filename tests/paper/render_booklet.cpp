// Renders the first page of a booklet of four generated 16 x 16 puzzles, for the README:
//   render_booklet docs/booklet.png
#include "files/files.h"
#include "paper/paperexport.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication Application(argc, argv);
    if (argc != 2) {
        qCritical("usage: render_booklet FILE.png");
        return 2;
    }
    // Fixed seeds keep the picture the same from run to run.
    QTemporaryDir Dir;
    std::vector<std::unique_ptr<TKavelo>> Puzzles;
    std::vector<TPaperEntry> Entries;
    for (uint32_t Seed = 1; Seed <= 4; ++Seed) {
        Puzzles.push_back(TKavelo::Create(4));
        Puzzles.back()->Generate(dNormal, {},
            TGenerateSettings {
                SnapshotWriter({ Dir.filePath(QStringLiteral("snapshot.txt")).toStdString() }),
                Seed });
        Entries.push_back({ QStringLiteral("Beispiel %1").arg(Seed), Puzzles.back().get() });
    }
    const TBooklet Booklet(Entries, { 4, true, true });
    QFile File(QString::fromLocal8Bit(argv[1]));
    return File.open(QIODevice::WriteOnly) && File.write(Booklet.Png(0)) > 0 ? 0 : 1;
}
