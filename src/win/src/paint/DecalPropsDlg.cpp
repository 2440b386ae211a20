/*
 * Edits one decal through a working copy and writes to the caller's decal only when OK is
 * accepted, so Cancel leaves it untouched. Each handler first reads the controls with
 * UpdateData(true), then changes the working copy. A change of kind goes on through LoadControls,
 * which fills the text fields and the colour button from a decal, and then through UpdateControls,
 * which enables and labels the controls for that kind. The colour of a text box lives twice, in
 * the decal's colour and inside its font text, and the handlers keep the two in step.
 */
#include "paint/DecalPropsDlg.h"

#include <cstdlib>

#include <wx/choice.h>
#include <wx/fontdlg.h>

#include "content/ContentPickers.h"
#include "foundation/Filename.h"
#include "MessageBox.h"
#include "foundation/FontText.h"
#include "foundation/StringHelpers.h"
#include "foundation/Settings.h"
#include "kit/ColorButton.h"
#include "kit/ModalRun.h"
#include "paint/PaintShopDlg.h"

namespace {

struct DecalKindRow {
    int kind;
    const char* name;
    const char* description;
};

// The combo is filled from this table in order, so a row's position is its combo index: index 3 is
// the text box. Moving a row moves its index with it, since both conversions below read the same
// table.
constexpr DecalKindRow kDecalKindRows[] = {
    {DecalTransparent, "Decal Transparent", "File-based decal with transparent background"},
    {DecalOpaque, "Decal Opaque", "File-based decal with native background"},
    {DecalSolid, "Solid Color", "Rectangle of solid color"},
    {DecalText, "Text Box", "Text string with transparent background"},
    {DecalMask, "Mask Region", "Rectangle where all color changes are prevented"},
    {DecalClone, "Clone Region", "Rectangle of paint copied from original location"},
    {DecalSeeThrough, "See-Through Region", "Rectangular invisible region"},
    {DecalCylinder, "Shaded Cylinder", "Shaded horizontal cylinder"},
    {DecalWireframe, "Wireframe", "Wireframe from image"},
};
constexpr int kDecalKindCount = static_cast<int>(std::size(kDecalKindRows));

enum : int {
    IDC_DP_KIND = 1203,
    IDC_DP_DESCRIPTION = 1235,
    IDC_DP_FILE = 1214,
    IDC_DP_FONT = 1711,
    IDC_DP_BROWSE = 1058,
    IDC_DP_COLOR = 1242,
    IDC_DP_COLOR_GROUP = 1282,
    IDC_DP_FILE_GROUP = 1704,
    IDC_DP_KIND_GROUP = 1703,
};

bool IsDecalImageKind(int kind)
{
    return kind == DecalOpaque || kind == DecalTransparent;
}

// The font text also carries a colour. It is parsed because ParseFontSpec needs somewhere to put
// it, then dropped: the dialog shows colour on its button instead.
CString DecalFontDisplayText(const CString& font)
{
    LOGFONT lf;
    COLORREF colour = 0;
    ParseFontSpec(font, lf, colour);
    return FormatFontDescription(lf);
}

// Cancelling and choosing nothing both give an empty string, which the callers take as "leave the
// file as it was".
CString ChooseDecalFileFrom(wxWindow* owner, const CString& current)
{
    CDecalPicker picker(owner, 0, false, current, true);
    if (picker.DoModal() != wxID_OK || picker.chosenPaths.empty())
        return CString();
    return RelativeToDecalsFolder(picker.chosenPaths.front());
}

} // namespace

// An index outside the table, such as -1 for a combo without a selection, falls back to the opaque
// image decal. A kind that is not in the table therefore becomes DecalOpaque when converted to an
// index and back.
int DecalKindFromComboIndex(int index)
{
    return index >= 0 && index < kDecalKindCount ? kDecalKindRows[index].kind : DecalOpaque;
}

int ComboIndexFromDecalKind(int kind)
{
    for (int i = 0; i < kDecalKindCount; ++i)
        if (kDecalKindRows[i].kind == kind)
            return i;
    return -1;
}

