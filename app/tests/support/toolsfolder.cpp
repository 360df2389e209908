#include "toolsfolder.h"

#include "support/firstrun.h"

#include "platform/process.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace df::test {

ToolsFolder::ToolsFolder() : savedFolder_(QDir::currentPath())
{
    // Tests run side by side: each sees (and kills) only the processes it started.
    savedScope_ = df::platform::processScope();
    df::platform::setProcessScope(QStringLiteral("test-%1-%2")
                                      .arg(QCoreApplication::applicationPid())
                                      .arg(quintptr(this)).toStdString());
    QString dist = qEnvironmentVariable("DISKFERRY_DIST");
    if (dist.isEmpty())
        dist = QStringLiteral(DISKFERRY_DIST_DIR);
    if (!dir_.isValid() || dist.isEmpty())
        return;
    const QString source = dist + QStringLiteral("/bin");
    QDir().mkpath(toolsFolder());
    bool ok = true;
    QDirIterator it(source, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = toolsFolder() + from.mid(source.size());
        if (it.fileInfo().isDir())
            ok &= QDir().mkpath(to);
        else
            ok &= QFile::copy(from, to);
    }
    // Not what the last run of the built program left behind.
    ok &= restoreFirstRunDrive(toolsFolder()) && restoreFirstRunSettings(toolsFolder());
    valid_ = ok && QDir::setCurrent(toolsFolder());
}

ToolsFolder::~ToolsFolder()
{
    QDir::setCurrent(savedFolder_);
    df::platform::setProcessScope(savedScope_);
}

} // namespace df::test
