// The program's windows: all 26 created at start with their class names and captions.
#include "model/flagstrings.h"
#include "ui/mainwindow/allforms.h"
#include "support/programfolder.h"

#include <QDialog>
#include <gtest/gtest.h>

using namespace df;

TEST(FlagStrings, ExactCaseSensitiveWords)
{
    struct Row { const char* value; bool ja, notNein, isTrueWord, notFalse; };
    const Row rows[] = {
        {"ja", true, true, false, true},
        {"nein", false, false, false, true},
        {"Ja", false, true, false, true},
        {"", false, true, false, true},
        {"true", false, true, true, true},
        {"TRUE", false, true, false, true},
        {"false", false, true, false, false},
        {" false", false, true, false, true},
    };
    for (const Row& r : rows) {
        const QString v = QString::fromLatin1(r.value);
        EXPECT_EQ(isJa(v), r.ja) << r.value;
        EXPECT_EQ(isNotNein(v), r.notNein) << r.value;
        EXPECT_EQ(isTrue(v), r.isTrueWord) << r.value;
        EXPECT_EQ(isNotFalse(v), r.notFalse) << r.value;
    }
}

TEST(Windows, AllCreatedWithClassNameAndCaption)
{
    test::ProgramFolder folder;
    FormSet forms;
    struct Row { QWidget* window; const char* className; const char* caption; };
    const Row rows[] = {
        {Formueber, "TFormueber", "About..."},
        {FormWarnung, "TFormWarnung", " Warning !"},
        {FormEinstellungen, "TFormEinstellungen", " Settings"},
        {FormD64PRGRename, "TFormD64PRGRename", " Rename"},
        {FormHilfe, "TFormHilfe", "Help"},
        {FormCBMFormat, "TFormCBMFormat", " Formatting"},
        {FormD64Info, "TFormD64Info", " D64 image Info"},
        {FormCBMPRGRename, "TFormCBMPRGRename", " Rename"},
        {Formcbm4winInfo, "TFormcbm4winInfo", " CBM4Win Info"},
        {FormSubByte, "TFormSubByte", " Import and cut header"},
        {FormSchreibeD81Image, "TFormSchreibeD81Image", " write  D81 Image on PC-FDD"},
        {FormD81Lesen, "TFormD81Lesen", " Read D81 image from PC-FDD"},
        {FormNeuDiskImage, "TFormNeuDiskImage", " new disk image"},
        {FormLynxToD64, "TFormLynxToD64", " Extract Lynx archiv"},
        {FormSpeedSelector, "TFormSpeedSelector", "Diskferry - Speed Selector"},
        {FormTextEditor, "TFormTextEditor", "Diskferry"},
        {FormBatchDirectory, "TFormBatchDirectory", "Directorygrabber"},
        {FormTransferWahl, "TFormTransferWahl", " Diskferry"},
        {FormNibtoolsOptionen, "TFormNibtoolsOptionen", " nibtools settings"},
        {FormOnlineHilfe, "TFormOnlineHilfe", " Online help"},
        {FormBASICEditor, "TFormBASICEditor", "BASIC-Editor"},
        {FormSaveAs, "TFormSaveAs", " Save as"},
        {FormBASICWahl, "TFormBASICWahl", " Choose BASIC language"},
        {FormCMDAusgabe, "TFormCMDAusgabe", " CMD Output"},
        {FormDiskName, "TFormDiskName", " Change disk name and ID"},
    };
    ASSERT_NE(Form1, nullptr);
    EXPECT_STREQ(Form1->metaObject()->className(), "TForm1");
    EXPECT_TRUE(Form1->windowTitle().startsWith(QStringLiteral("Diskferry v0.4e beta")));
    for (const Row& r : rows) {
        ASSERT_NE(r.window, nullptr) << r.className;
        EXPECT_STREQ(r.window->metaObject()->className(), r.className);
        EXPECT_EQ(r.window->windowTitle().toStdString(), r.caption) << r.className;
        EXPECT_NE(qobject_cast<QDialog*>(r.window), nullptr) << r.className;
    }
}

TEST(Windows, PointersClearedAfterTeardown)
{
    test::ProgramFolder folder;
    { FormSet forms; }
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(FormDiskName, nullptr);
    EXPECT_EQ(Formueber, nullptr);
}

TEST(WindowsDeathTest, SecondSetOfWindowsStopsLoudly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    test::ProgramFolder folder;
    FormSet forms;
    EXPECT_DEATH(createForms(), "exist already");
    EXPECT_NE(Form1, nullptr);
}