CString DecalKindComboName(int kind)
{
    const int i = ComboIndexFromDecalKind(kind);
    return i < 0 ? CString("?") : CString(kDecalKindRows[i].name);
}

CString DecalKindDescription(int kind)
{
    const int i = ComboIndexFromDecalKind(kind);
    return i < 0 ? CString() : CString(kDecalKindRows[i].description);
}

CString DecalsFolder()
{
    CString folder = GetAppDataFolder();
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '/')
        folder += "/";
    return folder + "Decals/";
}

// Where no relative form can be made, the path comes back unchanged, so the result is empty only
// for empty input.
CString RelativeToDecalsFolder(const CString& path)
{
    if (path.IsEmpty())
        return path;
    const CString rel = RelativePathBetween(DecalsFolder(), path, false);
    return rel.IsEmpty() ? path : rel;
}

// The counterpart of RelativeToDecalsFolder. Empty text stays empty, so that "no file" does not
// turn into the path of the folder itself.
CString AbsoluteFromDecalsFolder(const CString& text)
{
    if (text.IsEmpty())
        return text;
    return MakeAbsolutePath(DecalsFolder(), text, false);
}

// The dialog keeps a pointer to the caller's decal for OK to write through, so that decal must
// stay at the same address while the dialog is open. A decal held in a vector must not be moved by
// inserting or erasing meanwhile.
CDecalPropsDlg::CDecalPropsDlg(Decal& decal, wxWindow* owner)
    : CPositionedDialog(IDD_DECAL_PROPS, owner), working(decal), m_target(&decal), m_owner(owner)
{
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnKindChanged(); }, IDC_DP_KIND);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); }, IDC_DP_BROWSE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnColour(); }, IDC_DP_COLOR);
}

COLORREF CDecalPropsDlg::OwnerTargetColour() const
{
    // The owner may be the car panel inside the Paint Shop, so the search climbs the parents until
    // it meets the shop itself.
    for (wxWindow* w = m_owner; w; w = w->GetParent())
        if (auto* shop = dynamic_cast<CPaintShopDlg*>(w))
            return shop->GetTargetButton() ? shop->GetTargetButton()->GetColor() : UnsetColour;
    return UnsetColour;
}

bool CDecalPropsDlg::OnInitDialog()
{
    CPositionedDialog::OnInitDialog();
    m_colorButton = GetDlgItemAs<CColorButton>(IDC_DP_COLOR);
    for (int id : std::initializer_list<int>{IDC_DP_KIND_GROUP, IDC_DP_DESCRIPTION, IDC_DP_FILE_GROUP, IDC_DP_FILE, IDC_DP_FONT})
        m_resizer.AddItem(this, id, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP);
    m_resizer.AddItem(this, IDC_DP_KIND, ANCHOR_LEFT | ANCHOR_TOP);
    for (int id : std::initializer_list<int>{IDC_DP_BROWSE, IDC_DP_COLOR_GROUP, IDC_DP_COLOR})
        m_resizer.AddItem(this, id, ANCHOR_RIGHT | ANCHOR_TOP);
    for (int id : std::initializer_list<int>{static_cast<int>(IDOK), static_cast<int>(IDCANCEL)})
        m_resizer.AddItem(this, id, ANCHOR_RIGHT | ANCHOR_BOTTOM);
    m_resizer.ResizeOnSize(this);
    SetMinSize(wxSize(300, 264));
    if (auto* combo = GetDlgItemAs<wxChoice>(IDC_DP_KIND)) {
        combo->Clear();
        // The names must be in the combo before LoadControls runs, because the kind is then
        // selected by its index.
        for (const DecalKindRow& row : kDecalKindRows)
            combo->Append(row.name);
    }
    LoadControls(working);
    // The starting kind is what OnKindChanged returns to if the first change is abandoned in the
    // file chooser.
    m_previousIndex = kindIndex;
    UpdateControls();
    return true;
}

void CDecalPropsDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_CBIndex(dx, IDC_DP_KIND, kindIndex);
    DDX_Text(dx, IDC_DP_DESCRIPTION, descriptionText);
    DDX_Text(dx, IDC_DP_FILE, fileText);
    DDX_Text(dx, IDC_DP_FONT, fontText);
}

