/*
 * Turns a game into compact JSON and back. Writing gathers the puzzle's text, the methods and
 * steps as rows, and the single values. Reading first checks that the document is a game of this
 * version, then loads the text, takes the side from the loaded puzzle and checks the rows against
 * it before the history is restored. An EKaveloError raised while a recognised game is read is
 * thrown again with the source's name around its reason.
 */
#include "gui/gamefile.h"

#include "files/files.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString FormatName = QStringLiteral("kavelo-spiel");
constexpr int Version = 1;

const char* const NoGameText = "Die Datei \"%1\" ist kein Kavelo-Spielstand";
const char* const BrokenText = "Der Spielstand \"%1\" ist beschädigt: %2";
const char* const MissingText = "„%1“ fehlt oder ist falsch";

QString Text(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Per-cell numbers as rows top to bottom, each along X.
QJsonArray Rows(const TKavelo& Puzzle, const std::function<int32_t(int32_t, int32_t)>& Cell)
{
    QJsonArray Rows;
    for (int32_t Y = 0; Y < Puzzle.Side(); ++Y) {
        QJsonArray Row;
        for (int32_t X = 0; X < Puzzle.Side(); ++X)
            Row.append(Cell(X, Y));
        Rows.append(Row);
    }
    return Rows;
}

// The numbers of Rows in the puzzle's own order (X outer, Y inner); a shape other than side x
// side rows of whole numbers throws with the member's name.
std::vector<int32_t> Cells(const QJsonValue& Rows, int32_t Side, const char* Name)
{
    const auto Missing
        = [Name] { return EKaveloError(Text(MissingText).arg(QLatin1String(Name)).toStdString()); };
    if (!Rows.isArray() || Rows.toArray().size() != Side)
        throw Missing();
    std::vector<int32_t> Values(size_t(Side) * Side);
    for (int32_t Y = 0; Y < Side; ++Y) {
        const QJsonValue Row = Rows.toArray()[Y];
        if (!Row.isArray() || Row.toArray().size() != Side)
            throw Missing();
        for (int32_t X = 0; X < Side; ++X) {
            const QJsonValue Value = Row.toArray()[X];
            // For a fraction or a number beyond int, toInt gives its default 0, so the comparison
            // fails: 1.5 is compared with 0 and rejected. Negative whole numbers pass here.
            if (!Value.isDouble() || Value.toDouble() != double(Value.toInt()))
                throw Missing();
            // The file runs along X within a row, the result along Y within a column, so the
            // indices swap: with Side 4, the value at X 2 in row 1 goes to index 2 * 4 + 1 = 9.
            Values[size_t(X) * Side + Y] = Value.toInt();
        }
    }
    return Values;
}

int64_t WholeNumber(const QJsonObject& Game, const char* Name)
{
    const QJsonValue Value = Game.value(QLatin1String(Name));
    const double Number = Value.toDouble(-1);
    if (!Value.isDouble() || Number < 0 || Number != double(int64_t(Number)) || Number > 9e15)
        throw EKaveloError(Text(MissingText).arg(QLatin1String(Name)).toStdString());
    return int64_t(Number);
}

TSavedGame ReadGame(const QJsonObject& Game, const QString& SourceName)
{
    TSavedGame Saved;
    Saved.Puzzle = TKavelo::Create(4);
    // This local hides the function Text for the rest of the body, which is why the messages below
    // call ::Text.
    const QJsonValue Text = Game.value(QStringLiteral("puzzle"));
    if (!Text.isString())
        throw EKaveloError(::Text(MissingText).arg(QStringLiteral("puzzle")).toStdString());
    Saved.Puzzle->LoadFromBytes(Text.toString().toStdString(), SourceName.toStdString());
    // Read only after loading, so that the rows are measured against the loaded puzzle and not the
    // one created above.
    const int32_t Side = Saved.Puzzle->Side();
    const int64_t Counter = WholeNumber(Game, "stepCounter");
    // WholeNumber lets through values wider than 32 bits; without this check the cast below would
    // change a counter such as 3000000000.
    if (Counter > INT32_MAX)
        throw EKaveloError(::Text(MissingText).arg(QStringLiteral("stepCounter")).toStdString());
    Saved.Puzzle->RestoreHistory(Cells(Game.value(QStringLiteral("methods")), Side, "methods"),
        Cells(Game.value(QStringLiteral("steps")), Side, "steps"), int32_t(Counter));
    Saved.PlayedMs = WholeNumber(Game, "playedMs");
    // The kind is stored as its label, not its number, so the label is part of the file format:
    // one that KindNamed does not find makes the game count as broken.
    const std::optional<TGameKind> Kind = KindNamed(Game.value(QStringLiteral("kind")).toString());
    if (!Kind)
        throw EKaveloError(::Text(MissingText).arg(QStringLiteral("kind")).toStdString());
    Saved.Kind = *Kind;
    return Saved;
}

}

QByteArray GameJson(const TKavelo& Puzzle, int64_t PlayedMs, TGameKind Kind)
{
    QJsonObject Game;
    Game.insert(QStringLiteral("format"), FormatName);
    Game.insert(QStringLiteral("version"), Version);
    Game.insert(QStringLiteral("puzzle"), QString::fromStdString(Puzzle.ToText()));
    Game.insert(QStringLiteral("methods"),
        Rows(Puzzle, [&Puzzle](int32_t X, int32_t Y) { return int32_t(Puzzle.GetMethod(X, Y)); }));
    Game.insert(QStringLiteral("steps"),
        Rows(Puzzle, [&Puzzle](int32_t X, int32_t Y) { return Puzzle.GetStep(X, Y); }));
    Game.insert(QStringLiteral("stepCounter"), Puzzle.FStepCounter);
    // QJsonValue takes qint64; where int64_t is another type of the same width, the bare value
    // would be ambiguous between its constructors.
    Game.insert(QStringLiteral("playedMs"), qint64(PlayedMs));
    Game.insert(QStringLiteral("kind"), QLatin1String(GameKindNames[Kind].Label));
    return QJsonDocument(Game).toJson(QJsonDocument::Compact) + '\n';
}

TSavedGame GameFromJson(const QByteArray& Json, const QString& SourceName)
{
    QJsonParseError Error;
    const QJsonDocument Document = QJsonDocument::fromJson(Json, &Error);
    const QJsonObject Game = Document.object();
    // A document that is no object yields an empty one above, so these lookups cannot fail; a
    // missing version reads as 0 and is refused.
    if (Error.error != QJsonParseError::NoError || !Document.isObject()
        || Game.value(QStringLiteral("format")).toString() != FormatName
        || Game.value(QStringLiteral("version")).toInt() != Version)
        throw EKaveloError(Text(NoGameText).arg(SourceName).toStdString());
    // From here on the file is known to be a game, so errors report damage and its cause instead
    // of a foreign file.
    try {
        return ReadGame(Game, SourceName);
    } catch (const EKaveloError& Broken) {
        throw EKaveloError(
            Text(BrokenText).arg(SourceName, QString::fromUtf8(Broken.what())).toStdString());
    }
}

void WriteGameFile(const QString& FileName, const TKavelo& Puzzle, int64_t PlayedMs, TGameKind Kind)
{
    QDir().mkpath(QFileInfo(FileName).absolutePath());
    WriteFileAtomically(FileName.toStdString(), GameJson(Puzzle, PlayedMs, Kind).toStdString());
}

TSavedGame ReadGameFile(const QString& FileName)
{
    return GameFromJson(
        QByteArray::fromStdString(ReadFileBounded(FileName.toStdString())), FileName);
}
