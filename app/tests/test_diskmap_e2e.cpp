// The disk map end to end: the image tool maps the pane's working copy, the
// window names the block under the mouse, follows the pane's choice of file
// and chooses the file of a clicked block; the info window opens it too.
#include "support/imagetool.h"
#include "support/scriptedprompter.h"
#include "support/toolsfolder.h"

#include "model/texts.h"
#include "ui/mainwindow/tform1.h"
#include "ui/mainwindow/allforms.h"
#include "ui/windows/tformdiskmap.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace df;

namespace {

// Where a block of a 35- or 40-track D64 lies in the image file.
qint64 d64Offset(int track, int sector)
{
    qint64 blocks = 0;
    for (int t = 1; t < track; ++t)
        blocks += t <= 17 ? 21 : t <= 24 ? 19 : t <= 30 ? 18 : 17;
    return (blocks + sector) * 256;
}

// Changes an image file in place, as another tool may have left it.
class RawD64 {
public:
    explicit RawD64(const QString& path) : path_(path)
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            bytes_ = file.readAll();
    }
    bool save() const
    {
        QFile file(path_);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes_) == bytes_.size();
    }
    char& at(int track, int sector, int offset) { return bytes_[d64Offset(track, sector) + offset]; }
    // The blocks of the chain from a directory entry (0-7 of the first directory block).
    QList<QPair<int, int>> chainOf(int entry)
    {
        QList<QPair<int, int>> chain;
        int t = at(18, 1, 32 * entry + 3), s = at(18, 1, 32 * entry + 4);
        while (t != 0 && chain.size() < 700) {
            chain.append({t, s});
            const int next = static_cast<unsigned char>(at(t, s, 0));
            s = static_cast<unsigned char>(at(t, s, 1));
            t = next;
        }
        return chain;
    }
    // Marks a block free or used in the BAM, count and bitmap alike.
    void setFree(int track, int sector, bool free)
    {
        char& bits = at(18, 0, 4 * track + 1 + sector / 8);
        const char mask = static_cast<char>(1 << (sector % 8));
        if (((bits & mask) != 0) == free)
            return;
        bits = static_cast<char>(bits ^ mask);
        at(18, 0, 4 * track) = static_cast<char>(at(18, 0, 4 * track) + (free ? 1 : -1));
    }
    void appendErrorBytes(const QList<QPair<int, int>>& unreadable)
    {
        QByteArray errors(683, '\x01');
        for (const auto& [t, s] : unreadable)
            errors[d64Offset(t, s) / 256] = '\x05';   // 23, READ ERROR
        bytes_ += errors;
    }

private:
    QString path_;
    QByteArray bytes_;
};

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

    // A copy of the left image, damaged: "second" ends in the middle of
    // "first" (its 7th block), "first"'s 4th block is free in the BAM, 30/8 is
    // used by no file, and error bytes mark "first"'s 2nd block and 35/3
    // unreadable.
    QString makeDamaged()
    {
        const QString damaged = tools.path(QStringLiteral("damaged.d64"));
        EXPECT_TRUE(QFile::copy(tools.path(QStringLiteral("left.d64")), damaged));
        RawD64 raw(damaged);
        first = raw.chainOf(0);
        second = raw.chainOf(1);
        EXPECT_EQ(first.size(), 12);
        EXPECT_EQ(second.size(), 3);
        raw.at(second.last().first, second.last().second, 0) = static_cast<char>(first[6].first);
        raw.at(second.last().first, second.last().second, 1) = static_cast<char>(first[6].second);
        raw.setFree(first[3].first, first[3].second, true);
        raw.setFree(30, 8, false);
        raw.appendErrorBytes({first[1], {35, 3}});
        EXPECT_TRUE(raw.save());
        return damaged;
    }
    QList<QPair<int, int>> first, second;

    TFormDiskMap* mapWindow() const { return Form1->findChild<TFormDiskMap*>(QStringLiteral("FormDiskMap")); }
    // The middle of a block's cell, in the grid's own coordinates.
    QPoint cellCentre(int track, int sector) const { return mapWindow()->Map->cellRect(track, sector).center(); }
    // Moves the mouse onto a block; from the grid's corner first, since a move
    // to where the mouse already is reports nothing.
    void hover(int track, int sector) const
    {
        QTest::mouseMove(mapWindow()->Map, QPoint(0, 0));
        QTest::mouseMove(mapWindow()->Map, cellCentre(track, sector));
    }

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
        hover(h.track, h.sector);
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
    hover(1, 0);
    EXPECT_EQ(window->LabelBlock->text().toStdString(), "Spur 1, Sektor 0: Frei");
    hover(17, 10);
    EXPECT_EQ(window->LabelBlock->text().toStdString(), "Spur 17, Sektor 10: \"first\", Block 2 von 12");
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral(" Blockkarte")));
}

bool haveCc1541() { return QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("command -v cc1541 >/dev/null")}) == 0; }

