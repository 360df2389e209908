// The left popup's enabling: which file commands it offers for the current
// line, and the work list it fills from the selected lines.
#include "ui/mainwindow/allforms.h"
#include "model/flagstrings.h"
#include "support/listlines.h"
#include "support/programfolder.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {

using namespace df;
using test::paneLine;

const char* const kPrgItems[] = {"Speichern1", "ExtrahierealPRGunter1", "ExtrahierealsWAVTape1",
                                 "SendenanViceEmulatorC641", "SendePRGanHEXEditor1"};
const QString kSeqItem = QStringLiteral("bergebeSEQanTextEditor1");
const QString kFloppyItem = QStringLiteral("SendePRGanCBMLaufwerk1");

class LeftPopup : public ::testing::Test {
protected:
    void SetUp() override
    {
        forms = std::make_unique<FormSet>();
        for (const QString& line : lines)
            Form1->ListBox1->addItem(line);
    }
    void TearDown() override { forms.reset(); }

    void select(std::initializer_list<int> rows)
    {
        Form1->ListBox1->clearSelection();
        for (int row : rows) {
            Form1->ListBox1->setCurrentRow(row, QItemSelectionModel::Select);
            Form1->ListBox1->item(row)->setSelected(true);
        }
    }
    void setAllItems(bool enabled)
    {
        for (const char* name : kPrgItems)
            Form1->setCommandEnabled(QString::fromLatin1(name), enabled);
        Form1->setCommandEnabled(kSeqItem, enabled);
        Form1->setCommandEnabled(kFloppyItem, enabled);
    }

    test::ProgramFolder folder;
    const QStringList lines{paneLine(2, QStringLiteral("game"), QStringLiteral("prg")),
                            paneLine(3, QStringLiteral("letter"), QStringLiteral("seq")),
                            paneLine(1, QStringLiteral("shout"), QStringLiteral("PRG")),
                            paneLine(4, QStringLiteral("data"), QStringLiteral("usr"))};
    std::unique_ptr<FormSet> forms;
};

TEST_F(LeftPopup, ItemsFollowTheCurrentLine)
{
    struct Case {
        const char* what;
        int row;
        const char* rightHoldsImage;
        bool onlyLeftPane;
        bool seq, prg, floppy;
    };
    const Case cases[] = {
        {"seq", 1, "nein", false, true, false, false},
        {"prg beside the floppy", 0, "nein", false, false, true, true},
        {"prg beside a second image", 0, "ja", false, false, true, false},
        {"prg with the left pane alone", 0, "nein", true, false, true, false},
        {"PRG in capitals", 2, "nein", false, false, false, false},
        {"usr", 3, "nein", false, false, false, false},
    };
    for (const Case& c : cases) {
        for (bool before : {false, true}) {   // whatever the items were, the line decides
            SCOPED_TRACE(std::string(c.what) + (before ? ", items enabled before" : ", items disabled before"));
            setAllItems(before);
            Form1->RightHoldsImage = QString::fromLatin1(c.rightHoldsImage);
            Form1->CheckBoxNurD64->setChecked(c.onlyLeftPane);
            select({c.row});
            Form1->PopUpD64Popup();
            EXPECT_EQ(Form1->commandEnabled(kSeqItem), c.seq);
            for (const char* name : kPrgItems)
                EXPECT_EQ(Form1->commandEnabled(QString::fromLatin1(name)), c.prg) << name;
            EXPECT_EQ(Form1->commandEnabled(kFloppyItem), c.floppy);
            EXPECT_EQ(Form1->ListBox4, QStringList{lines[c.row]});
        }
    }
}

TEST_F(LeftPopup, SeveralSelectedLinesFillTheWorkListInListOrder)
{
    struct Case { const char* what; bool emulatorItemVisible; QAbstractItemView::SelectionMode after; };
    const Case cases[] = {
        {"emulator item shown: one line only", true, QAbstractItemView::SingleSelection},
        {"emulator item hidden: selection kept", false, QAbstractItemView::ExtendedSelection},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Form1->ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
        Form1->ListBox2->setSelectionMode(QAbstractItemView::SingleSelection);
        Form1->setCommandVisible(QStringLiteral("SendenanViceEmulatorC641"), c.emulatorItemVisible);
        select({3, 0});
        Form1->PopUpD64Popup();
        EXPECT_EQ(Form1->ListBox4, (QStringList{lines[0], lines[3]}));
        EXPECT_EQ(Form1->ListBox1->selectionMode(), c.after);
        EXPECT_EQ(Form1->ListBox2->selectionMode(), QAbstractItemView::ExtendedSelection);
    }
}

TEST_F(LeftPopup, NothingSelectedKeepsTheWorkListAndTheItems)
{
    setAllItems(true);
    Form1->ListBox1->clearSelection();
    Form1->ListBox4 = QStringList{QStringLiteral("earlier")};
    Form1->PopUpD64Popup();
    EXPECT_EQ(Form1->ListBox4, QStringList{QStringLiteral("earlier")});
    EXPECT_TRUE(Form1->commandEnabled(kSeqItem));
    EXPECT_TRUE(Form1->commandEnabled(kFloppyItem));
}

} // namespace
