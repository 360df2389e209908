// One QApplication for every GoogleTest program of the main program.
#include "support/scriptedprompter.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Tests run side by side: each sees and kills only the processes it started.
    qputenv("DISKFERRY_PROCESS_SCOPE", "private");
    QApplication app(argc, argv);
    df::test::RefusingPrompter refuseRealDialogs;
    df::setPrompter(&refuseRealDialogs);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