// Picks the fields that suit the decal's kind and pushes them to the controls. The one edit box
// serves two purposes: it holds the text of a text box or the file of an image decal.
void CDecalPropsDlg::LoadControls(const Decal& decal)
{
    kindIndex = ComboIndexFromDecalKind(decal.kind);
    fontText.Empty();
    COLORREF shown = UnsetColour;
    if (decal.kind == DecalSolid || decal.kind == DecalCylinder) {
        shown = decal.colour;
    } else if (decal.kind == DecalText) {
        fontText = DecalFontDisplayText(decal.font);
        // For a text box the colour inside the font text is the one that counts, and it overwrites
        // the working colour here.
        working.colour = GetFontSpecColor(decal.font);
        shown = working.colour;
    }
    if (m_colorButton)
        m_colorButton->SetColor(shown);
    descriptionText = DecalKindDescription(decal.kind);
    if (decal.kind == DecalText)
        fileText = decal.text;
    else if (IsDecalImageKind(decal.kind))
        fileText = RelativeToDecalsFolder(decal.file);
    else
        fileText.Empty();
    UpdateData(false);
}

void CDecalPropsDlg::UpdateControls()
{
    UpdateData(true);
    const int k = working.kind;
    const int s = DecalKindFromComboIndex(kindIndex);
    const bool withFile = IsDecalImageKind(k) || k == DecalText;
    EnableDlgItem(IDC_DP_FILE, withFile);
    EnableDlgItem(IDC_DP_BROWSE, withFile);
    ShowDlgItem(IDC_DP_FONT, k == DecalText);
    SetDlgItemText(IDC_DP_BROWSE, IsDecalImageKind(k) ? "..." : k == DecalText ? "Font..." : "");
    SetDlgItemText(IDC_DP_FILE_GROUP, IsDecalImageKind(k) ? "Image File" : k == DecalText ? "Text" : "");
    const bool coloured = k == DecalText || s == DecalSolid || s == DecalCylinder;
    EnableDlgItem(IDC_DP_COLOR, coloured);
    SetDlgItemText(IDC_DP_COLOR_GROUP, coloured ? "Color" : "");
    // An image decal without a file cannot be accepted.
    EnableDlgItem(IDOK, !(IsDecalImageKind(k) && fileText.IsEmpty()));
    Refresh();
}

void CDecalPropsDlg::OnKindChanged()
{
    const int previous = m_previousIndex;
    UpdateData(true);
    working.kind = DecalKindFromComboIndex(kindIndex);
    // Defaults are filled in only when there is no text yet, so switching away from a text box and
    // back keeps what was typed earlier in the working copy.
    if (working.kind == DecalText && working.text.IsEmpty())
        working.SetTextDefaults();
    if ((working.kind == DecalSolid || working.kind == DecalText) && working.colour == UnsetColour) {
        working.colour = OwnerTargetColour();
        // LoadControls reads a text box's colour back from its font text. Without this line it
        // would replace the target colour just taken with the one still in the font.
        if (working.kind == DecalText)
            working.font = ReplaceFontSpecColor(working.font, working.colour);
    }
    if (working.kind == DecalClone || working.kind == DecalWireframe)
        working.sourceRect = working.rect;
    LoadControls(working);
    if (IsDecalImageKind(working.kind)) {
        if (!working.file.IsEmpty()) {
            fileText = working.file;
        } else {
            const CString chosen = ChooseDecalFileFrom(this, working.file);
            if (!chosen.IsEmpty()) {
                working.file = AbsoluteFromDecalsFolder(chosen);
                fileText = chosen;
            } else {
                // Nothing chosen: the former kind comes back.
                kindIndex = previous;
                // The index alone is not enough: UpdateControls decides by the working kind, so
                // both must go back together.
                working.kind = DecalKindFromComboIndex(previous);
                if (working.kind == DecalText)
                    fileText = working.text;
            }
        }
    }
    UpdateData(false);
    m_previousIndex = kindIndex;
    UpdateControls();
}

