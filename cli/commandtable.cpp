// The command table: every subcommand once, with its options, help and the function that runs
// it. Parsing (CLI11), the German help, the usage errors and the bash completion come from here.
#include "cli/command.h"
#include "paper/paperformats.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <sstream>

namespace {

// What an option's value is, for the help and for the completion.
enum TValueKind : uint8_t { vkFlag, vkNumber, vkWord, vkFile, vkFolder };

// One row of OptionTable. The rows are aggregate-initialised and may stop early, which leaves
// Words and Short null; a row that needs Short but no Words must write the nullptr between them,
// as "output" does.
struct TOptionSpec {
    const char* Name; // long name without dashes
    // Chosen once here, it decides three things: whether AddOption registers a flag or an option
    // with a value, which placeholder the help shows, and what BashCompletion offers after the
    // option.
    TValueKind Kind;
    const char* Help;
    // A function, so that the words come from the library's own tables at the time of asking.
    // BashCompletion calls it for a vkWord option without a null check, so such a row must set it.
    std::vector<std::string> (*Words)() = nullptr; // the allowed words of a vkWord option
    const char* Short = nullptr; // one-letter name, if any
};

// The words of a table's rows, as Word spells each.
template <typename TRows, typename TWord>
std::vector<std::string> WordsOf(const TRows& Rows, TWord Word)
{
    std::vector<std::string> words;
    for (const auto& row : Rows)
        words.push_back(Word(row));
    return words;
}

// A named function so that it can be passed to WordsOf as Word, for tables whose rows are plain
// integers.
std::string Number(int32_t N) { return std::to_string(N); }

// A size added to CreatableBlockSizes shows up in the help's word list and the completion by
// itself; the prose in the "size" row of OptionTable spells the sizes out and has to be changed by
// hand.
std::vector<std::string> SizeWords() { return WordsOf(CreatableBlockSizes, Number); }

std::vector<std::string> DifficultyWords()
{
    return WordsOf(DifficultyNames, [](const TDifficultyName& Row) { return Row.Label; });
}

std::vector<std::string> FormatWords()
{
    return WordsOf(PaperFormatNames, [](const TPaperFormatName& Row) { return Row.Word; });
}

std::vector<std::string> PerPageWords() { return WordsOf(PuzzlesPerPageChoices, Number); }

std::vector<std::string> GradeWords()
{
    return WordsOf(GradeNames, [](const TGradeName& Row) { return Number(Row.Grade); });
}

std::vector<std::string> SymmetryWords()
{
    return WordsOf(SymmetryModeNames, [](const TSymmetryModeName& Row) { return Row.Word; });
}

// One row serves every command that names it: "seed" belongs to both minimize and generate. The
// words of a vkWord row feed only the help and the completion; parsing stores the value as typed,
// so the Run function receives it unchecked.
const TOptionSpec OptionTable[] = {
    { "json", vkFlag, "JSON statt Text ausgeben (JSON Lines: ein Objekt je Zeile)" },
    { "all", vkFlag, "alle Lösungen auflisten (höchstens etwa 10000)" },
    { "max", vkNumber, "beim N-ten Fund aufhören und \"mindestens N\" melden" },
    { "seed", vkNumber, "Startwert des Zufalls (0 bis 4294967295); sonst aus der Uhr" },
    { "size", vkWord, "Blockgröße 2, 4 oder 6 (Seite 4, 16 oder 36); Vorgabe 4", SizeWords },
    { "difficulty", vkWord, "Schwierigkeit leicht, normal oder schwer; Vorgabe normal",
        DifficultyWords },
    { "horizontal", vkWord, "Symmetrie an der waagrechten Mittelachse", SymmetryWords },
    { "subhorizontal", vkWord, "Symmetrie in jeder Blockhälfte, waagrecht", SymmetryWords },
    { "vertical", vkWord, "Symmetrie an der senkrechten Mittelachse", SymmetryWords },
    { "subvertical", vkWord, "Symmetrie in jeder Blockhälfte, senkrecht", SymmetryWords },
    { "snapshot", vkFile,
        "Zwischenstand hierhin schreiben (sonst $KAVELO_SNAPSHOT oder "
        "~/.cache/kavelo/snapshot.txt); mit --count je Arbeiter PFAD.1, PFAD.2, …" },
    { "count", vkNumber, "N Rätsel mit den Seeds S bis S+N-1 erzeugen" },
    { "jobs", vkNumber,
        "mit --count oder --grade: so viele Rätsel zugleich (Vorgabe: Zahl der Kerne)" },
    { "out", vkFolder, "mit --count oder --grade: je Rätsel eine Datei ORDNER/kavelo-SEED.txt" },
    { "grade", vkWord,
        "nur Rätsel mit genau einer Lösung und diesem Grad (1 einfache Regel, 2 kombinierte "
        "Regel, 3 Annahmen der Tiefe 1, 4 tiefere): die Seeds S, S+1, … bis eines passt, "
        "höchstens 10000 je Rätsel",
        GradeWords },
    { "format", vkWord,
        "pdf (alle Seiten in einer Datei), svg oder png (eine Datei je Seite); "
        "Vorgabe pdf",
        FormatWords },
    { "per-page", vkWord, "Rätsel je Seite: 1, 2, 4 oder 6; Vorgabe 1", PerPageWords },
    { "solutions", vkFlag, "nach den Rätseln ihre Lösungen auf eigenen Seiten" },
    { "paths", vkFlag, "danach der Lösungsweg jedes Rätsels in Worten auf Textseiten" },
    { "output", vkFile,
        "in diese Datei schreiben (svg, png mit mehreren Seiten: PFAD-1.png, PFAD-2.png, …); "
        "Vorgabe: Name der ersten Datei mit der Endung des Formats",
        nullptr, "o" },
};

// What follows the options.
enum TArguments : uint8_t { argNone, argFile, argFiles, argText };

// Name is also the key by which the parsed subcommand is matched back to its row, in ParsedCommand
// and in the usage line, so it must be unique in CommandTable.
struct TCommandSpec {
    const char* Name;
    const char* Help;
    TArguments Arguments;
    // Each name must have a row in OptionTable, and "json" must not be listed, because OptionsOf
    // appends it and CLI11 throws when an option is added twice.
    std::vector<const char*> Options; // besides --json, which every command takes
    void (*Run)(const TOptions&, TConsole&);
};

// A new command is one row here and its Run function (declared in command.h); an option that no
// command had before is one row of OptionTable. Help, parsing and completion follow from the rows.
const TCommandSpec CommandTable[] = {
    { "solve", "eine Lösung suchen (--all: alle Lösungen auflisten)", argFiles, { "all" },
        RunSolve },
    { "logic", "nur die logischen Regeln anwenden", argFiles, {}, RunLogic },
    { "count", "alle Lösungen zählen (64 Bit)", argFiles, { "max" }, RunCount },
    { "info",
        "ein Rätsel bewerten: Vorgaben, Lösungen, allein mit Regeln, Schwierigkeit, Grad, Text",
        argFiles, {}, RunInfo },
    { "explain",
        "den Lösungsweg Schritt für Schritt in Worten zeigen, dazu den Grad: 1 einfache Regel, 2 "
        "kombinierte Regel, 3 Annahmen der Tiefe 1, 4 tiefere Annahmen",
        argFiles, {}, RunExplain },
    { "minimize", "Vorgaben entfernen, solange die Lösungen gleich bleiben", argFile, { "seed" },
        RunMinimize },
    { "generate", "ein neues Rätsel erzeugen, mit --count viele auf allen Kernen", argNone,
        { "size", "difficulty", "horizontal", "subhorizontal", "vertical", "subvertical", "seed",
            "snapshot", "count", "jobs", "out", "grade" },
        RunGenerate },
    { "hide", "einen Text in einem neuen Rätsel verstecken", argText, { "size" }, RunHide },
    { "reveal", "den versteckten Text eines Rätsels anzeigen", argFile, {}, RunReveal },
    { "export",
        "Rätseldateien und die JSON-Zeilen von \"generate --json\" als PDF, SVG oder PNG "
        "ausgeben, auch als Heft mit mehreren Rätseln je Seite und den Lösungen danach",
        argFiles, { "format", "per-page", "solutions", "paths", "output" }, RunExport },
};

// The reference points into the static table and stays valid. A missing row is a mistake in
// CommandTable, not the user's: BuildApp looks up the options of all commands, so one misspelt
// name makes every call end with exError, whichever command was asked for.
const TOptionSpec& FindOption(const std::string& Name)
{
    for (const TOptionSpec& option : OptionTable)
        if (Name == option.Name)
            return option;
    throw std::logic_error("kavelo-cli: no option " + Name);
}

std::vector<const TOptionSpec*> OptionsOf(const TCommandSpec& Command)
{
    std::vector<const TOptionSpec*> options;
    for (const char* name : Command.Options)
        options.push_back(&FindOption(name));
    // Appended last, so that the help and the completion show it after the command's own options:
    // "solve" yields "all", "json".
    options.push_back(&FindOption("json"));
    return options;
}

const char* ValueName(TValueKind Kind)
{
    // Indexed by the enum's value, so the order must follow TValueKind: vkFile is 3 and gives
    // "PFAD". A new kind needs an entry at the same place.
    static const char* const Names[] = { "", "N", "WORT", "PFAD", "ORDNER" };
    return Names[Kind];
}

std::string ArgumentsUsage(TArguments Arguments)
{
    // Indexed by TArguments in the same way. The leading space belongs to the entry because
    // make_usage appends it directly to "[OPTIONEN]", and argNone must then add nothing.
    static const char* const Usages[] = { "", " [--] FILE", " [--] FILE...", " [--] TEXT" };
    return Usages[Arguments];
}

const char* const CommandFooter
    = "Rückgabewert: 0 ausgeführt, 1 Fehler, 2 falscher Aufruf, 3 unlösbar, 130 abgebrochen";

// The numbers here and in CommandFooter are written out by hand and have to agree with
// TExitStatus.
const char* const ExitStatusHelp = R"(FILE ist eine Rätseldatei oder - für die Standardeingabe.
"kavelo-cli BEFEHL --help" zeigt die Optionen eines Befehls.

Rückgabewert:
  0    ausgeführt
  1    Fehler (eine Datei fehlt, ist kaputt, eine Ausgabe schlug fehl)
  2    falscher Aufruf
  3    das Rätsel ist unlösbar (solve, explain)
  130  abgebrochen (Strg+C)
)";

