// Measures a screenshot of the window's board, as a player would see it: where the block lines
// are, and for every digit how far its ink lies from its cell's middle, how high it is and how
// well it reads; whether every cell border inside a block shows a line, and whether the whole
// grid lies in the picture. Not a test: a tool to check screenshots of the real program.
//   measure_board SHOT.png SIDE
#include "gui/palettecolours.h"

#include <QCoreApplication>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

namespace {

// Lines of one direction: the first pixel of each group of rows (or columns) that carry a long
// run of the line colour, and the group's thickness.
struct TLines {
    std::vector<int> Starts;
    std::vector<int> Widths;
};

QRgb MostCommon(const QImage& Image)
{
    std::map<QRgb, int> Counts;
    for (int Y = 0; Y < Image.height(); Y += 2)
        for (int X = 0; X < Image.width(); X += 2)
            ++Counts[Image.pixel(X, Y)];
    return std::max_element(Counts.begin(), Counts.end(), [](auto& A, auto& B) {
        return A.second < B.second;
    })->first;
}

// The longest run of Colour along line At, a row or a column; any colour but Background when
// none is given.
std::pair<int, QRgb> LongestRun(
    const QImage& Image, int At, bool Rows, QRgb Background, std::optional<QRgb> Colour)
{
    const int Length = Rows ? Image.width() : Image.height();
    int Best = 0, Run = 0;
    QRgb BestColour = 0, Last = 0;
    for (int i = 0; i < Length; ++i) {
        const QRgb Pixel = Rows ? Image.pixel(i, At) : Image.pixel(At, i);
        Run = (i > 0 && Pixel == Last) ? Run + 1 : 1;
        Last = Pixel;
        if ((Colour ? Pixel == *Colour : Pixel != Background) && Run > Best) {
            Best = Run;
            BestColour = Pixel;
        }
    }
    return { Best, BestColour };
}

// The block lines and the frame: groups of rows (or columns) with a run of the line colour
// nearly as long as the longest. The window's own chrome runs across, not down: the line
// colour is that of the longest run down a column.
TLines FindLines(const QImage& Image, bool Rows, QRgb Background, QRgb LineColour)
{
    const int Count = Rows ? Image.height() : Image.width();
    std::vector<int> Runs;
    for (int i = 0; i < Count; ++i)
        Runs.push_back(LongestRun(Image, i, Rows, Background, LineColour).first);
    const int Longest = *std::max_element(Runs.begin(), Runs.end());
    TLines Lines;
    for (int i = 0; i < Count; ++i) {
        if (Runs[size_t(i)] < 0.9 * Longest)
            continue;
        if (!Lines.Starts.empty() && Lines.Starts.back() + Lines.Widths.back() == i)
            ++Lines.Widths.back();
        else {
            Lines.Starts.push_back(i);
            Lines.Widths.push_back(1);
        }
    }
    return Lines;
}

QRgb LineColour(const QImage& Image, QRgb Background)
{
    std::pair<int, QRgb> Best { 0, 0 };
    for (int X = 0; X < Image.width(); ++X)
        Best = std::max(Best, LongestRun(Image, X, false, Background, std::nullopt));
    return Best.second;
}

// The edge a line lies on: a line of Width pixels covers Width / 2 pixels before it.
double Edge(const TLines& Lines, size_t i) { return Lines.Starts[i] + Lines.Widths[i] / 2; }

}

