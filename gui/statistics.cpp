/*
 * Keeps a count of started games and a list of solving times in the settings for each pair of
 * block size and game kind. Nothing is cached: each call reads the stored values anew, passes over
 * unusable ones and writes back the field it changes. Best and median are worked out from the kept
 * times on demand. The keys are built in one place, and listing the categories takes their names
 * apart again.
 */
#include "gui/statistics.h"

#include <algorithm>

namespace {

const QString Group = QStringLiteral("statistics");

QString Key(const TGameCategory& Category, const char* Field)
{
    return QStringLiteral("%1/%2-%3/%4")
        .arg(Group)
        .arg(Category.BlockSize)
        .arg(QLatin1String(GameKindNames[Category.Kind].Label), QLatin1String(Field));
}

// Times are stored as one list of numbers; anything that is not a time is passed over.
std::vector<int64_t> ReadTimes(const QSettings& Settings, const TGameCategory& Category)
{
    std::vector<int64_t> Times;
    for (const QVariant& Value : Settings.value(Key(Category, "times")).toList()) {
        bool Ok = false;
        const qlonglong Ms = Value.toLongLong(&Ok);
        if (Ok && Ms >= 0)
            Times.push_back(Ms);
    }
    return Times;
}

TCategoryRecord ReadRecord(const QSettings& Settings, const TGameCategory& Category)
{
    // A negative or unreadable count is taken as 0, so counting goes on from there.
    return { Category, std::max(0, Settings.value(Key(Category, "started"), 0).toInt()),
        ReadTimes(Settings, Category) };
}

}

TGameKind KindOf(TDifficulty Difficulty) { return static_cast<TGameKind>(Difficulty); }
// The cast above holds only while both enumerations number these kinds alike; a change to one
// stops the build here.
static_assert(
    int(gkEasy) == int(dEasy) && int(gkNormal) == int(dNormal) && int(gkHard) == int(dHard));

std::optional<TGameKind> KindNamed(const QString& Label)
{
    for (const TGameKindName& Name : GameKindNames)
        if (Label == QLatin1String(Name.Label))
            return Name.Kind;
    return std::nullopt;
}

std::optional<int64_t> TCategoryRecord::Best() const
{
    if (Times.empty())
        return std::nullopt;
    return *std::min_element(Times.begin(), Times.end());
}

std::optional<int64_t> TCategoryRecord::Median() const
{
    if (Times.empty())
        return std::nullopt;
    // Sorted as a copy, because Times keeps the order of solving. For 5, 1, 3, 8 this gives 1, 3,
    // 5, 8 with Middle 2, and the median is (3 + 5) / 2 = 4.
    std::vector<int64_t> Sorted = Times;
    std::sort(Sorted.begin(), Sorted.end());
    const size_t Middle = Sorted.size() / 2;
    if (Sorted.size() % 2 != 0)
        return Sorted[Middle];
    return (Sorted[Middle - 1] + Sorted[Middle]) / 2;
}

void CountStarted(QSettings& Settings, const TGameCategory& Category)
{
    Settings.setValue(Key(Category, "started"), ReadRecord(Settings, Category).Started + 1);
}

std::optional<int64_t> CountSolved(QSettings& Settings, const TGameCategory& Category, int64_t Ms)
{
    TCategoryRecord Record = ReadRecord(Settings, Category);
    // Taken before Ms joins the list, so that the caller can compare the new time with the earlier
    // best; none for the first time.
    const std::optional<int64_t> Best = Record.Best();
    Record.Times.push_back(Ms);
    // The oldest time stands first and goes, even if it was the best: Best covers the kept times
    // only.
    if (Record.Times.size() > MostKeptTimes)
        Record.Times.erase(Record.Times.begin());
    QVariantList Times;
    for (const int64_t Time : Record.Times)
        Times << qlonglong(Time);
    Settings.setValue(Key(Category, "times"), Times);
    return Best;
}

// The categories are the groups "N-kind" below the statistics' own; others are passed over.
std::vector<TCategoryRecord> ReadStatistics(QSettings& Settings)
{
    Settings.beginGroup(Group);
    const QStringList Names = Settings.childGroups();
    // The group must be closed before ReadRecord, whose keys already begin with it; otherwise they
    // would be looked up below "statistics/statistics".
    Settings.endGroup();
    std::vector<TCategoryRecord> Records;
    for (const QString& Name : Names) {
        bool IsNumber = false;
        // The number is what stands before the first dash, the kind all that follows, so a label
        // may hold dashes itself.
        const int32_t N = Name.section(QLatin1Char('-'), 0, 0).toInt(&IsNumber);
        const std::optional<TGameKind> Kind = KindNamed(Name.section(QLatin1Char('-'), 1));
        if (!IsNumber || N <= 0 || !Kind)
            continue;
        if (TCategoryRecord Record = ReadRecord(Settings, { N, *Kind });
            Record.Started > 0 || !Record.Times.empty())
            Records.push_back(std::move(Record));
    }
    // The settings' order is no use here: as text, "10-" comes before "2-".
    std::sort(
        Records.begin(), Records.end(), [](const TCategoryRecord& A, const TCategoryRecord& B) {
            return std::pair(A.Category.BlockSize, A.Category.Kind)
                < std::pair(B.Category.BlockSize, B.Category.Kind);
        });
    return Records;
}

// Removes everything below the group, including entries that ReadStatistics passes over.
void ResetStatistics(QSettings& Settings) { Settings.remove(Group); }
