// libFuzzer target for the program's readers of tool output: the drive tools'
// logs and status lines in both shapes (the virtual drive's and the Linux
// builds'), floptrack's output, the drive's listings and the T64 directory.
//
// Input byte 0 picks the reader; the rest is the output, one line per "\n".
// For the format log the rest edits a clean log instead (classic or table,
// 35 or 40 tracks), 3 bytes an edit: a line, a column and a byte; a byte
// below 8 drops the line, one below 16 puts a drive status line there.
//
// The property of every reader: what tells of a failure is never read as
// success. Each check below says how the failure is known, independently of
// the reader.
#include "tools/converters/t64directory.h"
#include "tools/floptrack/floptrack.h"
#include "tools/imagetool/dirlisting.h"
#include "tools/nibtools/niblog.h"
#include "tools/opencbm/d64copylog.h"
#include "tools/opencbm/doscommands.h"
#include "tools/opencbm/drivedetection.h"
#include "tools/opencbm/floppylisting.h"
#include "tools/opencbm/formatting.h"

#include "cbmdisk/petscii.h"
#include "t64archive.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>

namespace {

[[noreturn]] void fail() { std::abort(); }

QStringList linesOf(std::span<const std::uint8_t> bytes) {
  return QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()))
      .split(QLatin1Char('\n'));
}

// "NN, TEXT,TT,SS": the drive's status; 20 and up (but 73, the power-on
// message) is an error.
bool dosError(const QString& line) {
  static const QRegularExpression status(QStringLiteral("^(\\d\\d), [^,]*,\\d\\d,\\d\\d\\s*$"));
  const auto m = status.match(line);
  return m.hasMatch() && m.captured(1).toInt() >= 20 && m.captured(1).toInt() != 73;
}

QString resultAt55(const QString& line, int width) { return line.mid(54, width); }

// A log of the format with every track done, in either shape.
QStringList cleanFormatLog(bool table, int tracks, const QString& result) {
  QStringList log;
  if (table) {
    log << QStringLiteral("Track|Retry|sctrs|slctd|| GAP |modulo |modulo|tail| Verify  | RPM  |")
        << QStringLiteral("     |     |     | GAP ||adjst|complmt| dvsr |GAP |         |      |")
        << QStringLiteral("-----+-----+-----+-----++-----+-------+------+----+---------+------+");
    for (int t = 1; t <= tracks; ++t)
      log << QStringLiteral(" %1 |     |  21 |$08.0||$00.0| $00.0 | $00.0|$010|%2|300.00|")
                 .arg(t, 3)
                 .arg(QStringLiteral("   %1").arg(result).leftJustified(9));
  } else {
    log << QStringLiteral("cbmforng: formatting drive 8 (1541)") << QStringLiteral("disk \"x\", id \"00\"")
        << QStringLiteral("track").leftJustified(54) + QStringLiteral("result");
    for (int t = 1; t <= tracks; ++t)
      log << (QString::number(t).rightJustified(4) + QString(7, QLatin1Char(' ')) + QStringLiteral("21 sectors written"))
                     .leftJustified(54) +
                 result;
    log << QStringLiteral("00, OK,00,00");
  }
  return log;
}

void formatLog(std::uint8_t pick, std::span<const std::uint8_t> edits) {
  const bool table = pick & 0x10;
  const int tracks = pick & 0x20 ? 40 : 35;
  const QString result = pick & 0x40 ? QStringLiteral("./.") : QStringLiteral("OK");
  QStringList log = cleanFormatLog(table, tracks, result);
  if (df::opencbm::formatLogFailed(log, tracks)) fail(); // a clean log passes
  for (std::size_t i = 0; i + 3 <= edits.size() && !log.isEmpty(); i += 3) {
    const qsizetype line = edits[i] % log.size();
    if (edits[i + 2] < 8) {
      log.removeAt(line);
    } else if (edits[i + 2] < 16) {
      log.insert(line, QStringLiteral("%1, DRIVE ERROR,%2,00").arg(edits[i + 1] % 100, 2, 10, QLatin1Char('0'))
                           .arg(edits[i + 2], 2, 10, QLatin1Char('0')));
    } else {
      QString& text = log[line];
      const qsizetype column = edits[i + 1] % (text.size() + 1);
      if (column == text.size())
        text += QChar(edits[i + 2]);
      else
        text[column] = QChar(edits[i + 2]);
    }
  }
  const bool failed = df::opencbm::formatLogFailed(log, tracks);
  if (std::any_of(log.begin(), log.end(), dosError) && !failed) fail();
  // The shape is the one the header tells (an edit may have changed it).
  if (!log.isEmpty() && log.first().startsWith(QLatin1String("Track|Retry|"))) {
    // Every track needs a row of its own that carries a result.
    for (int t = 1; t <= tracks; ++t) {
      bool done = false;
      for (qsizetype i = 3; i < log.size(); ++i)
        if (log[i].section(QLatin1Char('|'), 0, 0).trimmed().toInt() == t &&
            (resultAt55(log[i], 2) == QLatin1String("OK") || resultAt55(log[i], 3) == QLatin1String("./.")))
          done = true;
      if (!done && !failed) fail();
    }
  } else {
    // Fewer results than tracks, but for the one the log has always been let off.
    int results = 0;
    for (qsizetype i = 3; i < log.size(); ++i)
      if (resultAt55(log[i], 2) == QLatin1String("OK") || resultAt55(log[i], 3) == QLatin1String("./.")) ++results;
    if (results < tracks - 1 && !failed) fail();
  }
}

