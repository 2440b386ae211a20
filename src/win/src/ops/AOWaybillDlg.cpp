/*
 * Shows the selected car's waybill in a modeless window whose fonts and text wrapping follow its
 * size. OnShowWaybill obtains the text and splits it, ShowTexts stores the parts, UpdateControls
 * writes them to the controls and GrowToFitText makes the window taller when the body does not
 * fit. The members m_title and m_body keep the unwrapped texts, from which the labels are set
 * again after a resize. CreateWindow registers the window as the open one and the destructor takes
 * it back.
 */
#include "ops/AOWaybillDlg.h"

#include <algorithm>
#include <cmath>

#include <wx/dcclient.h>
#include <wx/stattext.h>
#include <wx/tokenzr.h>

#include "doc/KZMDoc.h"
#include "doc/KZMDocManager.h"
#include "doc/ShellServices.h"
#include "foundation/Tokenizer.h"
#include "ops/WaybillText.h"
#include "panels/CarPanel.h"
#include "track/Layout.h"
#include "trains/Car.h"
#include "trains/Trains.h"

namespace {

const wxColour kWaybillPaper(255, 255, 192);
const wxColour kWaybillTitleInk(192, 110, 0);
const wxColour kWaybillBodyInk(0, 0, 128);
constexpr int kWaybillMinWidth = 280;
constexpr int kWaybillMinHeight = 200;
constexpr int kWaybillGrowSlack = 24;

// Returns a reference so that callers can assign the pointer as well as read it. It does not own
// the window.
CAOWaybillDlg*& OpenWaybill()
{
    static CAOWaybillDlg* open = nullptr;
    return open;
}

// Controls show one line break per line.
wxString WaybillControlText(const CString& text)
{
    CString shown = text;
    // A CR LF pair becomes one line feed; a CR standing alone is dropped and makes no break.
    shown.Replace("\r\n", "\n");
    shown.Remove('\r');
    return wxString::FromUTF8(shown.c_str());
}

// The words of one line, broken where the next would pass the width.
int CountWrappedLines(wxDC& dc, const wxString& line, int width)
{
    if (line.empty())
        return 1;
    int lines = 1;
    wxString current;
    // Empty tokens are kept so that repeated spaces inside a line count towards its width.
    wxStringTokenizer words(line, " ", wxTOKEN_RET_EMPTY_ALL);
    while (words.HasMoreTokens()) {
        const wxString word = words.GetNextToken();
        const wxString tried = current.empty() ? word : current + " " + word;
        // The test for an empty current line lets a word wider than the whole width take a line of
        // its own, without counting a blank line before it.
        if (!current.empty() && dc.GetTextExtent(tried).x > width) {
            ++lines;
            current = word;
        } else {
            current = tried;
        }
    }
    return lines;
}

} // namespace

int ScaleFontSize(int width, int smallest, int largest)
{
    // With sizes 10 to 22, width 400 gives 10 + 0.5 * 12 = 16, and width 350 gives 14.5, rounded
    // to 15. Widths below 200 stay at 10 and widths above 600 at 22.
    const double w = std::min(std::max(width, 200), 600);
    const double size = smallest + (w - 200.0) / 400.0 * (largest - smallest);
    return static_cast<int>(std::lround(size));
}

CString MakeNoWaybillText()
{
    return CString("NO WAYBILL\r\nNo switchlists or waybills available on this layout");
}

void SplitWaybillText(const CString& text, CString& title, CString& body)
{
    CString rest = text;
    title.Empty();
    SplitToken(title, rest, "\r\n");
    // Trimming drops blank lines around the rest, so the body starts directly with text.
    rest.Trim();
    body = rest;
}

int MeasureWrappedTextHeight(wxWindow& window, const wxFont& font, const CString& text, int width)
{
    wxClientDC dc(&window);
    // When OnInitDialog shows a car, this runs before UpdateFonts has made the body font; the
    // device context then keeps its default font.
    if (font.IsOk())
        dc.SetFont(font);
    const wxString all = WaybillControlText(text);
    // Blank lines are returned too, and each counts as one line of height.
    wxStringTokenizer lines(all, "\n", wxTOKEN_RET_EMPTY_ALL);
    int count = 0;
    while (lines.HasMoreTokens()) {
        wxString line = lines.GetNextToken();
        line.Replace("\t", "        ");
        count += CountWrappedLines(dc, line, std::max(width, 1));
    }
    return count * dc.GetCharHeight();
}

