#include "ui/support/helpfiles.h"

#include <QDesktopServices>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace df {
namespace {

constexpr int kAskDesktopMs = 5000;

// The freedesktop opener starts in the background and reports success even
// when no program takes the file: ask first which program would.
bool desktopHasViewerFor(const QString& path)
{
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty())
        return true;   // another desktop: its opener's answer counts
    QProcess ask;
    ask.start(query, {QStringLiteral("query"), QStringLiteral("default"),
                      QMimeDatabase().mimeTypeForFile(path).name()});
    if (!ask.waitForFinished(kAskDesktopMs)) {
        ask.kill();
        ask.waitForFinished();
        return true;
    }
    return !ask.readAllStandardOutput().trimmed().isEmpty();
}

bool openWithDesktop(const QString& path)
{
    return desktopHasViewerFor(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

DocumentOpener& opener()
{
    static DocumentOpener current = openWithDesktop;
    return current;
}

} // namespace

QString shortHelpIn(const QString& text, const QString& language)
{
    static const QRegularExpression blankLine(QStringLiteral("\\r?\\n[ \\t]*\\r?\\n"));
    const QRegularExpressionMatch between = blankLine.match(text);
    if (!between.hasMatch())
        return text;
    const QString english = text.left(between.capturedStart()).trimmed();
    const QString german = text.mid(between.capturedEnd()).trimmed();
    if (english.isEmpty() || german.isEmpty())
        return text;
    if (language == QLatin1String("us"))
        return english;
    if (language == QLatin1String("de"))
        return german;
    return text;
}

QString helpDocumentIn(const QString& html, const QString& language)
{
    static const QRegularExpression germanStart(QStringLiteral("<!--[ =]*Deutsch[ =]*-->"));
    static const QRegularExpression englishStart(QStringLiteral("<!--[ =]*English[ =]*-->"));
    static const QRegularExpression languageLinks(QStringLiteral("<p><a href=\"#de\">[^\\n]*</p>\\s*"));
    const QRegularExpressionMatch german = germanStart.match(html);
    const QRegularExpressionMatch english = englishStart.match(html);
    const qsizetype end = html.lastIndexOf(QLatin1String("</body>"));
    if (!german.hasMatch() || !english.hasMatch() || english.capturedStart() < german.capturedStart() || end < 0
        || end < english.capturedEnd())
        return html;
    QString head = html.left(german.capturedStart());
    head.remove(languageLinks);   // the links between the two halves
    if (language == QLatin1String("de"))
        return head + html.mid(german.capturedStart(), english.capturedStart() - german.capturedStart())
               + html.mid(end);
    if (language == QLatin1String("us"))
        return head + html.mid(english.capturedStart());
    return html;
}

QString helpFilePath(const QString& toolsFolder, const QString& relativePath)
{
    return toolsFolder.chopped(qMin<qsizetype>(3, toolsFolder.size())) + relativePath;
}

bool openDocument(const QString& path)
{
    return opener()(path);
}

void setDocumentOpener(DocumentOpener replacement)
{
    opener() = replacement ? std::move(replacement) : DocumentOpener(openWithDesktop);
}

} // namespace df