void CDecalPropsDlg::OnBrowse()
{
    UpdateData(true);
    if (DecalKindFromComboIndex(kindIndex) == DecalText) {
        LOGFONT lf;
        COLORREF colour = 0;
        ParseFontSpec(working.font, lf, colour);
        wxFontData data;
        data.EnableEffects(true);
        data.SetColour(m_colorButton ? wxColour(GetRValue(m_colorButton->GetColor()),
                                                GetGValue(m_colorButton->GetColor()),
                                                GetBValue(m_colorButton->GetColor()))
                                     : *wxBLACK);
        // Font heights are held in tenths of a point: 120 gives a 12 point font here, and the
        // chosen size is multiplied by 10 again below. The sign is ignored and the size is at
        // least 1 point.
        wxFont initial(wxFontInfo(std::max(1, std::abs(lf.lfHeight) / 10))
                           .FaceName(lf.lfFaceName)
                           .Bold(lf.lfWeight >= FW_BOLD)
                           .Italic(lf.lfItalic != 0));
        data.SetInitialFont(initial);
        wxFontDialog ask(this, data);
        if (RunModal(ask) == wxID_OK) {
            const wxFontData& got = ask.GetFontData();
            const wxFont font = got.GetChosenFont();
            const wxColour c = got.GetColour();
            const COLORREF chosen = RGB(c.Red(), c.Green(), c.Blue());
            LOGFONT out;
            out.lfHeight = font.GetPointSize() * 10;
            out.lfWeight = font.GetWeight() >= wxFONTWEIGHT_BOLD ? FW_BOLD : FW_NORMAL;
            out.lfItalic = font.GetStyle() == wxFONTSTYLE_ITALIC ? 1 : 0;
            SetFontFaceName(out, font.GetFaceName().utf8_string().c_str());
            const CString result = FormatFontSpec(out, chosen);
            if (m_colorButton)
                m_colorButton->SetColor(chosen);
            // The working font and colour change together, and only when the choice could be
            // written as font text.
            if (!result.IsEmpty()) {
                working.font = result;
                working.colour = chosen;
                fontText = DecalFontDisplayText(result);
            }
        }
    } else {
        const CString chosen = ChooseDecalFileFrom(this, working.file);
        if (!chosen.IsEmpty()) {
            working.file = AbsoluteFromDecalsFolder(chosen);
            fileText = chosen;
        }
    }
    UpdateData(false);
    UpdateControls();
}

void CDecalPropsDlg::OnColour()
{
    if (!m_colorButton || !m_colorButton->ChooseColor())
        return;
    working.colour = m_colorButton->GetColor();
    // The font text carries the colour as well, so it is rewritten too, whatever the kind is at
    // present.
    working.font = ReplaceFontSpecColor(working.font, working.colour);
}

// Writes only what belongs to the chosen kind, apart from the colour, which is always taken from
// the button. A decal changed from an image to a solid colour keeps its old file name, for
// instance.
void CDecalPropsDlg::StoreInto(Decal& target)
{
    target.kind = DecalKindFromComboIndex(kindIndex);
    target.colour = m_colorButton ? m_colorButton->GetColor() : working.colour;
    if (IsDecalImageKind(target.kind))
        target.file = AbsoluteFromDecalsFolder(fileText);
    if (target.kind == DecalText) {
        target.text = fileText;
        // The button's colour is put into the font text as it is stored, so the two agree in the
        // target.
        target.font = ReplaceFontSpecColor(working.font, target.colour);
    }
    if (target.kind == DecalClone || target.kind == DecalWireframe)
        target.sourceRect.SetRectEmpty();
}

void CDecalPropsDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    CString message;
    // This check comes before StoreInto, so refused text leaves the caller's decal unchanged and
    // the dialog open for correction.
    if (DecalKindFromComboIndex(kindIndex) == DecalText && !IsStorableDecalText(fileText, message)) {
        // The text would be cut when the paint job is read back.
        AppMessageBox(message);
        return;
    }
    StoreInto(*m_target);
    CPositionedDialog::OnOK();
}
