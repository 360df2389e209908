// The disk map end to end: the image tool maps the pane's working copy, the
// window names the block under the mouse, follows the pane's choice of file
// and chooses the file of a clicked block; the info window opens it too.
#include "support/imagetool.h"
#include "support/scriptedprompter.h"
#include "support/toolsfolder.h"

#include "model/texts.h"
#include "ui/mainwindow/tform1.h"
#include "ui/windows/allforms.h"
#include "ui/windows/tformdiskmap.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace df;

namespace {

class DiskMapE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tools.isValid()) << "DISKFERRY_DIST must point at the built program folder";
        ASSERT_FALSE(test::runImageTool(tools, {QStringLiteral("-format"), QStringLiteral("map disk,mp"),
                                                QStringLiteral("d64"), tools.path(QStringLiteral("left.d64"))}));
        ASSERT_FALSE(test::writeIntoImage(tools, QStringLiteral("left.d64"), QStringLiteral("first"),
                                          QByteArray(3000, 'a')));   // 12 blocks from 17/0
        ASSERT_FALSE(test::writeIntoImage(tools, QStringLiteral("left.d64"), QStringLiteral("second"),
                                          QByteArray(600, 'b')));    // 3 blocks
        ASSERT_TRUE(QDir::setCurrent(tools.programFolder()));
        forms.emplace();
        Form1->Language = QStringLiteral("us");
        Form1->openImage(tools.path(QStringLiteral("left.d64")));
        ASSERT_EQ(Form1->ListBox1->count(), 2);
    }
    void TearDown() override
    {
        forms.reset();
        QDir::setCurrent(tools.toolsFolder());
    }

    TFormDiskMap* mapWindow() const { return Form1->findChild<TFormDiskMap*>(QStringLiteral("FormDiskMap")); }
    // The middle of a block's cell, in the grid's own coordinates.
    QPoint cellCentre(int track, int sector) const { return mapWindow()->Map->cellRect(track, sector).center(); }

    test::ToolsFolder tools;
    std::optional<FormSet> forms;
};

TEST_F(DiskMapE2E, TheViewMenuMapsTheLeftImageAndTheMouseNamesBlocks)
{
    Form1->item(QStringLiteral("DiskmapLinks1"))->trigger();
    TFormDiskMap* window = mapWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal()) << "the panes stay usable beside the map";
    EXPECT_EQ(Form1->Busy, 0);
    EXPECT_EQ(QDir::currentPath(), tools.programFolder());
    EXPECT_FALSE(QFile::exists(tools.path(QStringLiteral("map.txt")))) << "the tool's output is removed";

    const DiskMap& map = window->map();
    ASSERT_EQ(map.trackCount(), 35);
    ASSERT_EQ(map.files.size(), 2u);
    EXPECT_EQ(map.count(BlockKind::File), 15);
    EXPECT_EQ(map.block(17, 0)->owner, (BlockOwner{0, 1}));
    EXPECT_EQ(window->LegendFiles->count(), 2);
    EXPECT_TRUE(window->LegendFiles->item(0)->text().contains(QStringLiteral("\"first\" prg: 12 blocks")));

    struct Hover {
        int track, sector;
        const char* text;
    } const hovers[] = {
        {17, 0, "Track 17, sector 0: \"first\", block 1 of 12"},
        {18, 0, "Track 18, sector 0: BAM and directory"},
        {1, 0, "Track 1, sector 0: Free"},
    };
    for (const Hover& h : hovers) {
        QTest::mouseMove(window->Map, cellCentre(h.track, h.sector));
        EXPECT_EQ(window->LabelBlock->text().toStdString(), h.text);
    }
}

TEST_F(DiskMapE2E, ChoosingInThePaneHighlightsAndClickingABlockChoosesItsFile)
{
    Form1->DiskmapLinks1Click();
    TFormDiskMap* window = mapWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Map->highlighted().isEmpty());

    Form1->ListBox1->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(window->Map->highlighted(), QSet<int>{1});
    Form1->ListBox1->clearSelection();
    EXPECT_TRUE(window->Map->highlighted().isEmpty());

    // A block of the first file: the pane chooses "first", and the map follows.
    const QPoint firstFile = cellCentre(17, 0);
    QTest::mouseClick(window->Map, Qt::LeftButton, {}, firstFile);
    EXPECT_EQ(Form1->ListBox1->currentRow(), 0);
    ASSERT_EQ(Form1->ListBox1->selectedItems().size(), 1);
    EXPECT_EQ(window->Map->highlighted(), QSet<int>{0});

    // A free block chooses nothing.
    QTest::mouseClick(window->Map, Qt::LeftButton, {}, cellCentre(1, 0));
    EXPECT_EQ(Form1->ListBox1->currentRow(), 0);
}

