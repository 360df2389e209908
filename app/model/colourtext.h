#pragma once
// Colours are stored as text: a standard colour name ("clNavy") or "$" with
// eight hex digits in the order 00 BB GG RR ("$00D28B80"). Both lists and the
// settings file use this form.

#include <QColor>
#include <QString>
#include <optional>

namespace df {

// The colour a text names, or nothing when it is not a colour text.
// Also takes a plain decimal number, as the stored form is an integer.
std::optional<QColor> colourFromText(const QString& text);

// The stored form: the standard name when there is one, else "$00BBGGRR".
QString colourText(const QColor& colour);

// The colours of "Default color".
inline const QString kDefaultFontColour = QStringLiteral("$00D28B80");
inline const QString kDefaultBackColour = QStringLiteral("$00993C22");

} // namespace df