// CLI11's help, in German, with our usage lines.
class TGermanFormatter : public CLI::Formatter {
public:
    TGermanFormatter()
    {
        label("Usage", "Aufruf");
        label("OPTIONS", "OPTIONEN");
        label("SUBCOMMAND", "BEFEHL");
        label("Positionals", "Argumente");
        // An empty label removes the word that CLI11 would otherwise print beside each argument,
        // since AddArguments marks them all as required.
        label("REQUIRED", "");
    }
    // CLI11 calls this for the top level and for subcommands alike. The app's name tells them
    // apart: "hide" gives "kavelo-cli hide [OPTIONEN] [--] TEXT", while "kavelo-cli" matches no
    // row and gets the general line.
    std::string make_usage(const CLI::App* App, std::string) const override
    {
        for (const TCommandSpec& command : CommandTable)
            if (App->get_name() == command.Name)
                return "Aufruf: kavelo-cli " + std::string(command.Name) + " [OPTIONEN]"
                    + ArgumentsUsage(command.Arguments) + "\n";
        return "Aufruf: kavelo-cli BEFEHL [OPTIONEN] [--] ARGUMENTE\n";
    }
};

// The callbacks run during parsing and hold Options by reference, so it must outlive the app's
// parse call; the name is captured by copy because the local string is gone by then.
void AddOption(CLI::App& Sub, const TOptionSpec& Row, TOptions& Options)
{
    const std::string name = Row.Name;
    // CLI11 takes both spellings in one string: the "output" row becomes "-o,--output", a row
    // without Short just "--seed".
    const std::string names = (Row.Short ? "-" + std::string(Row.Short) + "," : "") + "--" + name;
    // A flag is stored with an empty value, so its presence in the map is what counts. An option
    // not given has no entry at all, and TOptions::Value throws for it; commands have to ask Has
    // first.
    CLI::Option* option = Row.Kind == vkFlag
        ? Sub.add_flag_callback(
            names, [&Options, name] { Options.Values[name] = ""; }, Row.Help)
        : Sub.add_option_function<std::string>(
            names, [&Options, name](const std::string& V) { Options.Values[name] = V; }, Row.Help);
    option->group("Optionen");
    // As with most tools, an option given twice takes its last value.
    option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // A word option shows its choices joined by "|", the others their placeholder, such as PFAD
    // for "snapshot". Flags take no value and keep no type name.
    if (Row.Kind != vkFlag)
        option->type_name(Row.Words ? CLI::detail::join(Row.Words(), "|") : ValueName(Row.Kind));
}

