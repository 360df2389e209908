#pragma once
// The help files below the program folder, and how a document is handed to
// the desktop's own viewer.

#include <QString>
#include <functional>

namespace df {

inline const QString kHelpFile = QStringLiteral("doc/Hilfe.html");
inline const QString kXaCablePlan = QStringLiteral("doc/XA-1541.pdf");
inline const QString kXpCablePlan = QStringLiteral("doc/XP-1541.pdf");
inline const QString kOnlineHelpFolder = QStringLiteral("doc/online_help/");

// The full path of a help file: the tools folder less its last three
// characters ("bin"), then `relativePath`.
QString helpFilePath(const QString& toolsFolder, const QString& relativePath);

// The help texts hold both languages, English first: a short help text as
// two paragraphs, the help document as two sections each opened by a comment
// line naming its language ("<!-- ==== Deutsch ==== -->", "... English ...").
// These give the part of `language` ("us" or "de"); a text without the two
// parts, or any other language, comes back whole.
QString shortHelpIn(const QString& text, const QString& language);
QString helpDocumentIn(const QString& html, const QString& language);

// Opens a document with the desktop's viewer; false when it could not, also
// when the desktop has no program for its kind of file (which the desktop's
// opener would not tell).
using DocumentOpener = std::function<bool(const QString& path)>;
bool openDocument(const QString& path);
// Replaces the opener (tests); an empty one brings the desktop's back.
void setDocumentOpener(DocumentOpener opener);

} // namespace df