CAOWaybillDlg::CAOWaybillDlg(wxWindow* parent) : CPositionedDialog(IDD, parent) {}

CAOWaybillDlg::~CAOWaybillDlg()
{
    // Cleared only when it points to this window, so destroying one that never registered leaves
    // the open one in place.
    if (OpenWaybill() == this)
        OpenWaybill() = nullptr;
    if (WaybillWindow() == this)
        WaybillWindow() = nullptr;
}

CAOWaybillDlg* CAOWaybillDlg::GetOpen()
{
    return OpenWaybill();
}

bool CAOWaybillDlg::CreateWindow()
{
    if (!CreateModeless())
        return false;
    // Closing only hides it: the toggle command shows it again.
    SetSelfDeleting(false);
    // Registered only after creation succeeded, so a window that failed to open is never returned
    // by GetOpen.
    OpenWaybill() = this;
    WaybillWindow() = this;
    return true;
}

bool CAOWaybillDlg::OnInitDialog()
{
    CPositionedDialog::OnInitDialog();
    // A control that is absent or of another type gives null here; the code that uses these
    // pointers tests for it.
    m_titleCtrl = dynamic_cast<wxStaticText*>(FindWindow(IDC_TITLE));
    m_bodyCtrl = dynamic_cast<wxStaticText*>(FindWindow(IDC_BODY));
    m_carPanel = dynamic_cast<COneCarPanel*>(FindWindow(IDC_CAR));
    SetBackgroundColour(kWaybillPaper);
    if (m_titleCtrl)
        m_titleCtrl->SetForegroundColour(kWaybillTitleInk);
    if (m_bodyCtrl)
        m_bodyCtrl->SetForegroundColour(kWaybillBodyInk);
    // Each group box gets the same anchors as the control it belongs to, so that both move and
    // stretch together.
    m_resizer.AddItem(this, IDC_TITLE, ANCHOR_PROP_BOTTOM | ANCHOR_PROP_LEFT | ANCHOR_TOP | ANCHOR_RIGHT);
    m_resizer.AddItem(this, IDC_TITLE_GROUP,
                      ANCHOR_PROP_BOTTOM | ANCHOR_PROP_LEFT | ANCHOR_TOP | ANCHOR_RIGHT);
    m_resizer.AddItem(this, IDC_CAR, ANCHOR_PROP_BOTTOM | ANCHOR_PROP_RIGHT | ANCHOR_TOP | ANCHOR_LEFT);
    m_resizer.AddItem(this, IDC_CAR_GROUP,
                      ANCHOR_PROP_BOTTOM | ANCHOR_PROP_RIGHT | ANCHOR_TOP | ANCHOR_LEFT);
    m_resizer.AddItem(this, IDC_BODY, ANCHOR_PROP_TOP | ANCHOR_BOTTOM | ANCHOR_RIGHT | ANCHOR_LEFT);
    m_resizer.AddItem(this, IDC_BODY_GROUP,
                      ANCHOR_PROP_TOP | ANCHOR_BOTTOM | ANCHOR_RIGHT | ANCHOR_LEFT);
    SetMinSize(wxSize(kWaybillMinWidth, kWaybillMinHeight));
    Bind(wxEVT_SIZE, &CAOWaybillDlg::OnSize, this);
    OnShowWaybill();
    UpdateFonts(m_titleCtrl ? m_titleCtrl->GetClientSize().x : GetClientSize().x);
    return true;
}

bool CAOWaybillDlg::Show(bool show)
{
    // Read before the base call, which changes the shown state. Calling Show on a window already
    // visible does not reload the car.
    const bool showing = show && !IsShown();
    const bool changed = CPositionedDialog::Show(show);
    if (showing)
        OnShowWaybill();
    return changed;
}

