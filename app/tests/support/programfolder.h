#pragma once
// A temporary program folder with its tools folder "bin", made the current
// directory for the lifetime of the object (the program takes the folder it
// is started in as its own). The previous directory comes back afterwards.

#include <QString>
#include <QTemporaryDir>

namespace df::test {

class ProgramFolder {
public:
    // Startup: what start-up needs from the built tools folder (settings file,
    // font, command interpreter, marker program, OpenCBM installer);
    // FromBuild: the whole built tools folder; Empty: nothing at all.
    enum class Tools { Startup, FromBuild, Empty };
    explicit ProgramFolder(Tools tools = Tools::Startup);
    ~ProgramFolder();

    QString path() const { return dir_.path(); }
    QString toolsPath() const { return dir_.path() + QStringLiteral("/bin"); }
    QString tool(const QString& name) const { return toolsPath() + '/' + name; }

    // Writes `content` to a file below the program folder.
    void write(const QString& relativePath, const QByteArray& content) const;

private:
    QTemporaryDir dir_;
    QString previous_;
};

// The built program folder (build/dist), from DISKFERRY_DIST.
QString builtProgramFolder();

} // namespace df::test