void AddArguments(CLI::App& Sub, TArguments Arguments, TOptions& Options)
{
    // Without a positional argument, a stray word after the command ends among CLI11's extras,
    // where CheckExtras reports it.
    if (Arguments == argNone)
        return;
    static const char* const Names[] = { "", "FILE", "FILE", "TEXT" };
    static const char* const Helps[] = { "", "die Rätseldatei (- für die Standardeingabe)",
        "eine oder mehrere Rätseldateien (- für die Standardeingabe)", "der zu versteckende Text" };
    // The arguments go straight into Options.Arguments. For CLI11, -1 means one or more;
    // required() makes a call without any fail while parsing, which Translated turns into the
    // message about the number of arguments.
    Sub.add_option(Names[Arguments], Options.Arguments, Helps[Arguments])
        ->expected(Arguments == argFiles ? -1 : 1)
        ->type_name("")
        ->required();
}

// Every command and option of the table on one CLI11 app; the values land in Options.
void BuildApp(CLI::App& App, TOptions& Options)
{
    // Set before the subcommands are added, because each CLI11 subcommand takes over its parent's
    // formatter when it is created.
    App.formatter(std::make_shared<TGermanFormatter>());
    App.description("kavelo-cli: Kavelo-Rätsel lösen, zählen, bewerten, erzeugen und Texte darin "
                    "verstecken.");
    App.footer(ExitStatusHelp);
    App.set_help_flag("-h,--help", "diese Hilfe zeigen")->group("Optionen");
    App.set_version_flag("--version", "kavelo-cli " KAVELO_VERSION, "die Version zeigen")
        ->group("Optionen");
    // Zero commands are allowed here so that CheckExtras can report the missing command in German;
    // more than one is not.
    App.require_subcommand(0, 1);
    // Leftovers are collected instead of raising CLI11's English error. CheckExtras and
    // CheckUnknownOptions depend on this, here and on each subcommand.
    App.allow_extras();
    for (const TCommandSpec& command : CommandTable) {
        CLI::App* sub = App.add_subcommand(command.Name, command.Help);
        sub->group("Befehle");
        sub->set_help_flag("-h,--help", "diese Hilfe zeigen")->group("Optionen");
        sub->footer(CommandFooter);
        sub->allow_extras();
        // All commands write to the same Options, which is unambiguous because a call runs at most
        // one of them.
        for (const TOptionSpec* option : OptionsOf(command))
            AddOption(*sub, *option, Options);
        AddArguments(*sub, command.Arguments, Options);
    }
}

