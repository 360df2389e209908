// Which names the file browsers list and load as images, which ones the
// directory batch takes, and where "one folder up" goes.
#include "model/imagenames.h"
#include "support/casenames.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace df;

namespace {

struct TypeCase {
    const char* what;
    const char* name;
    const char* type;   // nullptr: not an image
};

class ImageTypeInName : public ::testing::TestWithParam<TypeCase> {};

TEST_P(ImageTypeInName, ReadsTheTypeFromTheNameAlone)
{
    const TypeCase& c = GetParam();
    const std::optional<QString> type = imageTypeInName(QString::fromUtf8(c.name));
    if (c.type)
        EXPECT_EQ(type, QString::fromLatin1(c.type));
    else
        EXPECT_FALSE(type.has_value()) << type->toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Names, ImageTypeInName,
    ::testing::Values(TypeCase{"plain", "game.d64", "d64"}, TypeCase{"upper", "GAME.D81", "d81"},
                      TypeCase{"backup", "game.d64.bak", "d64"}, TypeCase{"every type x64", "a.x64", "x64"},
                      TypeCase{"d82", "big.d82", "d82"}, TypeCase{"later in the order wins", "a.d81.d64", "d81"},
                      TypeCase{"no extension", "README", nullptr}, TypeCase{"text", "notes.txt", nullptr},
                      TypeCase{"lynx", "games.lnx", nullptr}, TypeCase{"extension without dot", "d64", nullptr}),
    test::CaseName{});

struct ListCase {
    const char* what;
    const char* name;
    bool isFile;
    bool mainWindow;
    bool speedSelector;
};

class BrowserLists : public ::testing::TestWithParam<ListCase> {};

TEST_P(BrowserLists, ByKind)
{
    const ListCase& c = GetParam();
    const QString name = QString::fromUtf8(c.name);
    EXPECT_EQ(browserListsEntry(BrowserKind::MainWindow, name, c.isFile), c.mainWindow);
    EXPECT_EQ(browserListsEntry(BrowserKind::SpeedSelector, name, c.isFile), c.speedSelector);
}

INSTANTIATE_TEST_SUITE_P(Entries, BrowserLists,
                         ::testing::Values(ListCase{"image", "a.d64", true, true, true},
                                           ListCase{"backup", "game.d64.bak", true, true, true},
                                           ListCase{"text file", "notes.txt", true, false, false},
                                           ListCase{"file without dot", "README", true, false, false},
                                           ListCase{"program", "diskferry", true, false, false},
                                           ListCase{"folder", "games", false, true, true},
                                           ListCase{"folder with dot", "v1.2", false, true, false},
                                           ListCase{"folder named like an image", "x.d64", false, true, true}),
                         test::CaseName{});

TEST(BatchImageName, EndsInALowerCaseImageExtension)
{
    for (const char* name : {"x.d64", "x.x64", "x.g64", "x.d71", "x.d80", "x.d81", "x.d82", "a.b.d64"})
        EXPECT_TRUE(isBatchImageName(QString::fromLatin1(name))) << name;
    for (const char* name : {"GAME.D64", "x.D64", "x.d64.bak", "x.lnx", "x.txt", "d64", ".", ".."})
        EXPECT_FALSE(isBatchImageName(QString::fromLatin1(name))) << name;
}

TEST(FolderAbove, GoesUpToTheDriveRootThenTheComputerLevel)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("games/c64")));
    const QString games = dir.path() + QStringLiteral("/games");
    EXPECT_EQ(folderAbove(games + QStringLiteral("/c64"), QString()), games);
    EXPECT_EQ(folderAbove(QStringLiteral("/tmp"), QString()), QStringLiteral("/"));
    EXPECT_EQ(folderAbove(QStringLiteral("/"), QString()), QString()) << "above the drive root: the computer";
    EXPECT_EQ(folderAbove(QString(), QString()), QString());
    EXPECT_EQ(folderAbove(games, games), games) << "stays at the browser's root";
    EXPECT_EQ(folderAbove(dir.path() + QStringLiteral("/gone/sub"), QString()), QString())
        << "a folder above that no longer exists: the computer level";
}

}   // namespace
