/*
 * Carries values between dialog controls and members in the direction m_bSaveAndValidate gives:
 * clear shows the member, set reads the control back. Each DDX routine prepares its control first,
 * then uses two local helpers that treat text entries and labelled windows alike. Lengths go out
 * through FormatLengthText and return through ConvertUnitsToRRU; model inches use the
 * feet-and-inches parser, other units a plain number read by DDX_Text.
 */
#include "props/ValueExchange.h"

#include <cmath>

#include <wx/choice.h>
#include <wx/ctrlsub.h>
#include <wx/textctrl.h>

#include "MessageBox.h"
#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextForms.h"
#include "kit/DataExchange.h"
#include "kit/WxText.h"
#include "track/Layout.h"
#include "track/LayoutUnits.h"

namespace {

constexpr int kModelInches = 1;

CString ExchangeCtrlText(wxWindow* w)
{
    if (auto* entry = dynamic_cast<wxTextEntry*>(w))
        return FromWx(entry->GetValue());
    return FromWx(w->GetLabel());
}

void SetExchangeCtrlText(wxWindow* w, const CString& text)
{
    if (auto* entry = dynamic_cast<wxTextEntry*>(w)) {
        // ChangeValue: loading a page must not look like an edit.
        entry->ChangeValue(ToWx(text));
    } else {
        w->SetLabel(ToWx(text));
    }
}

// Model inches read back; false when the text holds no number.
bool ReadModelInches(CDataExchange& dx, wxWindow* w, double& inches)
{
    if (TryParseFeetInches(ExchangeCtrlText(w), inches))
        return true;
    AfxMessageBox("Please enter a number.", MB_ICONEXCLAMATION);
    dx.Fail();
}

} // namespace

CString FormatLengthText(double rru, int units, int scaleIndex)
{
    // The cast drops any fraction of a layout unit before converting, so 12.7 shows the same text
    // as 12.
    const double shown = ConvertRRUToUnits(static_cast<int>(rru), units, scaleIndex);
    return units == kModelInches ? FormatFeetInches(shown, 3) : FormatOneDecimal(shown);
}

void DDX_Length(CDataExchange& dx, int id, double* member, const Layout* layout, int units,
                bool readBack, bool blankWhenZero)
{
    wxWindow* w = dx.PrepareCtrl(id);
    const int scale = layout ? layout->GetScale() : kDefaultScale;
    if (!dx.m_bSaveAndValidate) {
        CString text;
        // The markers must be tested before formatting, or -101 would appear as a real negative
        // length.
        if (*member == kLengthDiffers)
            text = "--";
        else if (*member != kLengthNone && !(blankWhenZero && *member == 0))
            text = FormatLengthText(*member, units, scale);
        SetExchangeCtrlText(w, text);
        return;
    }
    if (!readBack)
        return;
    if (units == kModelInches) {
        const CString text = ExchangeCtrlText(w);
        // These are the texts the showing branch writes for the markers and for a blanked zero, so
        // a field the user left alone keeps its member.
        if (text.IsEmpty() || text == "--")
            return;
        double inches = 0;
        ReadModelInches(dx, w, inches);
        *member = ConvertUnitsToRRU(inches, kModelInches, scale);
        return;
    }
    double value = 0;
    DDX_Text(dx, id, value);
    *member = ConvertUnitsToRRU(value, units, scale);
}

void DDX_LengthPlain(CDataExchange& dx, int id, double* member, int units, int scaleIndex)
{
    wxWindow* w = dx.PrepareCtrl(id);
    if (!dx.m_bSaveAndValidate) {
        SetExchangeCtrlText(w, FormatLengthText(*member, units, scaleIndex));
        return;
    }
    if (units == kModelInches) {
        // Starting at 0 is what makes an empty field read as zero, since the parser is then
        // skipped.
        double inches = 0;
        if (!ExchangeCtrlText(w).IsEmpty())
            ReadModelInches(dx, w, inches);
        *member = ConvertUnitsToRRU(inches, kModelInches, scaleIndex);
        return;
    }
    double value = 0;
    DDX_Text(dx, id, value);
    *member = ConvertUnitsToRRU(value, units, scaleIndex);
}

void DDX_FileName(CDataExchange& dx, int id, CString* member)
{
    wxWindow* w = dx.PrepareCtrl(id);
    if (!dx.m_bSaveAndValidate) {
        const CString text = member->IsEmpty() ? CString() : FileNameOf(*member);
        // Writing only a differing text leaves the caret and selection alone when nothing changed.
        if (ExchangeCtrlText(w) != text)
            SetExchangeCtrlText(w, text);
        return;
    }
    const CString text = ExchangeCtrlText(w);
    if (text.CompareNoCase("--") == 0)
        return;
    if (text.IsEmpty()) {
        member->Empty();
        return;
    }
    // A name without a folder stays bare: it is resolved later against the
    // layout's or the data folder, never against the process's current one.
    if (IsAbsolutePath(*member)) {
        *member = CFilename::CFilenameFromParts(CFilename(*member).GetFolder(), text).GetPath();
        return;
    }
    // With "Sounds/Old.wav" and a typed "New.wav" the last slash is at 6, so the first 7
    // characters are kept and the result is "Sounds/New.wav". From a bare "Old.wav" the result is
    // just "New.wav".
    const CString previous = ToInternalSeparators(*member);
    const int slash = previous.ReverseFind('/');
    *member = slash < 0 ? text : previous.Left(slash + 1) + text;
}

void DDX_IntOrBlank(CDataExchange& dx, int id, int* member, bool readBack)
{
    wxWindow* w = dx.PrepareCtrl(id);
    if (!dx.m_bSaveAndValidate) {
        SetExchangeCtrlText(w, *member == kIntDiffers || *member == kIntNone ? CString() : IntToStr(*member));
        return;
    }
    if (!readBack)
        return;
    // Both markers are shown as blank, so a blank field can't tell which it was; keeping the
    // member preserves the right one.
    const CString text = ExchangeCtrlText(w);
    if (!text.IsEmpty())
        *member = StrToInt(text);
}

void FillUnitsCombo(wxItemContainer* combo)
{
    combo->Clear();
    for (int kind = 0; kind <= 4; ++kind)
        combo->Append(ToWx(GetUnitsLabel(kind)));
    // Labels were appended in kind order, so the setting's number is also the index. A number
    // outside 0 to 4 selects nothing.
    const int units = StrToInt(GetSettings()[SettingNo::Units].value);
    if (units >= 0 && units <= 4)
        combo->SetSelection(units);
}
