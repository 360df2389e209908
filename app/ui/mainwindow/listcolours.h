#pragma once
// The colours of the two panes: both lists show text colour on background
// colour; the disk-name and blocks-free lines show the inverse (reverse video).

#include "model/colourtext.h"

#include <QColor>
#include <QString>

class TForm1;

namespace df {

// The text colour: lists' text, background of the four one-line fields.
void setPaneTextColour(TForm1& form, const QColor& colour);
// The background colour: lists' background, text of the four one-line fields.
void setPaneBackColour(TForm1& form, const QColor& colour);

} // namespace df
