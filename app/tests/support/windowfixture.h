#pragma once
// The main window in a temporary program folder with the built tools and a
// virtual 1541 on device 8 holding the demo disk; the long pauses of the
// waits are cut short. The base of the end-to-end fixtures.
#include "ui/mainwindow/formset.h"
#include "runner/scriptrunner.h"
#include "ui/mainwindow/tform1.h"
#include "support/drivesettings.h"
#include "support/toolsfolder.h"

#include <QDir>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

namespace df::test {

class WindowE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tools.isValid()) << "DISKFERRY_DIST must point at the built program folder";
        setDrive({});
        QDir::setCurrent(tools.programFolder());
        forms = std::make_unique<FormSet>();
        Form1->Language = QStringLiteral("us");
        Form1->TransferMode = QStringLiteral("--transfer=serial2");
    }
    void TearDown() override
    {
        forms.reset();
        for (const char* tool : {"cbmctrl.exe", "cbmcopy.exe"})
            killAll(QString::fromLatin1(tool));
    }

    // The virtual drive: a 1541 on device 8 with the demo disk, changed by `changes`.
    void setDrive(const std::map<QString, QString>& changes) { ASSERT_TRUE(writeDriveSettings(tools, changes)); }

    ScopedRunnerHooks shortPauses{{[](int ms) { QThread::msleep(std::min(ms, 25)); }, {}, {}}};
    ToolsFolder tools;
    std::unique_ptr<FormSet> forms;
};

} // namespace df::test
