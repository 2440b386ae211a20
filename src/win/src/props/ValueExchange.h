// Data exchange routines that many property pages share: lengths shown in
// the user's display unit, file names without their folder, integers that
// may be blank, and the filler of the display-unit combo box.
#pragma once

class CDataExchange;
class CString;
class Layout;
class wxItemContainer;

// Member values of a length that are shown specially.
inline constexpr double kLengthDiffers = -101.0; // selected objects differ: "--"
inline constexpr double kLengthNone = -99.0;      // no value: empty field
// Integer members: both are shown empty.
inline constexpr int kIntDiffers = -1;
inline constexpr int kIntNone = -2;

// A length member in layout units shown in display-unit kind `units` (the
// kinds of setting Units) at the layout's scale, HO without a layout. The
// control is only read back when `readBack` is set; the stored member is a
// whole number of layout units. An empty field or "--" in model inches
// leaves the member alone; any other text without a number is refused.
void DDX_Length(CDataExchange& dx, int id, double* member, const Layout* layout, int units,
                bool readBack, bool blankWhenZero);
// Without flags and special values, at a scale index given directly; an
// empty field in model inches reads as 0.
void DDX_LengthPlain(CDataExchange& dx, int id, double* member, int units, int scaleIndex);
// The control shows the file name of the path; a typed name keeps the
// member's folder, "--" (any case) keeps the member, empty clears it.
void DDX_FileName(CDataExchange& dx, int id, CString* member);
// Decimal text, empty for kIntDiffers and kIntNone; an empty field read
// back keeps the member.
void DDX_IntOrBlank(CDataExchange& dx, int id, int* member, bool readBack);

// The five unit labels, kinds 0 to 4, with setting Units selected.
void FillUnitsCombo(wxItemContainer* combo);

// A length as the display unit shows it ("3' 4.5"", "12.5"); the
// special values are not treated here.
CString FormatLengthText(double rru, int units, int scaleIndex);
