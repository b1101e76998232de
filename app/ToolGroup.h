#pragma once
// The "Tool" group of the window: the cutter's shape, its diameter, the V-bit's angle, and the
// choice to read the fragment as the part's outline rather than as the tool tip's path, and the
// scallop height that sets the step for the tool, with the step it gives beside it.
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace tornaline {

struct TToolGroup {
  QGroupBox *Box = nullptr;
  QComboBox *ShapeCombo = nullptr;    // none, flat end mill, ball end mill, V-bit: TToolShape's order
  QLineEdit *DiameterEdit = nullptr;  // mm
  QLineEdit *AngleEdit = nullptr;     // degrees, the V-bit's; empty: 90
  QCheckBox *OutlineCheck = nullptr;  // "The fragment draws the part's outline"
  QLineEdit *ScallopEdit = nullptr;   // mm, in place of the angular step; empty: none
  QLabel *ShapeLabel = nullptr, *DiameterLabel = nullptr, *AngleLabel = nullptr, *ScallopLabel = nullptr;
  QLabel *ScallopNote = nullptr;      // the step angle the scallop height gives, or why it gives none
};

// Builds the group, no tool chosen and its fields empty, as a child of Parent.
TToolGroup NewToolGroup(QWidget *Parent);

// What ScallopNote shows for the field's text and the note of the preview's reading
// (TInputPreview's ScallopNote, empty when it gives none): nothing without a scallop height.
QString ScallopNoteText(const QString &Scallop, const QString &PreviewNote);

// The words Data.ini keeps for the shape, and back ("none", "flat", "ball", "v", as on the
// command line); a word not known is none.
const char *ToolShapeWord(int Shape);
int ToolShapeOfWord(const char *Word);

} // namespace tornaline
