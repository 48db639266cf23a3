// The aids' texts that need no state: what a block lacks, the time played, the check's verdict
// and the status bar's score.
#include "gui/playingaids.h"

#include <algorithm>
#include <tuple>

namespace {

QString Text(const char* Utf8) { return QString::fromUtf8(Utf8); }

const char* const NoMistakeText = "Bisher kein Fehler";
const char* const OneMistakeText = "1 Feld ist falsch";
const char* const MistakesText = "%1 Felder sind falsch";
const char* const NotUniqueText = "Die Vorgaben legen keine eindeutige Lösung fest";
const char* const CompletableText = "; die Eingaben lassen sich noch zu einer Lösung ergänzen";
const char* const DeadEndText = "; die Eingaben lassen sich nicht mehr zu einer Lösung ergänzen";
const char* const ScorePrefix = "Schierigkeit: ";
const char* const SolvedText = "Gelöst";

// Cells set by the player, or by nobody: a full grid with them has no difficulty score.
bool HasTypedCells(const TKavelo& Puzzle)
{
    return std::any_of(Puzzle.FMethods.begin(), Puzzle.FMethods.end(),
        [](TSolutionMethod M) { return M == smUser || M == smUnknown; });
}

} // namespace

// "Block 5: es fehlen 1 Null und 2 Einsen", "Block 5: es fehlt 1 Eins, eine Null zu viel",
// "Block 5 ist vollständig".
QString BlockRemainingText(const QString& Block, int32_t Zeros, int32_t Ones)
{
    if (Zeros == 0 && Ones == 0)
        return ::Text("%1 ist vollständig").arg(Block);
    const auto Name = [](int32_t Count, const char* One, const char* Many) {
        return ::Text(Count == 1 ? One : Many);
    };
    QStringList Lacking, Surplus;
    for (const auto& [Count, One, Many] :
        { std::tuple { Zeros, "Null", "Nullen" }, std::tuple { Ones, "Eins", "Einsen" } }) {
        if (Count > 0)
            Lacking << QStringLiteral("%1 %2").arg(Count).arg(Name(Count, One, Many));
        else if (Count < 0)
            Surplus << (Count == -1 ? ::Text("eine %1 zu viel").arg(::Text(One))
                                    : ::Text("%1 %2 zu viel").arg(-Count).arg(::Text(Many)));
    }
    QStringList Parts;
    if (!Lacking.isEmpty())
        Parts << ::Text(
            Lacking.size() == 1 && (Zeros == 1 || Ones == 1) ? "es fehlt %1" : "es fehlen %1")
                     .arg(Lacking.join(::Text(" und ")));
    Parts << Surplus;
    return Block + QStringLiteral(": ") + Parts.join(QStringLiteral(", "));
}

QString ElapsedText(int64_t Milliseconds)
{
    const int64_t Seconds = Milliseconds / 1000;
    const QString MinutesSeconds
        = QStringLiteral("%1:%2")
              .arg(Seconds / 60 % 60, Seconds >= 3600 ? 2 : 1, 10, QLatin1Char('0'))
              .arg(Seconds % 60, 2, 10, QLatin1Char('0'));
    return Seconds >= 3600 ? QStringLiteral("%1:").arg(Seconds / 3600) + MinutesSeconds
                           : MinutesSeconds;
}

QString CheckText(const TEntryCheck& Check)
{
    if (!Check.UniqueSolution)
        return Text(NotUniqueText) + Text(Check.Completable ? CompletableText : DeadEndText);
    if (Check.Wrong.empty())
        return Text(NoMistakeText);
    if (Check.Wrong.size() == 1)
        return Text(OneMistakeText);
    return Text(MistakesText).arg(Check.Wrong.size());
}

// A grid the user completed by typing has no score; it is solved, and the panel says so. Any
// other full grid shows its score, or the score's error.
QString ScoreText(const TKavelo& Puzzle)
{
    if (HasTypedCells(Puzzle) && Puzzle.CheckStatus() == ssSolved)
        return Text(SolvedText);
    return Text(ScorePrefix) + QString::number(Puzzle.DifficultyScore());
}

QString PlayedScoreText(const TKavelo& Puzzle)
{
    const bool Scored
        = Puzzle.EmptyCount() == 0 && (!HasTypedCells(Puzzle) || Puzzle.CheckStatus() == ssSolved);
    return Scored ? ScoreText(Puzzle) : QString();
}
