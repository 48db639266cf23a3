// The snapshot is written without being asked for, so it must never change another file.
#include "files/files.h"
#include "fixtures.h"
#include "tempfolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Every test gets its own root folder with a private "cache" in it and a half-filled puzzle. The
// puzzle's text is what gets saved and also what the file is compared with afterwards.
class Snapshot : public testing::Test {
protected:
    void SetUp() override
    {
        root = temp.Path();
        fs::create_directories(root / "cache");
        // Sets exactly 0700 whatever the umask, so that a place in this folder passes the check
        // that refuses folders others can write to.
        fs::permissions(root / "cache", fs::perms::owner_all, fs::perm_options::replace);
    }

    // Saves the fixture's puzzle at the place and returns the error text, or an empty string if
    // saving worked.
    std::string ErrorOf(const TSnapshotPlace& Place) const
    {
        try {
            SaveSnapshot(Place, puzzle->ToText());
        } catch (const EKaveloError& e) {
            return e.what();
        }
        return "";
    }

    TTempFolder temp;
    fs::path root;
    std::unique_ptr<TKavelo> puzzle = Grid(2, { "10..", "..1.", "0..1", ".0.." });
};

const std::string SnapshotError = "Der Schnappschuss des halbfertigen Rätsels kann nicht "
                                  "gespeichert werden: ";

TEST_F(Snapshot, LinksInItsPlaceAreReplacedAndTheirTargetsStayAsTheyWere)
{
    std::ofstream(root / "precious.txt") << "precious";
    // The first target exists and the second doesn't, so both a working and a dangling link are
    // met.
    for (const char* target : { "precious.txt", "absent.txt" }) {
        SCOPED_TRACE(target);
        for (const bool chosen : { false, true }) {
            const fs::path place = root / "cache" / "snapshot.txt";
            // Clears the snapshot of the round before, since a link can't be created over an
            // existing name. In the first round there is nothing to remove, which is no error.
            fs::remove(place);
            fs::create_symlink(root / target, place);
            SaveSnapshot({ place.string(), chosen }, puzzle->ToText());
            EXPECT_FALSE(fs::is_symlink(place));
            EXPECT_EQ(FileContent(place), puzzle->ToText());
        }
        EXPECT_EQ(FileContent(root / "precious.txt"), "precious");
        // Writing through the dangling link would have created this file.
        EXPECT_FALSE(fs::exists(root / "absent.txt"));
    }
}

TEST_F(Snapshot, AFolderThatOthersCouldChangeIsRefused)
{
    const fs::path shared = root / "shared";
    fs::create_directory(shared);
    // Replacing the permissions gives 0777 even under a umask that would have taken the write bits
    // away.
    fs::permissions(shared, fs::perms::all, fs::perm_options::replace);
    const std::string file = (shared / "snapshot.txt").string();
    // Chosen is left out here, and the refusal shows that the place then counts as not chosen by
    // the user.
    EXPECT_EQ(ErrorOf({ file }),
        SnapshotError + "Der Ordner \"" + shared.string() + "\" ist auch für andere beschreibbar");
    EXPECT_FALSE(fs::exists(file));

    // The user's own choice is written where asked.
    EXPECT_EQ(ErrorOf({ file, true }), "");
    EXPECT_EQ(FileContent(file), puzzle->ToText());

    // Only root can give a folder away.
    if (::geteuid() == 0) {
        const fs::path foreign = root / "foreign";
        fs::create_directory(foreign);
        // Only the owner has access, so the foreign owner is the one reason left for refusing the
        // folder.
        fs::permissions(foreign, fs::perms::owner_all, fs::perm_options::replace);
        // The ids need not belong to an existing account; they only have to differ from root's 0.
        ASSERT_EQ(::chown(foreign.c_str(), 4242, 4242), 0);
        EXPECT_EQ(ErrorOf({ (foreign / "snapshot.txt").string() }),
            SnapshotError + "Der Ordner \"" + foreign.string()
                + "\" gehört einem anderen Benutzer");
        EXPECT_FALSE(fs::exists(foreign / "snapshot.txt"));
    }
}