// The long option a CLI11 message mentions, or "" when it concerns the arguments.
std::string MentionedOption(const std::string& Message)
{
    // Relies on CLI11 naming an option by its long form. From a message starting "--max: 1
    // required" the scan stops at the colon and returns "--max"; "FILE is required" contains no
    // "--" and returns "".
    const size_t start = Message.find("--");
    if (start == std::string::npos)
        return "";
    size_t end = start + 2;
    // The cast is needed because islower is undefined for negative char values, which UTF-8 bytes
    // can be.
    while (end < Message.size()
        && (std::islower(static_cast<unsigned char>(Message[end])) || Message[end] == '-'))
        ++end;
    return end > start + 2 ? Message.substr(start, end - start) : "";
}

// CLI11's errors are English; these are the ones a user can cause.
std::string Translated(const CLI::ParseError& Error, const std::string& Command)
{
    // The order of the tests matters, from general to specific. "solve" without a file mentions no
    // option and gives "Falsche Zahl von Argumenten für solve"; "count --max" without a number is
    // an ArgumentMismatch and gives "Der Option "--max" fehlt ihr Wert".
    const std::string name = Error.get_name();
    const std::string option = MentionedOption(Error.what());
    const std::string where = Command.empty() ? "" : " für " + Command;
    if (Command.empty())
        return "Kein Befehl angegeben";
    if (option.empty())
        return "Falsche Zahl von Argumenten" + where;
    if (name == "ArgumentMismatch")
        return "Der Option \"" + option + "\" fehlt ihr Wert";
    return "Ungültige Angabe zu \"" + option + "\"" + where;
}

