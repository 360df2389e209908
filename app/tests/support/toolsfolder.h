#pragma once
// A temporary program folder for end-to-end tests: "bin" holds a copy of the
// built tools (interpreter, marker, stand-ins) and is the current folder while
// the fixture lives. The real build/dist is never touched.

#include <QString>
#include <QTemporaryDir>
#include <string>

namespace df::test {

class ToolsFolder {
public:
    ToolsFolder();
    ~ToolsFolder();
    ToolsFolder(const ToolsFolder&) = delete;
    ToolsFolder& operator=(const ToolsFolder&) = delete;

    bool isValid() const { return valid_; }
    QString programFolder() const { return dir_.path(); }
    QString toolsFolder() const { return dir_.path() + QStringLiteral("/bin"); }
    QString path(const QString& name) const { return toolsFolder() + QLatin1Char('/') + name; }

private:
    QTemporaryDir dir_;
    QString savedFolder_;
    std::string savedScope_;
    bool valid_ = false;
};

} // namespace df::test
