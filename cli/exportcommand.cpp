#include "cli/exportcommand.h"
#include "logic/logic.h"
#include "paper/paperexport.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

struct TNamedPuzzle {
    std::string Name; // the file's name; empty for standard input and JSON Lines
    std::unique_ptr<TKavelo> Puzzle;
};
using TPuzzles = std::vector<TNamedPuzzle>;

std::string Quoted(const std::string& Name) { return "\"" + Name + "\""; }

std::string ReadInput(const std::string& Name, std::istream& Stdin)
{
    if (Name == "-")
        return std::string(std::istreambuf_iterator<char>(Stdin), {});
    std::ifstream file(Name, std::ios::binary);
    if (!file)
        throw EKaveloError("Die Datei " + Quoted(Name) + " kann nicht geöffnet werden");
    std::string bytes(std::istreambuf_iterator<char>(file), {});
    if (file.bad())
        throw EKaveloError("Die Datei " + Quoted(Name) + " kann nicht gelesen werden");
    return bytes;
}

// One line of "generate --json": the block size and the rows top to bottom, "0", "1" and blank.
std::unique_ptr<TKavelo> PuzzleFromJson(const nlohmann::json& Line)
{
    const int32_t N = Line.at("blockSize").get<int32_t>();
    if (N < 1 || N > 8)
        throw EKaveloError("Blockgröße " + std::to_string(N) + " wird nicht unterstützt");
    auto puzzle = TKavelo::Create(N);
    const auto& rows = Line.at("cells");
    if (!rows.is_array() || int32_t(rows.size()) != puzzle->Side())
        throw EKaveloError("\"cells\" braucht " + std::to_string(puzzle->Side()) + " Zeilen");
    for (int32_t Y = 0; Y < puzzle->Side(); ++Y) {
        const std::string row = rows[size_t(Y)].get<std::string>();
        if (int32_t(row.size()) != puzzle->Side()
            || row.find_first_not_of(" 01") != std::string::npos)
            throw EKaveloError("Zeile " + std::to_string(Y + 1) + " des Gitters braucht "
                + std::to_string(puzzle->Side()) + " Zeichen aus \"0\", \"1\" und Leerzeichen");
        for (int32_t X = 0; X < puzzle->Side(); ++X)
            if (row[size_t(X)] != ' ')
                puzzle->SetCell(X, Y, row[size_t(X)] == '1' ? tri1 : tri0, smFixed);
    }
    return puzzle;
}

void ReadJsonLines(const std::string& Bytes, const std::string& Source, TPuzzles& Puzzles)
{
    std::istringstream lines(Bytes);
    std::string line;
    for (int32_t number = 1; std::getline(lines, line); ++number) {
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        try {
            Puzzles.push_back({ std::string(), PuzzleFromJson(nlohmann::json::parse(line)) });
        } catch (const std::exception& e) {
            throw EKaveloError("Die Datei " + Source + " enthält in Zeile " + std::to_string(number)
                + " kein Rätsel: " + e.what());
        }
    }
}

void ReadPuzzles(const std::string& Name, std::istream& Stdin, TPuzzles& Puzzles)
{
    const std::string bytes = ReadInput(Name, Stdin);
    const std::string source = Name == "-" ? "Standardeingabe" : Name;
    const size_t first = bytes.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && bytes[first] == '{')
        return ReadJsonLines(bytes, Quoted(source), Puzzles);
    auto puzzle = TKavelo::Create(4);
    puzzle->LoadFromBytes(bytes, source);
    const std::string name = Name == "-"
        ? std::string()
        : QFileInfo(QString::fromStdString(Name)).fileName().toStdString();
    Puzzles.push_back({ name, std::move(puzzle) });
}

TPaperFormat FormatOf(const std::string& Word)
{
    for (const TPaperFormatName& row : PaperFormatNames)
        if (Word == row.Word)
            return row.Value;
    throw EKaveloError("Unbekanntes Format " + Quoted(Word) + "; erlaubt sind pdf, svg und png");
}

std::string DefaultOut(const TExportRequest& Request)
{
    const std::string& first = Request.Inputs.front();
    const std::string stem = first == "-"
        ? "kavelo"
        : QFileInfo(QString::fromStdString(first)).completeBaseName().toStdString();
    return stem + "." + Request.Format;
}

// Painting needs a GUI application for its fonts; the offscreen platform needs no display.
std::unique_ptr<QGuiApplication> HeadlessApplication()
{
    if (QCoreApplication::instance() != nullptr)
        return nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "kavelo-cli";
    static char* argv[] = { name, nullptr };
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

void RunExport(const TExportRequest& Request, std::istream& Stdin)
{
    const TPaperFormat format = FormatOf(Request.Format);
    if (std::find(PuzzlesPerPageChoices.begin(), PuzzlesPerPageChoices.end(), Request.PerPage)
        == PuzzlesPerPageChoices.end())
        throw EKaveloError("Auf eine Seite passen 1, 2, 4 oder 6 Rätsel, nicht "
            + std::to_string(Request.PerPage));
    TPuzzles puzzles;
    for (const std::string& input : Request.Inputs)
        ReadPuzzles(input, Stdin, puzzles);
    if (puzzles.empty())
        throw EKaveloError("Die Eingabe enthält kein Rätsel");

    const auto application = HeadlessApplication();
    std::vector<TPaperEntry> entries;
    for (const TNamedPuzzle& p : puzzles)
        entries.push_back({ QString::fromStdString(p.Name), p.Puzzle.get() });
    const TBooklet booklet(entries, { Request.PerPage, Request.Solutions, true });
    ExportBooklet(booklet, format,
        QString::fromStdString(Request.Out.empty() ? DefaultOut(Request) : Request.Out));
}
