// The format dialog's window: it stays centred on the main window while its
// extra options are shown and hidden.
#include "support/programfolder.h"
#include "ui/mainwindow/allforms.h"

#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace df;
using namespace df::test;

namespace {

class FormatDialog : public ::testing::TestWithParam<const char*> {
protected:
    FormatDialog()
    {
        Form1->Language = QString::fromLatin1(GetParam());
        Form1->resize(800, 560);
        Form1->show();
        Form1->move(120, 90);
    }
    ~FormatDialog() override { FormCBMFormat->hide(); }

    static void expectCentred(const char* when)
    {
        const QPoint dialog = FormCBMFormat->frameGeometry().center();
        const QPoint main = Form1->frameGeometry().center();
        EXPECT_LE(std::abs(dialog.x() - main.x()), 1) << when;
        EXPECT_LE(std::abs(dialog.y() - main.y()), 1) << when;
    }

    ProgramFolder folder{ProgramFolder::Tools::Startup};
    FormSet forms;
};

TEST_P(FormatDialog, MoreAndLessOptionsKeepTheWindowCentredOnTheMainWindow)
{
    FormCBMFormat->show();
    QTest::qWait(20);   // the user clicks some time after the window opened
    const int shortHeight = FormCBMFormat->height();
    expectCentred("shown");

    FormCBMFormat->ButtonMehrOptionen->click();
    ASSERT_GT(FormCBMFormat->height(), shortHeight);
    expectCentred("more options");

    FormCBMFormat->ButtonMehrOptionen->click();
    ASSERT_EQ(FormCBMFormat->height(), shortHeight);
    expectCentred("less options");
}

INSTANTIATE_TEST_SUITE_P(Languages, FormatDialog, ::testing::Values("us", "de"));

}   // namespace