void d64copyErrors(const QStringList& lines) {
  const QStringList failures = df::opencbm::d64copyFailures(lines);
  for (const QString& line : lines) {
    const QString text = line.trimmed();
    const bool note = text.isEmpty() || text.startsWith(QLatin1String("[Info]")) ||
                      text.startsWith(QLatin1String("[Debug]")) || text.startsWith(QLatin1String("[Warning]"));
    if (!note && !failures.contains(line)) fail(); // a fatal line or one not known
  }
  for (const QString& f : failures)
    if (!lines.contains(f)) fail();
  const QStringList frames = df::opencbm::withoutProgressFrames(lines);
  if (frames.size() != lines.size()) fail();
}

void nibLog(const QStringList& log) {
  const auto verdict = df::nibtools::judgeLog(log);
  if (log.size() < 6 && !verdict.refused) fail();
  for (const QString& line : log) {
    if (line.startsWith(QLatin1String("usage:")) && !verdict.refused) fail();
    if (line.trimmed() == df::nibtools::kPortTestFailed && !verdict.noCable) fail();
  }
  if (log.size() >= 13 && log[12] == df::nibtools::kNoCableLine && !verdict.noCable) fail();
  for (const char* words : {"Floppy drive initialization failed", "Driver error.  Non-existent device or other problem..."})
    for (const QString& line : log)
      if (line.trimmed() == QLatin1String(words) && !verdict.driveFailures.contains(QLatin1String(words))) fail();
}

void statusLines(const QStringList& lines) {
  for (const QString& line : lines) {
    const QString code = line.split(QLatin1Char(',')).value(0).trimmed();
    if (df::opencbm::renameSucceeded(line) && code != QLatin1String("00")) fail();
    if (df::opencbm::scratchSucceeded(line)) {
      if (code != QLatin1String("01")) fail();
      if (line.split(QLatin1Char(',')).value(2).trimmed().toInt() <= 0) fail(); // nothing scratched
    }
    if (dosError(line) && (df::opencbm::renameSucceeded(line) || df::opencbm::scratchSucceeded(line))) fail();
  }
}

void floptrackOutput(std::uint8_t pick, const QStringList& lines) {
  using df::floptrack::Verdict;
  const bool write = pick & 0x10;
  const auto result = write ? df::floptrack::writeResult(lines) : df::floptrack::readResult(lines);
  const QString success = write ? QStringLiteral("Image written successfully.") : QStringLiteral("Image created successfully.");
  QStringList said = lines;
  while (!said.isEmpty() && said.last().trimmed().isEmpty()) said.removeLast();
  if (result.verdict == Verdict::Succeeded && (said.isEmpty() || said.last().trimmed() != success)) fail();
  if (result.verdict == Verdict::NoAnswer && !said.isEmpty()) fail();
}

void listings(const QStringList& lines) {
  const auto floppy = df::parseFloppyListing(lines);
  if (lines.isEmpty() && floppy.kind != df::FloppyListing::Kind::Empty) fail();
  // Header, blocks-free line and status around the files.
  if (floppy.kind == df::FloppyListing::Kind::Directory && floppy.lines.size() != std::max<qsizetype>(0, lines.size() - 3)) fail();
  const auto pane = df::paneListingFromDirText(lines);
  if (lines.size() <= 14 && pane) fail(); // the tool could not read the image
  if (pane && pane->lines.size() > lines.size() - 14) fail();
  if (const auto drive = df::parseDetectOutput(lines); drive && lines.isEmpty()) fail();
  df::isDrive1581(lines.value(0));
  df::reportsParallelCable(lines.value(0));
}

// The T64 directory the import reads names as many files as the archive
// converter reads, and more than one is always told.
void t64Directory(std::span<const std::uint8_t> bytes) {
  const QByteArray archive(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  const QStringList names = df::converters::t64EntryNames(archive);
  std::vector<conv::T64File> files;
  try {
    files = conv::readT64(bytes, "fuzz").files;
  } catch (const std::exception&) {
    return; // what the converter refuses, the import never gets to
  }
  if (static_cast<std::size_t>(names.size()) != files.size()) fail(); // every file named
  // (The names are spelled for the question only; the import spells a few
  // bytes otherwise than the image tool does, so only the count is compared.)
  const QString question = df::converters::leftOutEntriesText(QStringLiteral("a.t64"), names, QStringLiteral("us"));
  if ((names.size() > 1) == question.isEmpty()) fail(); // more than one file is always told
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::span<const std::uint8_t> rest(data + 1, size - 1);
  switch (data[0] & 7) {
  case 0: formatLog(data[0], rest); break;
  case 1: d64copyErrors(linesOf(rest)); break;
  case 2: nibLog(linesOf(rest)); break;
  case 3: statusLines(linesOf(rest)); break;
  case 4: floptrackOutput(data[0], linesOf(rest)); break;
  case 5: listings(linesOf(rest)); break;
  default: t64Directory(rest); break;
  }
  return 0;
}