TEST_F(Snapshot, ErrorsSayTheyConcernTheSnapshot)
{
    std::ofstream(root / "file") << "";
    // A regular file stands where a folder is needed, so creating "kavelo" beneath it fails before
    // a snapshot can be written.
    const std::string inFile = (root / "file" / "kavelo" / "snapshot.txt").string();
    EXPECT_EQ(ErrorOf({ inFile }),
        SnapshotError + "Der Ordner \"" + (root / "file" / "kavelo").string()
            + "\" kann nicht angelegt werden: Ist kein Verzeichnis");
    const std::string folder = (root / "cache").string();
    // The place is itself a folder. The write error keeps its usual wording and only gains the
    // snapshot prefix.
    EXPECT_EQ(ErrorOf({ folder, true }),
        SnapshotError + "Die Datei \"" + folder
            + "\" kann nicht geschrieben werden: Ist ein Verzeichnis");
}

TEST(Generator, DefaultSnapshotPathPrefersTheExplicitSettings)
{
    struct TCase {
        const char* Kavelo;
        const char* Xdg;
        const char* Home;
        std::string Expected;
    };
    // The first usable setting wins: the snapshot path as it stands, then the cache folder, then
    // the home folder with ".cache" added. Empty counts as unset, and a relative cache folder is
    // passed over, so "relative" with "/home/u" ends in "/home/u/.cache/kavelo/snapshot.txt".
    const TCase cases[] = {
        { "/tmp/mine.txt", "/x", "/h", "/tmp/mine.txt" },
        { nullptr, "/x/cache", "/h", "/x/cache/kavelo/snapshot.txt" },
        { "", "/x/cache", "/h", "/x/cache/kavelo/snapshot.txt" },
        { nullptr, nullptr, "/home/u", "/home/u/.cache/kavelo/snapshot.txt" },
        { nullptr, "", "/home/u", "/home/u/.cache/kavelo/snapshot.txt" },
        { nullptr, "relative", "/home/u", "/home/u/.cache/kavelo/snapshot.txt" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Expected);
        EXPECT_EQ(DefaultSnapshotPath(c.Kavelo, c.Xdg, c.Home), c.Expected);
    }
    // With none of the three there is nothing to build a path from, which is an error and not an
    // empty path.
    EXPECT_THROW(DefaultSnapshotPath(nullptr, nullptr, nullptr), EKaveloError);
}

// Both front ends take the place from the environment alike; a place named by KAVELO_SNAPSHOT
// is the user's choice.
TEST(SnapshotPlace, TheEnvironmentNamesThePlaceAndWhetherTheUserChoseIt)
{
    struct TCase {
        const char* Kavelo;
        const char* Xdg;
        const char* Home;
        std::string Path;
        bool Chosen;
    };
    const TCase cases[] = {
        { "/tmp/mine.txt", "/x", "/h", "/tmp/mine.txt", true },
        { "", "/x/cache", "/h", "/x/cache/kavelo/snapshot.txt", false },
        { nullptr, nullptr, "/home/u", "/home/u/.cache/kavelo/snapshot.txt", false },
    };
    // The order matches the fields of TCase and the entries of saved, which are paired by index
    // below.
    const char* const names[] = { "KAVELO_SNAPSHOT", "XDG_CACHE_HOME", "HOME" };
    // An optional keeps an unset variable apart from an empty one, so that each can be restored as
    // it was.
    std::vector<std::optional<std::string>> saved;
    for (const char* name : names)
        saved.push_back(
            std::getenv(name) ? std::optional<std::string>(std::getenv(name)) : std::nullopt);
    const auto put = [](const char* Name, const char* Value) {
        // A null value removes the variable; otherwise the 1 makes setenv overwrite what is there.
        Value ? ::setenv(Name, Value, 1) : ::unsetenv(Name);
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Path);
        put(names[0], c.Kavelo);
        put(names[1], c.Xdg);
        put(names[2], c.Home);
        const TSnapshotPlace place = SnapshotPlaceFromEnvironment();
        EXPECT_EQ(place.Path, c.Path);
        // An empty KAVELO_SNAPSHOT names no place, so the result is not the user's choice.
        EXPECT_EQ(place.Chosen, c.Chosen);
    }
    // Later tests in this process see the same environment, so it is restored. The checks above
    // are EXPECT, not ASSERT, as an early return would skip this loop.
    for (size_t k = 0; k < saved.size(); ++k)
        put(names[k], saved[k] ? saved[k]->c_str() : nullptr);
}

} // namespace