TEST_F(DiskMapE2E, TheMapIsMadeOncePerListing)
{
    Form1->DiskmapLinks1Click();
    ASSERT_NE(mapWindow(), nullptr);
    const qint64 files = mapWindow()->map().files.size();
    // The same listing: the kept map, even when the tool could no longer run.
    ASSERT_TRUE(QFile::rename(tools.path(QStringLiteral("c1541")), tools.path(QStringLiteral("c1541.away"))));
    test::ScriptedPrompter none;
    Form1->DiskmapLinks1Click();
    EXPECT_EQ(static_cast<qint64>(mapWindow()->map().files.size()), files);
    EXPECT_TRUE(none.messages().empty());
    ASSERT_TRUE(QFile::rename(tools.path(QStringLiteral("c1541.away")), tools.path(QStringLiteral("c1541"))));

    // A new listing of a changed image: mapped again.
    ASSERT_FALSE(test::writeIntoImage(tools, QStringLiteral("left.d64"), QStringLiteral("third"), QByteArray(10, 'c')));
    Form1->openImage(tools.path(QStringLiteral("left.d64")));
    Form1->DiskmapLinks1Click();
    EXPECT_EQ(mapWindow()->map().files.size(), 3u);
}

TEST_F(DiskMapE2E, TheRightPanesImageIsMappedWhenItHoldsOne)
{
    {
        test::ScriptedPrompter script;
        script.expect(test::ExpectMessage{QStringLiteral("There is no disk image in this window."),
                                          PromptAnswer::Ok, QStringLiteral("Diskferry")});
        Form1->DiskmapRechts1Click();
        EXPECT_EQ(script.messages().size(), 1u);
    }
    ASSERT_FALSE(test::runImageTool(tools, {QStringLiteral("-format"), QStringLiteral("right,rt"), QStringLiteral("d81"),
                                            tools.path(QStringLiteral("temp_re.d64"))}));
    ASSERT_FALSE(test::writeIntoImage(tools, QStringLiteral("temp_re.d64"), QStringLiteral("on the right"),
                                      QByteArray(1000, 'r')));
    Form1->RightHoldsImage = QStringLiteral("ja");
    Form1->ListBox2->addItem(QStringLiteral("4    \"on the right\"      prg"));
    Form1->DiskmapRechts1Click();
    ASSERT_NE(mapWindow(), nullptr);
    EXPECT_EQ(mapWindow()->map().format, QStringLiteral("d81"));
    EXPECT_EQ(mapWindow()->map().trackCount(), 80);
    QTest::mouseClick(mapWindow()->Map, Qt::LeftButton, {}, cellCentre(39, 0));
    EXPECT_EQ(Form1->ListBox2->currentRow(), 0);
    EXPECT_EQ(Form1->ListBox1->currentRow(), -1) << "the left pane is left alone";
}

TEST_F(DiskMapE2E, TheInfoWindowsButtonOpensTheMapOnceTheInfoIsClosed)
{
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (!FormD64Info->isVisible())
            return;
        watcher.stop();
        EXPECT_TRUE(FormD64Info->ButtonDiskmap->isVisible());
        FormD64Info->ButtonDiskmap->click();
    });
    watcher.start(0);
    Form1->ZeigeD64Info1Click();
    EXPECT_FALSE(FormD64Info->isVisible());
    ASSERT_NE(mapWindow(), nullptr);
    EXPECT_TRUE(mapWindow()->isVisible());
    EXPECT_EQ(Form1->Busy, 0);
}

TEST_F(DiskMapE2E, GermanTexts)
{
    Form1->Language = QStringLiteral("de");
    Form1->DiskmapLinks1Click();
    TFormDiskMap* window = mapWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Button1->text(), QStringLiteral("Schließen"));
    QTest::mouseMove(window->Map, cellCentre(1, 0));
    EXPECT_EQ(window->LabelBlock->text().toStdString(), "Spur 1, Sektor 0: Frei");
    QTest::mouseMove(window->Map, cellCentre(17, 10));
    EXPECT_EQ(window->LabelBlock->text().toStdString(), "Spur 17, Sektor 10: \"first\", Block 2 von 12");
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral(" Blockkarte")));
}

// Screenshots for a look by eye: DISKMAP_SHOTS names the folder.
TEST_F(DiskMapE2E, Screenshots)
{
    const QString shots = qEnvironmentVariable("DISKMAP_SHOTS");
    if (shots.isEmpty())
        GTEST_SKIP() << "set DISKMAP_SHOTS to a folder to take the screenshots";
    for (const char* language : {"us", "de"}) {
        Form1->Language = QString::fromLatin1(language);
        Form1->DiskmapLinks1Click();
        Form1->ListBox1->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
        QTest::mouseMove(mapWindow()->Map, cellCentre(17, 10));
        QCoreApplication::processEvents();
        mapWindow()->grab().save(shots + QStringLiteral("/diskmap_") + QString::fromLatin1(language) + ".png");
    }
}

} // namespace
