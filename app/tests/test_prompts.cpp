#include "support/scriptedprompter.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace df;
using namespace df::test;

namespace {

// The Qt prompter itself, in place of the one that refuses real dialogs.
struct QtPrompterInUse {
    Prompter* previous = &prompter();
    QtPrompterInUse() { setPrompter(nullptr); }
    ~QtPrompterInUse() { setPrompter(previous); }
};

}   // namespace

TEST(Prompts, ScriptedAnswersComeInOrder)
{
    ScriptedPrompter script;
    script.expect(ExpectMessage{"Save", PromptAnswer::No, {}})
        .expect(ExpectFile{QString("/tmp/x.d64"), FileDialogKind::Save});
    EXPECT_EQ(showMessage("Diskferry", "Save changes?", PromptIcon::Warning, PromptButtons::YesNoCancel),
              PromptAnswer::No);
    const FileRequest saveRequest{FileDialogKind::Save, "Save", "/tmp", "", "x.d64", "d64"};
    EXPECT_EQ(prompter().file(saveRequest).value_or(""), "/tmp/x.d64");
}

TEST(Prompts, UnexpectedPromptFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompter script;
            showMessage("Error!", "surprise");
        },
        "unexpected message box");
}

// The program picker of the Qt prompter lists folders and programs, by what
// may be run rather than by name.
TEST(QtPrompts, ProgramPickerListsFoldersAndProgramsOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto make = [&](const QString& name, bool program) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        if (program)
            file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeUser);
    };
    make(QStringLiteral("editor"), true);        // no Windows name, yet a program
    make(QStringLiteral("DirMaster.exe"), false);   // named like one, yet none
    make(QStringLiteral("notes.txt"), false);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("tools")));

    QStringList listed;
    QTimer poll;
    int rounds = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto* files = dialog->findChild<QFileSystemModel*>();
        if (!files)
            return;
        // What the view shows: the rows through the dialog's filter, if any.
        QAbstractProxyModel* filter = dialog->proxyModel();
        const QAbstractItemModel* view = filter ? static_cast<QAbstractItemModel*>(filter) : files;
        const QModelIndex source = files->index(dir.path());
        const QModelIndex folder = filter ? filter->mapFromSource(source) : source;
        listed.clear();
        for (int row = 0; row < view->rowCount(folder); ++row)
            listed << view->index(row, 0, folder).data().toString();
        listed.sort();
        // The folder is read in the background: wait until it has been.
        if (listed.contains(QStringLiteral("editor")) || ++rounds > 200)
            dialog->reject();
    });
    poll.start(20);

    const QtPrompterInUse qtPrompter;
    FileRequest request;
    request.folder = dir.path();
    request.filter = QStringLiteral("Programs (*)");
    request.executablesOnly = true;
    EXPECT_EQ(prompter().file(request), std::nullopt);
    EXPECT_EQ(listed, QStringList({"editor", "tools"}));
}

// A save dialog told a name but no folder opens in the current folder, not
// at the file system's root.
TEST(QtPrompts, SaveWithANameAndNoFolderStartsInTheCurrentFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QString shownFolder;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            shownFolder = dialog->directory().absolutePath();
            dialog->reject();
        }
    });
    poll.start(20);
    const QtPrompterInUse qtPrompter;
    FileRequest request;
    request.kind = FileDialogKind::Save;
    request.proposedName = QStringLiteral("demo");
    EXPECT_EQ(prompter().file(request), std::nullopt);
    QDir::setCurrent(before);
    EXPECT_EQ(QFileInfo(shownFolder).canonicalFilePath(), QFileInfo(dir.path()).canonicalFilePath());
}
