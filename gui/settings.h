// What the desktop program remembers between runs (QSettings of the application). With nothing
// stored, it starts as it always has. The command line reads none of it.
#pragma once

#include <QString>
#include <QStringList>

namespace SettingsKeys {
inline const QString Geometry = QStringLiteral("window/geometry");
inline const QString DisplayMode = QStringLiteral("window/displayMode");
inline const QString RecentFiles = QStringLiteral("files/recent");
inline const QString LastFolder = QStringLiteral("files/lastFolder");
inline const QString RuleBreaks = QStringLiteral("view/ruleBreaks");
inline const QString Remaining = QStringLiteral("view/remaining");
inline const QString ColourBlind = QStringLiteral("view/colourBlind");
inline const QString HighlightLines = QStringLiteral("view/highlightLines");
inline const QString ProtectGivens = QStringLiteral("play/protectGivens");
inline const QString ClickPlay = QStringLiteral("play/clickPlay");
inline const QString Advance = QStringLiteral("play/advanceAfterDigit");
}

// "Zuletzt geöffnet" holds at most this many files, newest first.
inline constexpr qsizetype MostRecentFiles = 8;

// Files as stored: without empty names and repeats, at most MostRecentFiles.
QStringList WithRecentFiles(const QStringList& Files);
// FileName first, then the others that were there.
QStringList WithRecentFile(const QStringList& Files, const QString& FileName);