int main(int argc, char* argv[])
{
    QCoreApplication Application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: measure_board SHOT.png SIDE\n");
        return 2;
    }
    const QImage Image
        = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (Image.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    const int Side = std::atoi(argv[2]);
    const int N = int(std::lround(std::sqrt(Side)));
    const QRgb Background = MostCommon(Image);
    const QRgb Line = LineColour(Image, Background);
    const TLines Rows = FindLines(Image, true, Background, Line);
    const TLines Columns = FindLines(Image, false, Background, Line);
    const bool Whole = int(Rows.Starts.size()) == N + 1 && int(Columns.Starts.size()) == N + 1
        && Rows.Starts.front() > 0 && Columns.Starts.front() > 0
        && Rows.Starts.back() + Rows.Widths.back() < Image.height()
        && Columns.Starts.back() + Columns.Widths.back() < Image.width();
    std::printf("block lines: %zu across, %zu down, %d px wide; grid whole in the picture: %s\n",
        Rows.Starts.size(), Columns.Starts.size(), Rows.Widths.front(), Whole ? "yes" : "NO");
    if (int(Rows.Starts.size()) != N + 1 || int(Columns.Starts.size()) != N + 1)
        return 1;
    const double Top = Edge(Rows, 0), Left = Edge(Columns, 0);
    const double PitchY = (Edge(Rows, size_t(N)) - Top) / Side;
    const double PitchX = (Edge(Columns, size_t(N)) - Left) / Side;
    const int Width = Rows.Widths.front();
    std::printf("cells: %.2f x %.2f px, grid at %.0f, %.0f\n", PitchX, PitchY, Left, Top);

    int Digits = 0, Centred = 0, Borders = 0, Shown = 0;
    double WorstOffset = 0, LowestDigit = 1, WorstContrast = 100;
    std::vector<QRgb> Backgrounds(size_t(Side * Side));
    for (int Y = 0; Y < Side; ++Y)
        for (int X = 0; X < Side; ++X) {
            const int X0 = int(std::lround(Left + X * PitchX)),
                      Y0 = int(std::lround(Top + Y * PitchY));
            const int X1 = int(std::lround(Left + (X + 1) * PitchX)),
                      Y1 = int(std::lround(Top + (Y + 1) * PitchY));
            // Inside the lines and the chosen cell's ring.
            const int Inset = Width + 3;
            std::map<QRgb, int> Counts;
            for (int Px = X0 + Inset; Px < X1 - Inset; ++Px)
                for (int Py = Y0 + Inset; Py < Y1 - Inset; ++Py)
                    ++Counts[Image.pixel(Px, Py)];
            const QRgb Cell = std::max_element(Counts.begin(), Counts.end(), [](auto& A, auto& B) {
                return A.second < B.second;
            })->first;
            Backgrounds[size_t(Y * Side + X)] = Cell;
            int InkLeft = X1, InkRight = X0, InkTop = Y1, InkBottom = Y0;
            double Contrast = 1;
            for (int Px = X0 + Inset; Px < X1 - Inset; ++Px)
                for (int Py = Y0 + Inset; Py < Y1 - Inset; ++Py) {
                    const double C = ContrastRatio(QColor(Image.pixel(Px, Py)), QColor(Cell));
                    if (C < 1.5)
                        continue;
                    Contrast = std::max(Contrast, C);
                    InkLeft = std::min(InkLeft, Px);
                    InkRight = std::max(InkRight, Px);
                    InkTop = std::min(InkTop, Py);
                    InkBottom = std::max(InkBottom, Py);
                }
            if (InkRight < InkLeft)
                continue;
            ++Digits;
            const double Dx = ((InkLeft + InkRight + 1) / 2.0 - (X0 + X1) / 2.0) / PitchX;
            const double Dy = ((InkTop + InkBottom + 1) / 2.0 - (Y0 + Y1) / 2.0) / PitchY;
            const double Offset = std::max(std::abs(Dx), std::abs(Dy));
            Centred += Offset <= 0.08;
            WorstOffset = std::max(WorstOffset, Offset);
            LowestDigit = std::min(LowestDigit, (InkBottom - InkTop + 1) / PitchY);
            WorstContrast = std::min(WorstContrast, Contrast);
        }

    // Every edge between two cells of one block: a pixel line near it that stands out from
    // both cells along the edge, away from the corners.
    const auto Stands = [&](int Px, int Py, QRgb A, QRgb B) {
        const QColor Pixel(Image.pixel(Px, Py));
        return ContrastRatio(Pixel, QColor(A)) >= 1.2 && ContrastRatio(Pixel, QColor(B)) >= 1.2;
    };
    for (int Vertical = 0; Vertical < 2; ++Vertical)
        for (int K = 1; K < Side; ++K) {
            if (K % N == 0)
                continue;
            for (int Along = 0; Along < Side; ++Along) {
                ++Borders;
                const double Pitch = Vertical ? PitchX : PitchY, Cross = Vertical ? PitchY : PitchX;
                const double At = (Vertical ? Left : Top) + K * Pitch;
                const double From = (Vertical ? Top : Left) + Along * Cross;
                const QRgb A
                    = Backgrounds[size_t(Vertical ? Along * Side + K - 1 : (K - 1) * Side + Along)];
                const QRgb B = Backgrounds[size_t(Vertical ? Along * Side + K : K * Side + Along)];
                bool Found = false;
                for (int Offset = -2; Offset <= 2 && !Found; ++Offset) {
                    const int Line = int(std::lround(At)) + Offset;
                    int Good = 0, Seen = 0;
                    for (int s = int(From + Cross / 4); s < int(From + 3 * Cross / 4); ++s) {
                        ++Seen;
                        Good += Vertical ? Stands(Line, s, A, B) : Stands(s, Line, A, B);
                    }
                    Found = Good >= 0.9 * Seen;
                }
                Shown += Found;
            }
        }

    std::printf("digits: %d; within 8 %% of the cell's middle: %d (%.0f %%), worst %.1f %%\n",
        Digits, Centred, Digits ? 100.0 * Centred / Digits : 0, 100 * WorstOffset);
    std::printf("lowest digit: %.0f %% of the cell high; lowest contrast: %.2f : 1\n",
        100 * LowestDigit, WorstContrast);
    std::printf("cell borders inside blocks with a visible line: %d of %d\n", Shown, Borders);
    return Whole && Centred == Digits && LowestDigit >= 0.35 && WorstContrast >= 4.5
            && Shown == Borders
        ? 0
        : 1;
}
