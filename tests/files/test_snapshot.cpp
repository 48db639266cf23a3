// The snapshot is written without being asked for, so it must never change another file.
#include "fixtures.h"
#include "tempfolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class Snapshot : public testing::Test {
protected:
    void SetUp() override
    {
        root = temp.Path();
        fs::create_directories(root / "cache");
        fs::permissions(root / "cache", fs::perms::owner_all, fs::perm_options::replace);
    }

    std::string ErrorOf(const TGenerateSettings& Settings) const
    {
        try {
            puzzle->SaveSnapshot(Settings);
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
    for (const char* target : { "precious.txt", "absent.txt" }) {
        SCOPED_TRACE(target);
        for (const bool chosen : { false, true }) {
            const fs::path place = root / "cache" / "snapshot.txt";
            fs::remove(place);
            fs::create_symlink(root / target, place);
            puzzle->SaveSnapshot({ place.string(), std::nullopt, chosen });
            EXPECT_FALSE(fs::is_symlink(place));
            EXPECT_EQ(FileContent(place), puzzle->ToText());
        }
        EXPECT_EQ(FileContent(root / "precious.txt"), "precious");
        EXPECT_FALSE(fs::exists(root / "absent.txt"));
    }
}

TEST_F(Snapshot, AFolderThatOthersCouldChangeIsRefused)
{
    const fs::path shared = root / "shared";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms::all, fs::perm_options::replace);
    const std::string file = (shared / "snapshot.txt").string();
    EXPECT_EQ(ErrorOf({ file, std::nullopt }),
        SnapshotError + "Der Ordner \"" + shared.string() + "\" ist auch für andere beschreibbar");
    EXPECT_FALSE(fs::exists(file));

    // The user's own choice is written where asked.
    EXPECT_EQ(ErrorOf({ file, std::nullopt, true }), "");
    EXPECT_EQ(FileContent(file), puzzle->ToText());

    // Only root can give a folder away.
    if (::geteuid() == 0) {
        const fs::path foreign = root / "foreign";
        fs::create_directory(foreign);
        fs::permissions(foreign, fs::perms::owner_all, fs::perm_options::replace);
        ASSERT_EQ(::chown(foreign.c_str(), 4242, 4242), 0);
        EXPECT_EQ(ErrorOf({ (foreign / "snapshot.txt").string(), std::nullopt }),
            SnapshotError + "Der Ordner \"" + foreign.string()
                + "\" gehört einem anderen Benutzer");
        EXPECT_FALSE(fs::exists(foreign / "snapshot.txt"));
    }
}

TEST_F(Snapshot, ErrorsSayTheyConcernTheSnapshot)
{
    std::ofstream(root / "file") << "";
    const std::string inFile = (root / "file" / "kavelo" / "snapshot.txt").string();
    EXPECT_EQ(ErrorOf({ inFile, std::nullopt }),
        SnapshotError + "Der Ordner \"" + (root / "file" / "kavelo").string()
            + "\" kann nicht angelegt werden: Ist kein Verzeichnis");
    const std::string folder = (root / "cache").string();
    EXPECT_EQ(ErrorOf({ folder, std::nullopt, true }),
        SnapshotError + "Die Datei \"" + folder
            + "\" kann nicht geschrieben werden: Ist ein Verzeichnis");
}

} // namespace