void CAOWaybillDlg::OnShowWaybill()
{
    // These texts stand both when no document is active and when no car is selected; neither case
    // makes the window grow.
    m_caption = "Waybill";
    m_title.Empty();
    m_body = "\r\nNo car selected";
    CKZMDoc* doc = GetShellServices().GetActiveDoc();
    Car* car = doc ? doc->GetLayout().GetTrains().GetSelectedCar() : nullptr;
    if (!car) {
        UpdateControls();
        return;
    }
    CString text = FormatWaybillText(*car);
    if (text.IsEmpty())
        text = MakeNoWaybillText();
    CString title, body;
    SplitWaybillText(text, title, body);
    if (m_carPanel) {
        m_carPanel->ShowCar(car, 0);
        m_carPanel->Refresh(true);
        m_carPanel->Update();
    }
    ShowTexts("Waybill -- Car " + car->GetLabel(true), title, body);
}

void CAOWaybillDlg::ShowTexts(const CString& caption, const CString& title, const CString& body)
{
    m_caption = caption;
    m_title = title;
    m_body = body;
    UpdateControls();
    GrowToFitText();
}

void CAOWaybillDlg::UpdateControls()
{
    SetTitle(wxString::FromUTF8(m_caption.c_str()));
    if (m_titleCtrl)
        m_titleCtrl->SetLabelText(WaybillControlText(m_title));
    if (m_bodyCtrl) {
        m_bodyCtrl->SetLabelText(WaybillControlText(m_body));
        // Wrap puts line breaks into the label itself. The label is therefore set from m_body
        // before each wrap, or breaks for an old width would remain.
        m_bodyCtrl->Wrap(m_bodyCtrl->GetClientSize().x);
    }
}

void CAOWaybillDlg::GrowToFitText()
{
    if (!m_bodyCtrl)
        return;
    const wxSize client = m_bodyCtrl->GetClientSize();
    // Measures the stored body, not the label, which already carries the breaks of the last wrap.
    const int needed = MeasureWrappedTextHeight(*m_bodyCtrl, m_bodyFont, m_body, client.x);
    const int missing = needed - client.y;
    if (missing <= 0)
        return;
    const wxRect rect = GetRect();
    // With 180 pixels needed and 120 present, the window grows by 60 + 24 = 84. The width stays,
    // and with it the font size that the measurement relied on.
    SetSize(rect.x, rect.y, rect.width, rect.height + missing + kWaybillGrowSlack);
}

void CAOWaybillDlg::RecreateScaledFont(wxFont& font, int& rememberedSize, int size, const char* face,
                                       bool bold)
{
    if (font.IsOk() && rememberedSize == size)
        return;
    rememberedSize = size;
    // The size is a height in pixels; width 0 leaves the character width to the font.
    wxFontInfo info(wxSize(0, size));
    info.FaceName(face);
    if (bold)
        info.Bold();
    font = wxFont(info);
    ++m_fontsMade;
}

void CAOWaybillDlg::UpdateFonts(int width)
{
    const int titleSize = ScaleFontSize(width, 10, 22);
    const int bodySize = ScaleFontSize(width, 10, 18);
    // Worked out before the fonts are made, because RecreateScaledFont overwrites the remembered
    // sizes compared here.
    const bool titleChanged = !m_titleFont.IsOk() || titleSize != m_titleSize;
    const bool bodyChanged = !m_bodyFont.IsOk() || bodySize != m_bodySize;
    RecreateScaledFont(m_titleFont, m_titleSize, titleSize, "Bookman Old Style", true);
    RecreateScaledFont(m_bodyFont, m_bodySize, bodySize, "Courier New", false);
    if (titleChanged && m_titleCtrl)
        m_titleCtrl->SetFont(m_titleFont);
    if (bodyChanged && m_bodyCtrl) {
        m_bodyCtrl->SetFont(m_bodyFont);
        m_bodyCtrl->SetLabelText(WaybillControlText(m_body));
        m_bodyCtrl->Wrap(m_bodyCtrl->GetClientSize().x);
    }
}

void CAOWaybillDlg::OnSize(wxSizeEvent& event)
{
    UpdateFonts(GetClientSize().x);
    event.Skip();
    // The controls must have their new places before the body is wrapped, since the wrap uses the
    // body control's width.
    m_resizer.Resize(this);
    if (m_bodyCtrl) {
        m_bodyCtrl->SetLabelText(WaybillControlText(m_body));
        m_bodyCtrl->Wrap(m_bodyCtrl->GetClientSize().x);
    }
}
