/*
 * Keeps the list of recent files short and free of repeats, for stored and newly opened files
 * alike.
 */
#include "gui/settings.h"

QStringList WithRecentFiles(const QStringList& Files)
{
    QStringList Kept;
    for (const QString& File : Files)
        if (!File.isEmpty() && !Kept.contains(File) && Kept.size() < MostRecentFiles)
            Kept << File;
    return Kept;
}

QStringList WithRecentFile(const QStringList& Files, const QString& FileName)
{
    // An older entry of FileName is dropped as a repeat; a ninth file falls off the end.
    return WithRecentFiles(QStringList { FileName } + Files);
}
