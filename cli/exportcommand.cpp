// kavelo-cli export: puzzle files and the JSON Lines of "generate --json" as a booklet on
// paper, without a display. Every input is read before anything is written, and each file is
// written whole or not at all.
#include "cli/command.h"
#include "files/files.h"
#include "paper/paperexport.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include <unistd.h>

namespace {

struct TNamedPuzzle {
    std::string Name; // the file's name, or the seed of a generated puzzle
    std::unique_ptr<TKavelo> Puzzle;
};
using TPuzzles = std::vector<TNamedPuzzle>;

std::string Quoted(const std::string& Name) { return "\"" + Name + "\""; }

// Ctrl-C breaks off a read that waits for standard input, as in every other command.
std::string ReadInput(const std::string& Name)
{
    TCancelOnInterrupt interrupt;
    if (Name == "-")
        return ReadBounded(STDIN_FILENO, "Standardeingabe", &interrupt);
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
        std::fopen(Name.c_str(), "rb"), std::fclose);
    if (!file)
        throw EKaveloError(
            "Die Datei " + Quoted(Name) + " kann nicht geöffnet werden: " + SystemErrorText(errno));
    return ReadBounded(fileno(file.get()), Name, &interrupt);
}

// One line of "generate --json": the block size and the rows top to bottom, "0", "1" and blank.
TNamedPuzzle PuzzleFromJson(const nlohmann::json& Line)
{
    const int32_t N = Line.at("blockSize").get<int32_t>();
    if (N < 1 || N > 8)
        throw EKaveloError("Blockgröße " + std::to_string(N) + " wird nicht unterstützt");
    auto puzzle = TKavelo::Create(N);
    const int32_t side = puzzle->Side();
    const auto& rows = Line.at("cells");
    if (!rows.is_array() || int32_t(rows.size()) != side)
        throw EKaveloError("\"cells\" braucht " + std::to_string(side) + " Zeilen");
    for (int32_t Y = 0; Y < side; ++Y) {
        const std::string row = rows[size_t(Y)].get<std::string>();
        if (int32_t(row.size()) != side || row.find_first_not_of(" 01") != std::string::npos)
            throw EKaveloError("Zeile " + std::to_string(Y + 1) + " des Gitters braucht "
                + std::to_string(side) + " Zeichen aus \"0\", \"1\" und Leerzeichen");
        for (int32_t X = 0; X < side; ++X)
            if (row[size_t(X)] != ' ')
                puzzle->SetCell(X, Y, row[size_t(X)] == '1' ? tri1 : tri0, smFixed);
    }
    const std::string name
        = Line.contains("seed") ? "Seed " + std::to_string(Line["seed"].get<uint32_t>()) : "";
    return { name, std::move(puzzle) };
}

void ReadJsonLines(const std::string& Bytes, const std::string& Source, TPuzzles& Puzzles)
{
    std::istringstream lines(Bytes);
    std::string line;
    for (int32_t number = 1; std::getline(lines, line); ++number) {
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        try {
            Puzzles.push_back(PuzzleFromJson(nlohmann::json::parse(line)));
        } catch (const std::exception& e) {
            throw EKaveloError("Die Datei " + Quoted(Source) + " enthält in Zeile "
                + std::to_string(number) + " kein Rätsel: " + e.what());
        }
    }
}

// A puzzle text, or JSON Lines when the first thing in it is an object.
void ReadPuzzles(const std::string& Name, TPuzzles& Puzzles)
{
    const std::string bytes = ReadInput(Name);
    const std::string source = Name == "-" ? "Standardeingabe" : Name;
    const size_t first = bytes.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && bytes[first] == '{')
        return ReadJsonLines(bytes, source, Puzzles);
    auto puzzle = TKavelo::Create(4);
    puzzle->LoadFromBytes(bytes, source);
    const std::string name = Name == "-"
        ? std::string()
        : QFileInfo(QString::fromStdString(Name)).fileName().toStdString();
    Puzzles.push_back({ name, std::move(puzzle) });
}

TPaperFormat FormatOption(const TOptions& Options)
{
    const std::string word = Options.Has("format") ? Options.Value("format") : "pdf";
    for (const TPaperFormatName& row : PaperFormatNames)
        if (word == row.Word)
            return row.Value;
    throw TUsageError { "Ungültiger Wert " + Quoted(word) + " für --format" };
}

int32_t PerPageOption(const TOptions& Options)
{
    if (!Options.Has("per-page"))
        return 1;
    const auto n = int32_t(ParseInteger("per-page", Options.Value("per-page"), 1, 6));
    if (std::find(PuzzlesPerPageChoices.begin(), PuzzlesPerPageChoices.end(), n)
        == PuzzlesPerPageChoices.end())
        throw TUsageError { "Ungültiger Wert " + Quoted(Options.Value("per-page"))
            + " für --per-page; erlaubt sind 1, 2, 4 und 6" };
    return n;
}

// Without --output: the first file's name with the format's extension, "kavelo" for stdin.
std::string OutputOption(const TOptions& Options, TPaperFormat Format)
{
    if (Options.Has("output"))
        return Options.Value("output");
    const std::string& first = Options.Arguments.front();
    const std::string stem = first == "-"
        ? "kavelo"
        : QFileInfo(QString::fromStdString(first)).completeBaseName().toStdString();
    return stem + "." + PaperFormatNames[Format].Word;
}

// Qt's notes about the desktop it runs on (a missing runtime folder, say) mean nothing here;
// only its critical messages reach stderr.
void QuietQtMessages(QtMsgType Type, const QMessageLogContext&, const QString& Text)
{
    if (Type == QtCriticalMsg || Type == QtFatalMsg)
        std::fprintf(stderr, "kavelo-cli: %s\n", Text.toLocal8Bit().constData());
}

// Painting needs a GUI application for its fonts; the offscreen platform needs no display.
std::unique_ptr<QGuiApplication> HeadlessApplication()
{
    if (QCoreApplication::instance() != nullptr)
        return nullptr;
    qInstallMessageHandler(QuietQtMessages);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "kavelo-cli";
    static char* argv[] = { name, nullptr };
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

void RunExport(const TOptions& Options, TConsole& Console)
{
    const TPaperFormat format = FormatOption(Options);
    const TPaperOptions paper { PerPageOption(Options), Options.Has("solutions"), true,
        Options.Has("paths") };
    const std::string output = OutputOption(Options, format);
    TPuzzles puzzles;
    for (const std::string& input : Options.Arguments)
        ReadPuzzles(input, puzzles);
    if (puzzles.empty())
        throw EKaveloError("Die Eingabe enthält kein Rätsel");

    const auto application = HeadlessApplication();
    std::vector<TPaperEntry> entries;
    for (const TNamedPuzzle& p : puzzles)
        entries.push_back({ QString::fromStdString(p.Name), p.Puzzle.get() });
    const TBooklet booklet(entries, paper);
    std::string written;
    for (const TPaperFile& file : RenderBooklet(booklet, format, QString::fromStdString(output))) {
        const std::string name = file.Name.toStdString();
        WriteFileAtomically(name, file.Content.toStdString());
        if (!Options.Json())
            Console.Err << "kavelo-cli: " << name << " geschrieben\n";
        written += written.empty() ? '[' : ',';
        written += JsonString(name);
    }
    if (Options.Json())
        Console.Out << JsonObject(
            { { "files", written + "]" }, { "pages", std::to_string(booklet.PageCount()) } })
                    << "\n";
}
