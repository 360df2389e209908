#include "tools/opencbm/doscommands.h"

#include "model/bilingual.h"
#include "model/cbmnames.h"
#include "platform/cmdline.h"
#include "tools/drivetools/dialect.h"

#include <algorithm>
#include <map>

namespace df::opencbm {
namespace {

const QString kControl = QStringLiteral("cbmctrl");

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
}

// A byte a script line carries unchanged: the line's code page holds no
// control codes, and $80-$9F are not all defined in it.
bool travelsInScript(unsigned char byte)
{
    return byte >= 0x20 && byte != 0x7f && !(byte >= 0x80 && byte < 0xa0);
}

QString scriptText(const QByteArray& bytes)
{
    QString text;
    for (char b : bytes)
        text += QChar(uchar(b));
    return text;
}

// The argument as the command line gives it back: one literal name in quotes.
QString quotedName(const QByteArray& bytes)
{
    return QString::fromStdString(platform::quotedArgument(scriptText(bytes).toStdString()));
}

// The Linux cbmctrl sends a command's bytes as it gets them, and its
// arguments are UTF-8: a byte from $80 on reaches the drive only as a
// "%XX" escape of "command -e", and "%" itself is then "%%".
QString escapedCommand(const QByteArray& bytes)
{
    QString text;
    for (char b : bytes) {
        const uchar byte = uchar(b);
        if (byte == '%')
            text += QStringLiteral("%%");
        else if (byte >= 0x80)
            text += QLatin1Char('%') + QString::number(byte, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            text += QChar(byte);
    }
    return text;
}

// "cbmctrl command -e <n> "<command>"" for the Linux cbmctrl: the command is
// one argument (further ones would be read as byte values), its bytes escaped.
QString escapedCommandLine(const QString& driveNumber, const QByteArray& command)
{
    return kControl + QStringLiteral(" command -e ") + driveNumber.trimmed() + QLatin1Char(' ')
           + QString::fromStdString(platform::quotedArgument(escapedCommand(command).toStdString()));
}

} // namespace

std::optional<QByteArray> dosBytes(const QString& listedName)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < listedName.size(); ++i) {
        const QChar c = listedName[i];
        if (c == u'{') {
            if (i + 3 < listedName.size() && isHexDigit(listedName[i + 1]) && isHexDigit(listedName[i + 2])
                && listedName[i + 3] == u'}') {
                bytes += char(listedName.mid(i + 1, 2).toInt(nullptr, 16));
                i += 3;
                continue;
            }
            return std::nullopt;
        }
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z')
            bytes += char(u - u'a' + 0x41);
        else if (u >= u'A' && u <= u'Z')
            bytes += char(u - u'A' + 0xc1);
        else if ((u >= 0x20 && u <= 0x40) || (u >= 0x5b && u <= 0x5f))
            bytes += char(u);
        else
            return std::nullopt;
    }
    return bytes;
}

DosNameFault checkDosName(const QString& listedName, const QStringList& paneLines)
{
    if (listedName.isEmpty())
        return DosNameFault::Empty;
    const std::optional<QByteArray> bytes = dosBytes(listedName);
    if (!bytes || !std::all_of(bytes->cbegin(), bytes->cend(), [](char b) { return travelsInScript(uchar(b)); }))
        return DosNameFault::Unsendable;
    if (bytes->contains('"'))
        return DosNameFault::Quote;
    if (bytes->contains('*') || bytes->contains('?'))
        return DosNameFault::Pattern;
    if (bytes->contains(',') || bytes->contains(':') || bytes->contains('='))
        return DosNameFault::Separator;
    const auto sameName = [&](const QString& line) { return names::lineName(line) == listedName; };
    if (std::count_if(paneLines.cbegin(), paneLines.cend(), sameName) > 1)
        return DosNameFault::Ambiguous;
    return DosNameFault::None;
}

QString dosNameMessage(DosNameFault fault, const QString& name, const QString& language)
{
    static const std::map<DosNameFault, Bilingual> reasons = {
        {DosNameFault::Empty, {QStringLiteral("The file has no name."), QStringLiteral("Die Datei hat keinen Namen.")}},
        {DosNameFault::Pattern,
         {QStringLiteral("\"*\" and \"?\" would let the drive reach other files too."),
          QStringLiteral("Mit \"*\" und \"?\" würde das Laufwerk auch andere Dateien treffen.")}},
        {DosNameFault::Separator,
         {QStringLiteral("The drive reads \",\", \":\" and \"=\" as parts of its command."),
          QStringLiteral("Das Laufwerk liest \",\", \":\" und \"=\" als Teile seines Befehls.")}},
        {DosNameFault::Quote,
         {QStringLiteral("A double quote ends the name in the drive's command."),
          QStringLiteral("Ein Anführungszeichen beendet den Namen im Befehl des Laufwerks.")}},
        {DosNameFault::Unsendable,
         {QStringLiteral("The name holds codes that cannot be sent to the drive."),
          QStringLiteral("Der Name enthält Zeichen, die nicht zum Laufwerk gesendet werden können.")}},
        {DosNameFault::Ambiguous,
         {QStringLiteral("Another file on the disk has the same name."),
          QStringLiteral("Eine andere Datei auf der Diskette hat denselben Namen.")}},
    };
    const auto found = reasons.find(fault);
    if (found == reasons.end())
        return {};
    const Bilingual head{QStringLiteral("The drive cannot address \"%1\" safely:\n\r"),
                         QStringLiteral("Das Laufwerk kann \"%1\" nicht sicher ansprechen:\n\r")};
    return inLanguage(language, head).arg(name) + inLanguage(language, found->second);
}

QString scratch(const QString& driveNumber, const QString& listedName)
{
    const QByteArray name = dosBytes(listedName).value_or(QByteArray());
    if (drivetools::speaksLinux())
        return escapedCommandLine(driveNumber, QByteArrayLiteral("S0:") + name);
    return kControl + QStringLiteral(" command ") + driveNumber + QStringLiteral(" S0:") + quotedName(name);
}

QString rename(const QString& driveNumber, const QString& newListedName, const QString& oldListedName)
{
    if (drivetools::speaksLinux())
        return escapedCommandLine(driveNumber, QByteArrayLiteral("R0:") + dosBytes(newListedName).value_or(QByteArray())
                                                   + '=' + dosBytes(oldListedName).value_or(QByteArray()));
    return kControl + QStringLiteral(" command ") + driveNumber + QStringLiteral(" R0:")
           + quotedName(dosBytes(newListedName).value_or(QByteArray())) + u'='
           + quotedName(dosBytes(oldListedName).value_or(QByteArray()));
}

bool scratchSucceeded(const QString& statusLine)
{
    const QStringList fields = statusLine.split(QLatin1Char(','));
    return fields.size() >= 3 && fields[0].trimmed() == QLatin1String("01") && fields[2].trimmed().toInt() > 0;
}

bool renameSucceeded(const QString& statusLine)
{
    return statusLine.split(QLatin1Char(',')).value(0).trimmed() == QLatin1String("00");
}

} // namespace df::opencbm