TEST_F(DiskMapE2E, ADamagedImageShowsItsDamageInTheLegendAndTheStatusLine)
{
    const QString damaged = makeDamaged();
    const QByteArray before = [&] {
        QFile f(damaged);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    Form1->openImage(damaged);
    ASSERT_EQ(Form1->ListBox1->count(), 2) << "the damage leaves the directory readable";
    Form1->DiskmapLinks1Click();
    TFormDiskMap* window = mapWindow();
    ASSERT_NE(window, nullptr);

    QStringList legend;
    for (int i = 0; i < window->LegendKinds->count(); ++i)
        legend << window->LegendKinds->item(i)->text();
    // 6 blocks of "first" from its 7th on are in both chains.
    EXPECT_TRUE(legend.contains(QStringLiteral("In two chains: 6"))) << legend.join('|').toStdString();
    EXPECT_TRUE(legend.contains(QStringLiteral("In a file, free in the BAM: 1"))) << legend.join('|').toStdString();
    EXPECT_TRUE(legend.contains(QStringLiteral("Used in the BAM, in no file: 1"))) << legend.join('|').toStdString();
    EXPECT_TRUE(legend.contains(QStringLiteral("Read error: 2"))) << legend.join('|').toStdString();

    const auto [st, ss] = first[6];
    hover(st, ss);
    EXPECT_EQ(window->LabelBlock->text(), QStringLiteral("Track %1, sector %2: \"first\", block 7 of 12 and "
                                                         "\"second\", block 4 of 9 - In two chains")
                                              .arg(st)
                                              .arg(ss));
    const auto [et, es] = first[1];
    hover(et, es);
    EXPECT_EQ(window->LabelBlock->text(),
              QStringLiteral("Track %1, sector %2: \"first\", block 2 of 12 - Read error").arg(et).arg(es));
    const auto [ft, fs] = first[3];
    hover(ft, fs);
    EXPECT_TRUE(window->LabelBlock->text().endsWith(QStringLiteral("In a file, free in the BAM")));

    // A click on a shared block chooses the file whose chain reached it first.
    QTest::mouseClick(window->Map, Qt::LeftButton, {}, cellCentre(st, ss));
    EXPECT_EQ(Form1->ListBox1->currentRow(), 0);
    EXPECT_EQ(Form1->ListBox1->count(), 2);
    QFile after(damaged);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before) << "mapping never writes the image";
}

// Screenshots for a look by eye: DISKMAP_SHOTS names the folder. The demo
// image, a full 40-track D64, a D81 and a damaged D64 with error bytes, each
// in both languages.
TEST_F(DiskMapE2E, Screenshots)
{
    const QString shots = qEnvironmentVariable("DISKMAP_SHOTS");
    if (shots.isEmpty())
        GTEST_SKIP() << "set DISKMAP_SHOTS to a folder to take the screenshots";
    ASSERT_TRUE(haveCc1541());
    const QString folder = tools.toolsFolder() + QLatin1Char('/');

    // A full 40-track disk of another tool: 12 files of 60 blocks, one to fill the rest.
    QString full = QStringLiteral("cd '%1' && cc1541 -q -4 -n 'full forty'").arg(folder);
    QFile chunk(folder + QStringLiteral("chunk.bin"));
    ASSERT_TRUE(chunk.open(QIODevice::WriteOnly));
    chunk.write(QByteArray(60 * 254, 'f'));
    chunk.close();
    for (int i = 0; i < 12; ++i)
        full += QStringLiteral(" -f part%1 -w chunk.bin").arg(i);
    full += QStringLiteral(" full40.d64 >/dev/null 2>&1");
    ASSERT_EQ(QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), full}), 0);

    // A D81 with 30 files.
    ASSERT_FALSE(test::runImageTool(tools, {QStringLiteral("-format"), QStringLiteral("eighty one,81"),
                                            QStringLiteral("d81"), folder + QStringLiteral("big.d81")}));
    QStringList writes{folder + QStringLiteral("big.d81")};
    for (int i = 0; i < 30; ++i)
        writes << QStringLiteral("-write") << chunk.fileName() << QStringLiteral("file %1").arg(i);
    ASSERT_FALSE(test::runImageTool(tools, writes));

    const QString damaged = makeDamaged();
    const QString demo = tools.path(QStringLiteral("demo.d64"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(DISKFERRY_DIST_DIR "/demo/diskferry-demo.d64"), demo));

    struct Shot {
        const char* label;
        QString image;
        int selectRow;
    } const images[] = {
        {"demo", demo, 0},
        {"full40", folder + QStringLiteral("full40.d64"), 3},
        {"d81", folder + QStringLiteral("big.d81"), 4},
        {"damaged", damaged, -1},
    };
    for (const Shot& shot : images) {
        Form1->openImage(shot.image);
        for (const char* language : {"us", "de"}) {
            Form1->Language = QString::fromLatin1(language);
            Form1->DiskmapLinks1Click();
            ASSERT_NE(mapWindow(), nullptr) << shot.label;
            if (shot.selectRow >= 0)
                Form1->ListBox1->setCurrentRow(shot.selectRow, QItemSelectionModel::ClearAndSelect);
            else
                Form1->ListBox1->clearSelection();
            const auto& map = mapWindow()->map();
            // Hover over the first shared or damaged block, else the first file block.
            QPoint spot = cellCentre(1, 0);
            for (int t = map.trackCount(); t >= 1; --t)
                for (int sct = 0; sct < static_cast<int>(map.tracks[t - 1].size()); ++sct)
                    if (map.block(t, sct)->kind != BlockKind::Free && map.block(t, sct)->kind != BlockKind::Dos)
                        spot = cellCentre(t, sct);
            QTest::mouseMove(mapWindow()->Map, QPoint(0, 0));
            QTest::mouseMove(mapWindow()->Map, spot);
            QCoreApplication::processEvents();
            mapWindow()->grab().save(shots + QStringLiteral("/diskmap_%1_%2.png").arg(QString::fromLatin1(shot.label),
                                                                                   QString::fromLatin1(language)));
        }
    }
}

} // namespace
