// The file browsers end to end: the built-in one below the panes and the
// speed selector window, on a folder tree of images, other files and folders
// named like images, loading through the real image tool.
#include "model/flagstrings.h"
#include "runner/scriptrunner.h"
#include "support/imagetool.h"
#include "support/scriptedprompter.h"
#include "support/windowfixture.h"
#include "ui/mainwindow/mainmenus.h"
#include "ui/support/shellbrowser.h"
#include "ui/mainwindow/allforms.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace df;
using test::ExpectMessage;
using test::ScriptedPrompter;

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Folders are read in the background: waits until `ready` holds (bounded).
bool waitFor(const std::function<bool()>& ready)
{
    for (int i = 0; i < 1000; ++i) {
        if (ready())
            return true;
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    return ready();
}

class FileBrowserE2E : public test::WindowE2E {
protected:
    void SetUp() override
    {
        WindowE2E::SetUp();
        ASSERT_TRUE(tree.isValid());
        root = tree.path();
        makeImage(QStringLiteral("a.d64"), QStringLiteral("d64"), QStringLiteral("alpha"));
        makeImage(QStringLiteral("b.d81"), QStringLiteral("d81"), QStringLiteral("beta"));
        makeImage(QStringLiteral("game.d64.bak"), QStringLiteral("d64"), QStringLiteral("backup"));
        writeFile(QStringLiteral("notes.txt"));
        writeFile(QStringLiteral("README"));
        // A program is no image, though its name has no dot.
        writeFile(QStringLiteral("runme"));
        QFile::setPermissions(root + QStringLiteral("/runme"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (const char* folder : {"x.d64", "v1.2", "c.d81"})
            ASSERT_TRUE(QDir(root).mkdir(QString::fromLatin1(folder)));
        makeImage(QStringLiteral("x.d64/inner.d64"), QStringLiteral("d64"), QStringLiteral("inner"));
        makeImage(QStringLiteral("c.d81/game.d64"), QStringLiteral("d64"), QStringLiteral("in a d81 folder"));

        Form1->SpeedSelectorPath = root;
        Form1->SpeedSelectorOpen = QStringLiteral("true");
        Form1->show();
        ASSERT_TRUE(waitFor([&] { return Form1->FileBrowser->listedNames().size() == 6; }));
        ASSERT_EQ(Form1->BrowserRoot, QString()) << "the browsers' root is the computer level";
    }
    void TearDown() override
    {
        FormSpeedSelector->hide();
        Form1->ImageModified = kNein;
        WindowE2E::TearDown();
    }

    void makeImage(const QString& name, const QString& type, const QString& diskName)
    {
        ASSERT_EQ(test::runImageTool(tools, {QStringLiteral("-format"), diskName + QStringLiteral(",df"), type,
                                             root + QLatin1Char('/') + name}),
                  std::nullopt);
    }
    void writeFile(const QString& name)
    {
        QFile file(root + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("text");
    }

    static ShellBrowser& mainBrowser() { return *Form1->FileBrowser; }
    static ShellBrowser& selectorBrowser() { return *FormSpeedSelector->browser(); }

    void showSelector()
    {
        FormSpeedSelector->show();
        ASSERT_TRUE(waitFor([] { return selectorBrowser().listedNames().size() == 5; }));
    }

    // A real click on the entry of this name.
    static void click(ShellBrowser& browser, const QString& name)
    {
        ASSERT_TRUE(waitFor([&] { return browser.selectName(name); })) << name.toStdString();
        QListView* list = browser.list();
        const QRect place = list->visualRect(list->currentIndex());
        list->setCurrentIndex(QModelIndex());
        ASSERT_TRUE(place.isValid());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
    }
    static void doubleClick(ShellBrowser& browser, const QString& name)
    {
        ASSERT_TRUE(waitFor([&] { return browser.selectName(name); }));
        QListView* list = browser.list();
        const QPoint at = list->visualRect(list->currentIndex()).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    static void chooseRightPane(bool right)
    {
        const char* name = right ? "RadioButtonFensterRechts" : "RadioButtonFensterLinks";
        Form1->findChild<QRadioButton*>(QString::fromLatin1(name))->setChecked(true);
    }

    QTemporaryDir tree;
    QString root;
};

TEST_F(FileBrowserE2E, ListsFoldersAndImagesOnly)
{
    // Sorted, folders first; no text, no program.
    EXPECT_TRUE(waitFor([] { return mainBrowser().listedNames().size() == 6; }));
    EXPECT_EQ(mainBrowser().listedNames(), QStringList({"c.d81", "v1.2", "x.d64", "a.d64", "b.d81", "game.d64.bak"}));

    showSelector();
    EXPECT_TRUE(waitFor([] { return selectorBrowser().listedNames().size() == 5; }));
    EXPECT_EQ(selectorBrowser().listedNames(), QStringList({"c.d81", "x.d64", "a.d64", "b.d81", "game.d64.bak"}))
        << "the speed selector hides a folder with a dot";

    // The list follows the folder.
    makeImage(QStringLiteral("new.d71"), QStringLiteral("d71"), QStringLiteral("new"));
    EXPECT_TRUE(waitFor([] { return mainBrowser().listedNames().contains(QStringLiteral("new.d71")); }));
}

TEST_F(FileBrowserE2E, AClickLoadsTheImageIntoTheLeftPane)
{
    click(mainBrowser(), QStringLiteral("a.d64"));
    EXPECT_EQ(Form1->GroupBox1->title(), QStringLiteral(" a.d64 "));
    EXPECT_TRUE(Form1->DiskName->text().contains(QStringLiteral("alpha")));
    EXPECT_EQ(Form1->ImagePath, root + QStringLiteral("/a.d64"));
    EXPECT_EQ(Form1->ImageType, QStringLiteral("d64"));
    EXPECT_EQ(Form1->ImageModified, kNein);
    EXPECT_EQ(readAll(tools.path(QStringLiteral("temp.d64"))), readAll(root + QStringLiteral("/a.d64")));
}

TEST_F(FileBrowserE2E, ArrowKeysLoadEveryImageTheSelectionPasses)
{
    ASSERT_TRUE(mainBrowser().selectName(QStringLiteral("a.d64")));
    QTest::keyClick(Form1->ShellListView1, Qt::Key_Down);

    EXPECT_EQ(Form1->GroupBox1->title(), QStringLiteral(" b.d81 "));
    EXPECT_EQ(Form1->ImageType, QStringLiteral("d81"));

    QTest::keyClick(Form1->ShellListView1, Qt::Key_Down);
    EXPECT_EQ(Form1->GroupBox1->title(), QStringLiteral(" game.d64.bak "));
    EXPECT_EQ(Form1->ImageType, QStringLiteral("d64")) << "an image extension anywhere in the name";
    EXPECT_TRUE(Form1->DiskName->text().contains(QStringLiteral("backup")));
}

// A damaged image's message dismissed with Enter: the key's press closes the
// message, its release (and a further Enter) reach the list and load nothing.
TEST_F(FileBrowserE2E, EnterAfterTheDamagedImageMessageLoadsNothingAgain)
{
    writeFile(QStringLiteral("broken.d64"));
    ASSERT_TRUE(waitFor([&] { return mainBrowser().selectName(QStringLiteral("broken.d64")); }));
    ASSERT_TRUE(mainBrowser().selectName(QStringLiteral("b.d81")));
    QListView* list = Form1->ShellListView1;
    {
        ScriptedPrompter prompts;
        prompts.expect(ExpectMessage{QStringLiteral("Could not read Image"), PromptAnswer::Ok});
        QTest::keyClick(list, Qt::Key_Down);
        ASSERT_EQ(mainBrowser().currentName(), QStringLiteral("broken.d64"));
        ASSERT_EQ(prompts.messages().size(), 1u);
    }
    ScriptedPrompter noMoreMessages;   // a second load would show the message again
    QTest::keyRelease(list, Qt::Key_Return);
    QTest::keyClick(list, Qt::Key_Return);
    QTest::keyClick(list, Qt::Key_Enter);
    EXPECT_EQ(mainBrowser().currentName(), QStringLiteral("broken.d64"));
    EXPECT_EQ(Form1->Busy, 0);
}

// Keys pressed while an image loads move the selection on: once the load
// has ended, the image highlighted last is loaded.
TEST_F(FileBrowserE2E, KeysPressedDuringALoadLeaveTheLastHighlightedImageLoaded)
{
    ASSERT_TRUE(mainBrowser().selectName(QStringLiteral("a.d64")));
    int movesDuringLoad = 1;
    ScopedRunnerHooks keysDuringLoad({[](int ms) { QThread::msleep(std::min(ms, 25)); },
                                      [&movesDuringLoad] {
                                          QCoreApplication::processEvents();
                                          if (movesDuringLoad > 0) {
                                              --movesDuringLoad;
                                              QTest::keyClick(Form1->ShellListView1, Qt::Key_Down);
                                          }
                                      },
                                      {}});
    QTest::keyClick(Form1->ShellListView1, Qt::Key_Down);   // onto b.d81, and on to game.d64.bak meanwhile
    EXPECT_EQ(movesDuringLoad, 0);
    EXPECT_EQ(mainBrowser().currentName(), QStringLiteral("game.d64.bak"));
    EXPECT_EQ(Form1->GroupBox1->title(), QStringLiteral(" game.d64.bak "));
    EXPECT_TRUE(Form1->DiskName->text().contains(QStringLiteral("backup")));
    EXPECT_EQ(readAll(tools.path(QStringLiteral("temp.d64"))), readAll(root + QStringLiteral("/game.d64.bak")));
    EXPECT_EQ(Form1->Busy, 0);
}

// Opening the speed selector (Ctrl+F) loads nothing: the shortcut's key goes
// up in its list, whose current item is the image loaded from it before.
// Only a click or a key that moves the selection loads.
TEST_F(FileBrowserE2E, OpeningTheSpeedSelectorLoadsNothing)
{
    showSelector();
    click(selectorBrowser(), QStringLiteral("a.d64"));
    ASSERT_EQ(Form1->GroupBox1->title(), QStringLiteral(" a.d64 "));
    Form1->openImage(root + QStringLiteral("/game.d64.bak"));
    Form1->ImageModified = kJa;   // a load would ask about it
    FormSpeedSelector->hide();

    ScriptedPrompter noQuestion;
    QTest::keyPress(Form1, Qt::Key_Control);
    menuItem(*Form1, "SpeedSelector1")->trigger();   // what Ctrl+F's press does
    ASSERT_TRUE(FormSpeedSelector->isVisible());
    QListView* list = FormSpeedSelector->ShellListView1;
    ASSERT_EQ(selectorBrowser().currentName(), QStringLiteral("a.d64"));
    QTest::keyRelease(list, Qt::Key_F, Qt::ControlModifier);
    QTest::keyRelease(list, Qt::Key_Control);
    QTest::keyClick(list, Qt::Key_Z);   // no name begins so: the selection stays
    EXPECT_EQ(selectorBrowser().currentName(), QStringLiteral("a.d64"));
    EXPECT_EQ(Form1->GroupBox1->title(), QStringLiteral(" game.d64.bak "));
    EXPECT_EQ(Form1->ImageModified, kJa);

    Form1->ImageModified = kNein;
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(Form1->GroupBox1->title(), QStringLiteral(" b.d81 "));
}

TEST_F(FileBrowserE2E, TheRightRadioButtonLoadsIntoTheRightPane)
{
    click(mainBrowser(), QStringLiteral("a.d64"));
    Form1->ImageModified = kJa;
    chooseRightPane(true);
    ScriptedPrompter noQuestion;

    click(mainBrowser(), QStringLiteral("b.d81"));
    EXPECT_EQ(Form1->GroupBox2->title(), QStringLiteral(" b.d81 "));
    EXPECT_TRUE(Form1->DiskName2->text().contains(QStringLiteral("beta")));
    EXPECT_EQ(Form1->RightHoldsImage, kJa);
    EXPECT_EQ(Form1->ImagePath, root + QStringLiteral("/a.d64")) << "the fields keep naming the left image";
    EXPECT_EQ(Form1->ImageType, QStringLiteral("d64"));
    EXPECT_EQ(Form1->ImageModified, kJa);

    // Keys load into the right pane too.
    QTest::keyClick(Form1->ShellListView1, Qt::Key_Down);
    EXPECT_EQ(Form1->GroupBox2->title(), QStringLiteral(" game.d64.bak "));
    EXPECT_EQ(Form1->GroupBox1->title(), QStringLiteral(" a.d64 "));
}

TEST_F(FileBrowserE2E, AFolderNamedLikeAnImageOpensAsAFolder)
{
    click(mainBrowser(), QStringLiteral("a.d64"));
    const QByteArray workCopy = readAll(tools.path(QStringLiteral("temp.d64")));
    ASSERT_FALSE(workCopy.isEmpty());

    click(mainBrowser(), QStringLiteral("x.d64"));
    EXPECT_EQ(readAll(tools.path(QStringLiteral("temp.d64"))), workCopy) << "the working copy stays";
    EXPECT_EQ(Form1->GroupBox1->title(), QStringLiteral(" a.d64 "));

    doubleClick(mainBrowser(), QStringLiteral("x.d64"));
    EXPECT_EQ(mainBrowser().folder(), root + QStringLiteral("/x.d64"));
    EXPECT_TRUE(waitFor([] { return mainBrowser().listedNames() == QStringList{QStringLiteral("inner.d64")}; }));
}

TEST_F(FileBrowserE2E, TheTypeComesFromTheFileNameNotItsFolder)
{
    doubleClick(mainBrowser(), QStringLiteral("c.d81"));
    click(mainBrowser(), QStringLiteral("game.d64"));
    EXPECT_EQ(Form1->ImageType, QStringLiteral("d64"));
    EXPECT_EQ(Form1->GroupBox1->title(), QStringLiteral(" game.d64 "));
}

TEST_F(FileBrowserE2E, TheSpeedSelectorAsksAboutUnsavedChangesFirst)
{
    click(mainBrowser(), QStringLiteral("a.d64"));
    Form1->ImageModified = kJa;
    showSelector();
    {
        ScriptedPrompter prompts;
        prompts.expect(ExpectMessage{QStringLiteral("Save changes to a.d64 ?"), PromptAnswer::Cancel,
                                     QStringLiteral("Diskferry")});
        click(selectorBrowser(), QStringLiteral("b.d81"));
    }
    EXPECT_EQ(Form1->GroupBox1->title(), QStringLiteral(" a.d64 ")) << "Cancel keeps the image";
    EXPECT_EQ(Form1->ImageModified, kJa);
    {
        ScriptedPrompter prompts;
        prompts.expect(ExpectMessage{QStringLiteral("Save changes to a.d64 ?"), PromptAnswer::No, {}});
        click(selectorBrowser(), QStringLiteral("b.d81"));
    }
    EXPECT_EQ(Form1->GroupBox1->title(), QStringLiteral(" b.d81 "));
    EXPECT_EQ(Form1->ImageModified, kNein) << "a new image is not marked changed";

    // Its right radio button loads into the right pane, without a question.
    Form1->ImageModified = kJa;
    FormSpeedSelector->RadioButtonFensterRechts->setChecked(true);
    ScriptedPrompter noQuestion;
    click(selectorBrowser(), QStringLiteral("a.d64"));
    EXPECT_EQ(Form1->GroupBox2->title(), QStringLiteral(" a.d64 "));
    EXPECT_EQ(Form1->GroupBox1->title(), QStringLiteral(" b.d81 "));
}

TEST_F(FileBrowserE2E, AMouseReleaseSharesTheFolderWithTheOtherBrowser)
{
    showSelector();
    selectorBrowser().setFolder(root + QStringLiteral("/c.d81"));
    QTest::mouseClick(selectorBrowser().list()->viewport(), Qt::LeftButton, {}, QPoint(300, 100));
    EXPECT_EQ(Form1->SpeedSelectorPath, root + QStringLiteral("/c.d81"));
    EXPECT_EQ(mainBrowser().folder(), root + QStringLiteral("/c.d81"));

    Form1->SpeedButtonUpFolderClick();
    EXPECT_EQ(mainBrowser().folder(), root);
    FormSpeedSelector->SpeedButtonUpFolder->click();
    EXPECT_EQ(selectorBrowser().folder(), root);
}

TEST_F(FileBrowserE2E, TheSpeedSelectorWindow)
{
    Form1->CheckBoxSpeedSelector->setChecked(true);
    menuItem(*Form1, "SpeedSelector1")->trigger();
    EXPECT_TRUE(FormSpeedSelector->isVisible());
    EXPECT_FALSE(Form1->CheckBoxSpeedSelector->isChecked());
    EXPECT_EQ(FormSpeedSelector->windowTitle(), QStringLiteral("Diskferry - Speed Selector"));
    EXPECT_EQ(FormSpeedSelector->RadioButtonFensterRechts->text(), QStringLiteral("Rigth window"));
    EXPECT_EQ(FormSpeedSelector->SpeedButtonUpFolder->toolTip(), QStringLiteral("one folder up"));

    FormSpeedSelector->resize(800, 300);
    const QRect outer = FormSpeedSelector->frameGeometry();
    const QRect list = FormSpeedSelector->ShellListView1->geometry();
    EXPECT_EQ(list.topLeft(), QPoint(8, 40));
    EXPECT_EQ(list.width(), std::min(outer.width() - 26, FormSpeedSelector->width() - 10));
    EXPECT_EQ(list.height(), std::min(outer.height() - 87, FormSpeedSelector->height() - 42));

    FormSpeedSelector->hide();
    Form1->Language = QStringLiteral("de");
    FormSpeedSelector->show();
    EXPECT_EQ(FormSpeedSelector->RadioButtonFensterLinks->text(), QStringLiteral("In linkes Fenster"));
    EXPECT_EQ(FormSpeedSelector->SpeedButtonUpFolder->toolTip(), QStringLiteral("Eine Ebene zurückspringen"));
}

}   // namespace