// Throws for the first unknown option that CLI11 left among Scope's extras.
void CheckUnknownOptions(const CLI::App& Scope, const std::string& Where)
{
    // A lone "-" is standard input and "--" ends the options, so neither counts as an unknown
    // option.
    for (const std::string& extra : Scope.remaining())
        if (extra != "--" && extra.size() > 1 && extra[0] == '-')
            throw TUsageError { "Unbekannte Option \"" + extra + "\"" + Where };
}

// What CLI11 left over (Sub's, else the top level's): unknown options and surplus arguments.
void CheckExtras(const CLI::App& App, const CLI::App* Sub)
{
    const std::string where = Sub ? " für " + Sub->get_name() : "";
    // Comes before the count of leftovers, so that a mistyped option is named instead of being
    // reported as a surplus argument.
    CheckUnknownOptions(Sub ? *Sub : App, where);
    std::vector<std::string> extras = (Sub ? Sub : &App)->remaining();
    std::erase(extras, "--"); // CLI11 keeps the end of the options among the extras
    // Throws in either case when there is no subcommand; RunParsed relies on this before it uses
    // the command's row.
    if (!Sub)
        throw TUsageError { extras.empty() ? "Kein Befehl angegeben"
                                           : "Unbekannter Befehl \"" + extras[0] + "\"" };
    if (!extras.empty())
        throw TUsageError { "Falsche Zahl von Argumenten" + where };
}

const TCommandSpec* ParsedCommand(const CLI::App& App)
{
    // Usable after a failed parse too, since CLI11 marks a subcommand as parsed on entering it,
    // before its options can fail.
    for (const TCommandSpec& command : CommandTable)
        if (App.got_subcommand(command.Name))
            return &command;
    return nullptr;
}

int RunParsed(int argc, const char* const* argv, TConsole& Console)
{
    // The description stays empty because BuildApp sets it; the name must differ from every
    // command's, or make_usage would print that command's line.
    CLI::App app("", "kavelo-cli");
    TOptions options;
    BuildApp(app, options);
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        // CLI11 throws Success for --help and --version. It derives from ParseError, so this
        // handler has to come first; exit prints the text to Out and returns 0.
        return app.exit(e, Console.Out, Console.Err);
    } catch (const CLI::ParseError& e) {
        // An unknown option explains the error better than what CLI11 found missing after it.
        const TCommandSpec* command = ParsedCommand(app);
        // "solve --foo" lacks its FILE as well, and CLI11 complains about that; this check reports
        // "--foo" instead.
        if (command)
            CheckUnknownOptions(
                *app.get_subcommand(command->Name), " für " + std::string(command->Name));
        throw TUsageError { Translated(e, command ? command->Name : "") };
    }
    const TCommandSpec* command = ParsedCommand(app);
    // Must stay before the call of Run: with a null command it throws, so the pointer is valid
    // below.
    CheckExtras(app, command ? app.get_subcommand(command->Name) : nullptr);
    command->Run(options, Console);
    return Console.Status;
}

} // namespace

// Turns every outcome into an exit status: the commands record failures in the console or throw,
// and the handlers here map the exceptions.
int RunCommandLine(
    int argc, const char* const* argv, std::ostream& Out, std::ostream& Err, bool ErrIsTerminal)
{
    TConsole console { Out, Err, ErrIsTerminal };
    int status = exOk;
    try {
        status = RunParsed(argc, argv, console);
    } catch (const TUsageError& e) {
        Err << "kavelo-cli: " << e.Message << "\nHilfe: kavelo-cli --help\n";
        status = exUsage;
    } catch (const ECancelled&) {
        // No message, because the user asked for the stop; what was already written to Out stays.
        status = exInterrupted;
    } catch (const std::exception& e) {
        Err << "kavelo-cli: " << e.what() << "\n";
        status = exError;
    }
    // Buffered output may fail only when flushed, so the stream is tested afterwards. A failed
    // write replaces whatever status the command had, success or exUnsolvable.
    Out.flush();
    if (!Out) {
        Err << "kavelo-cli: Die Ausgabe kann nicht geschrieben werden\n";
        status = exError;
    }
    Err.flush();
    // When Err itself has failed, the exit status is the only way left to tell the caller.
    return Err ? status : exError;
}

// Completes commands, then each command's options, the words of word options, and files.
std::string BashCompletion()
{
    // Three pieces of the script: the command names, one case per command with its options, and
    // one case per option with the values that may follow it.
    std::string commands, perCommand, perOption;
    for (const TCommandSpec& command : CommandTable) {
        commands += std::string(command.Name) + " ";
        std::string words;
        // For "solve" the case line becomes: solve) opts="--all --json --help" ;;
        for (const TOptionSpec* option : OptionsOf(command))
            words += "--" + std::string(option->Name) + " ";
        perCommand += "    " + std::string(command.Name) + ") opts=\"" + words + "--help\" ;;\n";
    }
    // Runs over OptionTable, not over the commands, because an option takes the same values
    // wherever it appears. Flags are skipped: no value follows them, so the word after a flag must
    // go on to the general completion. A number gets an empty reply, which keeps file names from
    // being offered.
    for (const TOptionSpec& option : OptionTable) {
        std::string reply;
        if (option.Kind == vkWord)
            reply = "COMPREPLY=($(compgen -W \"" + CLI::detail::join(option.Words(), " ")
                + "\" -- \"$cur\"))";
        else if (option.Kind == vkFile)
            reply = "COMPREPLY=($(compgen -f -- \"$cur\"))";
        else if (option.Kind == vkFolder)
            reply = "COMPREPLY=($(compgen -d -- \"$cur\"))";
        else if (option.Kind == vkNumber)
            reply = "COMPREPLY=()";
        else
            continue;
        perOption += "    --" + std::string(option.Name) + ") " + reply + "; return ;;\n";
    }
    // The order inside the function matters: the first word is a command; after that, a value
    // expected by the previous option wins and returns, and only then come the command's options
    // or, for a word without a dash, files.
    return "# bash completion for kavelo-cli, made from its command table\n"
           "_kavelo_cli() {\n"
           "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} opts\n"
           "  if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
           "    COMPREPLY=($(compgen -W \""
        + commands
        + "--help --version\" -- \"$cur\"))\n"
          "    return\n"
          "  fi\n"
          "  case \"$prev\" in\n"
        + perOption
        + "  esac\n"
          "  case \"${COMP_WORDS[1]}\" in\n"
        + perCommand
        + "    *) return ;;\n"
          "  esac\n"
          "  if [[ $cur == -* ]]; then\n"
          "    COMPREPLY=($(compgen -W \"$opts\" -- \"$cur\"))\n"
          "  else\n"
          "    COMPREPLY=($(compgen -f -- \"$cur\"))\n"
          "  fi\n"
          "}\n"
          "complete -o filenames -F _kavelo_cli kavelo-cli\n";
}

// Each command's --help as it prints it, kept as laid out (roff's no-fill mode).
std::string ManPageCommands()
{
    std::string section = "[BEFEHLE]\n";
    for (const TCommandSpec& command : CommandTable) {
        const char* const argv[] = { "kavelo-cli", command.Name, "--help" };
        std::ostringstream help, ignored;
        // Goes through the normal entry point, so the page shows what the user sees. CLI11 handles
        // --help before it checks for required arguments, so the missing FILE or TEXT does no
        // harm.
        RunCommandLine(3, argv, help, ignored, false);
        section += ".SS " + std::string(command.Name) + "\n.nf\n";
        std::istringstream lines(help.str());
        for (std::string line; std::getline(lines, line);) {
            std::string escaped = "\\&"; // no line may start a roff request
            // A backslash would start a roff escape and a bare dash may be typeset as a hyphen, so
            // both are escaped: "--json" becomes "\-\-json".
            for (const char c : line)
                escaped += c == '\\' ? std::string("\\e")
                    : c == '-'       ? std::string("\\-")
                                     : std::string(1, c);
            section += escaped + "\n";
        }
        section += ".fi\n";
    }
    return section;
}
