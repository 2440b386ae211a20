/*
 * Shows a note whose text and look live in a scenery object inside a small private layout, drawn
 * in a floating toolkit window. NoteFrame passes paint, mouse, key and menu events to its
 * NoteWndEx, which may drop the window and make another while the object keeps the text. The
 * window's place passes through the settings: Show reads it, may fit it to the text and applies
 * it, and the drag and size handlers store it again. Editing happens in a child control whose text
 * goes back to the object when editing ends. Two program-wide instances are made on request and
 * freed together by CloseNoteWindows.
 */
#include "view/NoteWnd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <wx/app.h>
#include <wx/aui/floatpane.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/docview.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include "doc/KZMDoc.h"
#include "doc/ShellServices.h"
#include "foundation/FontConvert.h"
#include "foundation/QXElement.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/DataExchange.h"
#include "kit/KeyMap.h"
#include "kit/ServiceSlot.h"
#include "kit/StyledEdit.h"
#include "kit/StyledText.h"
#include "scenery/DrawUtil.h"
#include "scenery/GeomUtil.h"
#include "scenery/ScnObj.h"
#include "scenery/ScnObjList.h"
#include "script/TScriptMgr.h"
#include "track/Layout.h"
#include "view/KZMView.h"
#include "view/NoteBox.h"

// The toolkit window of a note window: it hands its events to the note
// window object, which outlives it.
class NoteFrame : public wxFrame {
public:
    NoteFrame(NoteWndEx& note, wxWindow* parent, const wxString& title, const CRect& r, long style);
    ~NoteFrame() override;

    // Null once the note window let go of this window.
    NoteWndEx* GetNote() const { return m_note; }
    // Called before the window is destroyed by its note. Each handler tests m_note, so events that
    // still arrive afterwards do nothing.
    void Detach() { m_note = nullptr; }

private:
    // Not owned. Null after Detach.
    NoteWndEx* m_note;
};

namespace {

// The script event of a note window that closed.
constexpr int kNoteClosedEvent = 14;

// The slot is a local static, so it is built on first use and does not depend on the order in
// which other globals are built.
ServiceSlot<NoteServices>& NoteSlot()
{
    static ServiceSlot<NoteServices> slot;
    return slot;
}

// Both windows stay null until asked for with create set, and CloseNoteWindows deletes them and
// sets them back to null.
NoteWndEx* g_noteWindow = nullptr;
NoteBoxWnd* g_noteBox = nullptr;

// The right and bottom edges lie one past the last pixel: x 10 with width 5 gives right 15, where
// wxRect::GetRight answers 14. Code here that mixes the two types adds 1 for this reason.
CRect ToCRect(const wxRect& r)
{
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

// The primary screen.
wxSize ScreenSize()
{
    if (wxDisplay::GetCount() > 0)
        return wxDisplay(0u).GetGeometry().GetSize();
    return wxGetDisplaySize();
}

// Null when there is no document manager, no current document, or one that is not a CKZMDoc, so
// callers must test the result.
CKZMView* CurrentView()
{
    wxDocManager* mgr = wxDocManager::GetDocumentManager();
    auto* doc = mgr ? dynamic_cast<CKZMDoc*>(mgr->GetCurrentDocument()) : nullptr;
    return doc ? doc->GetFirstView() : nullptr;
}

// The place of a note that has none stored: the top-right corner of the
// layout's view, below any floating tool bar there, so that it covers none
// of the bars and buttons around the layout. The fixed rectangle when no
// view is on the screen.
CRect DefaultNoteRect()
{
    const CRect fixed = ParseRectText(kDefaultNoteRect);
    CKZMView* view = CurrentView();
    wxWindow* canvas = view ? view->GetCanvas() : nullptr;
    if (!canvas || !canvas->IsShownOnScreen())
        return fixed;
    constexpr int kMargin = 8;
    wxRect area(canvas->GetScreenPosition(), canvas->GetClientSize());
    area.Deflate(kMargin);
    // The margin is already taken off both sides, so a canvas less than 56 pixels wide or high (40
    // + 2 * 8) gets the fixed rectangle.
    if (area.width < 40 || area.height < 40)
        return fixed;
    const int width = std::min(fixed.Width(), area.width);
    const int height = std::min(fixed.Height(), area.height);
    // GetRight is the last pixel inside, hence the 1. With an area from x 100 and 400 wide, a note
    // 300 wide starts at 499 + 1 - 300 = 200 and ends flush with the area.
    const wxRect corner(area.GetRight() + 1 - width, area.y, width, height);
    std::vector<wxRect> floating;
    for (wxWindow* top : wxTopLevelWindows)
        if (dynamic_cast<wxAuiFloatingFrame*>(top) && top->IsShown())
            floating.push_back(top->GetScreenRect().Inflate(kMargin));
    wxRect r = corner;
    // Moving below one bar can push the note onto another that was already passed, so the bars are
    // gone through again until none is hit. Each move takes the note below the bar it met, so it
    // cannot meet that bar again and the loop ends.
    for (bool moved = true; moved;) {
        moved = false;
        for (const wxRect& bar : floating)
            if (bar.Intersects(r)) {
                r.y = bar.GetBottom() + 1;
                moved = true;
            }
        if (r.GetBottom() > area.GetBottom())
            return ToCRect(corner); // no clear place: the corner still keeps off the docked bars
    }
    return ToCRect(r);
}

// Each line of the word-wrapped text in the rectangle's width, aligned
// left (0), centred (1) or right (2), from the rectangle's top.
void DrawAlignedText(wxDC& dc, const CString& text, const CRect& r, int align)
{
    const wxString shown = wxString::FromUTF8(text.c_str());
    int y = r.top;
    const int lineHeight = dc.GetCharHeight();
    for (const wxString& line : WrapTextLines(dc, shown, r.Width())) {
        const int w = dc.GetTextExtent(line).x;
        int x = r.left;
        if (align == 1)
            x = r.left + (r.Width() - w) / 2;
        else if (align == 2)
            x = r.right - w;
        dc.DrawText(line, x, y);
        y += lineHeight;
    }
}

} // namespace

CString ConvertNoteText(const CString& text)
{
    return TextForDisplay(text);
}

NoteServices& GetNoteServices()
{
    return NoteSlot().Get();
}

NoteServices* SetNoteServices(NoteServices* services)
{
    return NoteSlot().Set(services);
}

// --- the toolkit window

NoteFrame::NoteFrame(NoteWndEx& note, wxWindow* parent, const wxString& title, const CRect& r,
                     long style)
    : wxFrame(parent, wxID_ANY, title, wxPoint(r.left, r.top), wxSize(r.Width(), r.Height()),
              style),
      m_note(&note)
{
    SetBackgroundColour(*wxWHITE);
    // With this style the toolkit does not erase the background, so the paint handler has to clear
    // the whole window itself before the note draws.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        if (m_note)
            m_note->OnPaint(dc);
    });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
        // A close that cannot be refused goes on to the default handler, which destroys the
        // window; the destructor then tells the note. Any other close is vetoed and left to
        // OnClose, so the window survives and can be shown again.
        if (!e.CanVeto()) {
            e.Skip();
            return;
        }
        e.Veto();
        if (m_note)
            m_note->OnClose();
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        if (m_note)
            m_note->OnSized();
    });
    // The screen position goes along because the window moves under the mouse during a drag, which
    // makes client positions useless for measuring the distance.
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        if (m_note)
            m_note->OnLButtonDown(e.GetPosition(), ClientToScreen(e.GetPosition()));
    });
    Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
        if (m_note)
            m_note->OnMouseMove(ClientToScreen(e.GetPosition()));
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
        if (m_note)
            m_note->OnLButtonUp(ClientToScreen(e.GetPosition()));
    });
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        if (m_note)
            m_note->OnCaptureEnded();
    });
    Bind(wxEVT_SET_CURSOR, [this](wxSetCursorEvent& e) {
        if (!m_note || !m_note->OnSetCursor(ClientToScreen(wxPoint(e.GetX(), e.GetY()))))
            e.Skip();
    });
    Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent&) {
        if (m_note)
            m_note->OnDoubleClick();
    });
    Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& e) {
        if (m_note)
            m_note->OnRButtonDown(ClientToScreen(e.GetPosition()));
    });
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        if (!m_note || !m_note->PassKeyToView(e))
            e.Skip();
    });
    Bind(wxEVT_KEY_UP, [this](wxKeyEvent& e) {
        if (!m_note || !m_note->PassKeyToView(e))
            e.Skip();
    });
    // Key presses to the window or its editor, before either handles them.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        // An event that is not skipped stops here, so a key the note takes, such as Escape in the
        // note box, reaches neither the editor nor the key handlers above.
        if (!m_note || !m_note->PreTranslateKey(WxKeyToVirtualKey(e.GetKeyCode())))
            e.Skip();
    });
    Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
        if (m_note)
            m_note->OnCommand(e.GetId());
    });
    Bind(
        wxEVT_TEXT,
        [this](wxCommandEvent&) {
            if (m_note)
                m_note->OnEditChanged();
        },
        ID_NOTE_EDITOR);
}

// The capture must be given back before the window goes. If something other than the note destroys
// the window, for instance its parent, ForgetWindow keeps the note from holding a dead pointer;
// after Detach there is nobody left to tell.
NoteFrame::~NoteFrame()
{
    if (HasCapture())
        ReleaseMouse();
    if (m_note)
        m_note->ForgetWindow(this);
}

// --- the note window

NoteWndEx::NoteWndEx() : m_layout(std::make_unique<Layout>()) {}

// The window has to let go of the note here, because its own destruction can come later, when this
// object no longer exists.
NoteWndEx::~NoteWndEx()
{
    DestroyWindow();
}

// Clears what depended on the window: the editor is its child and goes with it, and a drag cannot
// continue. The comparison keeps a window that has already been replaced from wiping the state of
// its successor.
void NoteWndEx::ForgetWindow(NoteFrame* wnd)
{
    if (m_wnd == wnd) {
        m_wnd = nullptr;
        m_editor = nullptr;
        m_editing = false;
        m_dragging = false;
    }
}

wxFrame* NoteWndEx::GetWindow() const
{
    return m_wnd;
}

bool NoteWndEx::IsVisible() const
{
    return m_wnd && m_wnd->IsShown();
}

CRect NoteWndEx::GetWindowRect() const
{
    return m_wnd ? ToCRect(m_wnd->GetScreenRect()) : CRect();
}

void NoteWndEx::PostClose()
{
    // Through the window: the call is dropped with it, and does nothing
    // once the note let go of it.
    if (NoteFrame* wnd = m_wnd)
        wnd->CallAfter([wnd] {
            if (wnd->GetNote())
                wnd->Close();
        });
}

// Builds the window hidden, at the saved place; Show makes it visible. The style is fixed here
// from m_framed, which is why a change of frame makes a new window.
bool NoteWndEx::Create(wxWindow* parent)
{
    m_parent = parent;
    long style = wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR;
    // Floating on a parent is only valid with a parent, so the flag is left out without one.
    if (parent)
        style |= wxFRAME_FLOAT_ON_PARENT;
    if (m_framed)
        style |= wxDEFAULT_FRAME_STYLE;
    else
        style |= wxBORDER_SIMPLE | wxRESIZE_BORDER | wxSYSTEM_MENU;

    CRect r = GetSavedRect();
    const CRect before = r;
    const wxSize screen = ScreenSize();
    // A saved place may no longer fit the present screen. It is corrected before use and stored
    // only when that changed it.
    KeepRectOnScreen(r, false, screen.x, screen.y);
    if (r != before)
        SaveRect(r);
    // The object outlives the window, so making the window again keeps the text and style.
    if (!m_note)
        MakeNoteObject(r);

    wxString title = "Note";
    if (CKZMView* view = CurrentView())
        title = wxString::FromUTF8(view->GetKZMDoc()->GetLayout().GetName().c_str());
    DestroyWindow();
    m_wnd = new NoteFrame(*this, parent, title, r, style);
    return true;
}

wxWindow* NoteWndEx::GetParentForCreate() const
{
    return m_parent ? m_parent : (wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
}

// The order matters: both sides drop their pointers first, so that events raised by hiding, and
// calls still queued on the window, find no note. Destroy only schedules the deletion of a
// top-level window, which makes this usable from one of the window's own handlers.
void NoteWndEx::DestroyWindow()
{
    if (!m_wnd)
        return;
    NoteFrame* wnd = m_wnd;
    ForgetWindow(wnd);
    wnd->Detach();
    wnd->Hide();
    wnd->Destroy();
}

void NoteWndEx::MakeNoteObject(const CRect& r)
{
    ScnObj* obj = ScnObj::ScnObjInRect(&m_layout->GetTracks(), r, SCN_NOTE);
    obj->GetStyle().lineWidth = 0;
    ReplaceNoteObject(obj);
}

// Empties the private layout's scenery before adding the object, so it holds at most the one
// m_note points to. Null leaves no note, and the other methods must cope with that. Do not pass
// the present m_note, since the list is cleared first.
void NoteWndEx::ReplaceNoteObject(ScnObj* obj)
{
    ScnObjList& list = m_layout->GetTracks().GetScenery();
    list.DeleteAll();
    m_note = obj;
    if (obj)
        list.Add(obj);
}

// A setting without text, once its quotes are off, means no place was ever stored, and a default
// is worked out from the current view at each call.
CRect NoteWndEx::LoadRectSetting(int entry)
{
    CString text = GetSettings()[entry].value;
    StrUnquote(text);
    if (text.IsEmpty())
        return DefaultNoteRect();
    return ParseRectText(text);
}

void NoteWndEx::SaveRectSetting(int entry, const CRect& r)
{
    GetSettings()[entry].value = FormatRectText(r);
}

CRect NoteWndEx::GetSavedRect() const
{
    return LoadRectSetting(SettingNo::NoteWndRect);
}

void NoteWndEx::SaveRect(const CRect& r)
{
    SaveRectSetting(SettingNo::NoteWndRect, r);
}

bool NoteWndEx::IsAutoFit() const
{
    return GetSettings().GetBool(SettingNo::NoteWndAutoFit);
}

void NoteWndEx::SetAutoFit(bool on)
{
    GetSettings().SetBool(SettingNo::NoteWndAutoFit, on);
}

void NoteWndEx::SetNoteText(const CString& text)
{
    if (m_note)
        m_note->SetText(text);
}

CString NoteWndEx::GetNoteText(bool converted) const
{
    if (!m_note)
        return CString();
    return converted ? ConvertNoteText(m_note->GetText()) : m_note->GetText();
}

// Never fails, but without a note object it answers one static style shared by all note windows.
// Values written to that one do not reach a note made later, so create the window before setting
// its style.
ScnObjStyle& NoteWndEx::GetNoteStyle()
{
    static ScnObjStyle fallback;
    return m_note ? m_note->GetStyle() : fallback;
}

// The font is kept until the style's font text changes. Null means it could not be made, and
// callers then stay with the DC's own font.
wxFont* NoteWndEx::GetNoteFont()
{
    const CString& spec = GetNoteStyle().font;
    if (!m_font || spec != m_fontText) {
        m_fontText = spec;
        LOGFONT lf;
        COLORREF ignored = 0;
        ParseFontSpec(spec, lf, ignored);
        // Tenths of a point to whole points first, then pixels at 96 dpi.
        const int points = std::abs(lf.lfHeight) / 10;
        // Adding 36, half of 72, rounds to the nearest pixel: a height of 105 gives 10 points,
        // then (960 + 36) / 72 = 13. The minus sign asks for a character height instead of a cell
        // height, as is usual in a LOGFONT.
        lf.lfHeight = -((points * 96 + 36) / 72);
        m_font = std::make_unique<wxFont>(MakePixelFont(lf));
    }
    return m_font->IsOk() ? m_font.get() : nullptr;
}

// Answers the saved rectangle unchanged unless auto-fit is on and there is text. Otherwise the
// text is measured in the client area that rectangle would give, and the result is turned back
// into a window rectangle with the same top-left corner. With apply set, a changed result is also
// saved.
CRect NoteWndEx::CalcAutoFitRect(bool apply)
{
    const CRect saved = GetSavedRect();
    CRect out = saved;
    const CString text = GetNoteText(true);
    if (IsAutoFit() && !text.IsEmpty()) {
        // The frame's insets: what lies between the window and its client area.
        CRect insets;
        if (m_wnd) {
            const wxRect outer = m_wnd->GetScreenRect();
            const wxPoint client = m_wnd->ClientToScreen(wxPoint(0, 0));
            const wxSize size = m_wnd->GetClientSize();
            // This holds four border widths, not a place: left, top, right and bottom. Without a
            // window they stay 0.
            insets = CRect(client.x - outer.x, client.y - outer.y,
                           outer.GetRight() + 1 - (client.x + size.x),
                           outer.GetBottom() + 1 - (client.y + size.y));
        }
        auto measure = [&](wxDC& dc) {
            if (wxFont* font = GetNoteFont())
                dc.SetFont(*font);
            const CRect area(out.left + insets.left, out.top + insets.top, out.right - insets.right,
                             out.bottom - insets.bottom);
            CRect fit = CenterTextRect(dc, text, area, 0);
            fit = CRect(fit.left - insets.left, fit.top - insets.top, fit.right + insets.right,
                        fit.bottom + insets.bottom);
            // Half a text height is added above and below, so a height of 16 adds 8 on each side.
            // The rectangle is then moved back to the saved corner, so fitting never shifts the
            // window's top left.
            const int grow = dc.GetTextExtent("XXXXXXX").y / 2;
            fit.top -= grow;
            fit.bottom += grow;
            fit.OffsetRect(saved.left - fit.left, saved.top - fit.top);
            out = fit;
        };
        if (m_wnd) {
            wxClientDC dc(m_wnd);
            measure(dc);
        } else {
            // A memory DC needs a bitmap selected before it can measure text; one pixel is enough,
            // as nothing is drawn.
            wxBitmap bmp(1, 1);
            wxMemoryDC dc(bmp);
            measure(dc);
        }
    }
    if (apply && out != saved)
        SaveRect(out);
    return out;
}

void NoteWndEx::Show(bool /*startTimer*/)
{
    if (!m_wnd)
        Create(GetParentForCreate());
    if (!m_wnd)
        return;
    const CRect r = CalcAutoFitRect(true);
    if (m_note) {
        // The setting overrides the alignment in the object's style at each showing, so code that
        // changes the style's alignment must also write the setting or lose the change. Anything
        // but R or L, in either case, centres the text.
        const CString pos = GetSettings()[SettingNo::NoteWndTextPos].value;
        m_note->GetStyle().align = pos.CompareNoCase("R") == 0   ? 2
                                   : pos.CompareNoCase("L") == 0 ? 0
                                                                 : 1;
    }
    wxWindow* focus = wxWindow::FindFocus();
    m_wnd->SetSize(r.left, r.top, r.Width(), r.Height());
    if (!m_wnd->IsShown())
        m_wnd->ShowWithoutActivating();
    RedrawNow();
    if (focus && wxWindow::FindFocus() != focus)
        focus->SetFocus();
}

// Update paints before returning instead of waiting for the event loop, so new text is seen even
// while the caller goes on working.
void NoteWndEx::RedrawNow()
{
    if (!m_wnd)
        return;
    m_wnd->Refresh(true);
    m_wnd->Update();
}

void NoteWndEx::Hide()
{
    if (IsVisible())
        m_wnd->Hide();
}

// --- the "Notes" section

void NoteWndEx::WriteXml(QXElement& notes, const CString& docPath)
{
    // The auto-fit flag and the rectangle are taken from the settings, so they are written even
    // when no note object exists.
    Settings& settings = GetSettings();
    QXElement* note = notes.AddNewChild("note");
    note->AddAttr("autofit", settings.GetBool(SettingNo::NoteWndAutoFit) ? "1" : "0");
    if (m_note) {
        ResolveSceneryImages(docPath, true, nullptr, m_layout->GetTracks().GetScenery());
        // The text belongs to the scripts that show it, not to the layout.
        const CString text = m_note->GetText();
        // A single space stands in while the object is written, and the real text is put back
        // straight after.
        m_note->SetText(" ");
        m_note->ExchangeXml(*note->AddNewChild(m_note->GetTypeName()), false);
        m_note->SetText(text);
    }
    note->AddNewChild("wndrect", settings[SettingNo::NoteWndRect].value);
}

void NoteWndEx::ReadXml(const QXElement& notes, const CString& docPath)
{
    Settings& settings = GetSettings();
    for (const QXElement* note : notes.m_children) {
        if (!note)
            continue;
        // Without the attribute the setting keeps its value; with it, only 1 switches auto-fit on.
        const CString autofit = note->GetAttr("autofit");
        if (!autofit.IsEmpty())
            settings.SetBool(SettingNo::NoteWndAutoFit, autofit.CompareNoCase("1") == 0);
        for (QXElement* child : note->m_children) {
            if (!child)
                continue;
            if (child->GetName().CompareNoCase("wndrect") == 0) {
                // The layout may have been saved on a larger screen, so the rectangle is brought
                // onto this one before it is stored.
                CRect r = ParseRectText(child->GetText());
                const wxSize screen = ScreenSize();
                KeepRectOnScreen(r, false, screen.x, screen.y);
                SaveRect(r);
                continue;
            }
            // Any child other than wndrect is read as the note object and replaces the one before,
            // so the last of several stays. The kind is set after reading, so whatever the element
            // says, the object ends up as a note.
            auto* obj = new ScnObj(&m_layout->GetTracks());
            ReplaceNoteObject(nullptr);
            obj->ExchangeXml(*child, true);
            obj->SetKind(SCN_NOTE);
            ReplaceNoteObject(obj);
            // Show takes the alignment from this setting, so the value just read has to be copied
            // there or the next showing would undo it.
            const int align = obj->GetStyle().align;
            settings[SettingNo::NoteWndTextPos].value = align == 1 ? "C" : align == 2 ? "R" : "L";
        }
    }
    ResolveSceneryImages(docPath, false, nullptr, m_layout->GetTracks().GetScenery());
    if (IsVisible())
        Show(false);
}

// --- painting

void NoteWndEx::OnPaint(wxDC& dc)
{
    if (!m_note || !m_wnd)
        return;
    const wxSize size = m_wnd->GetClientSize();
    CRect bounds;
    m_note->GetBounds(bounds);
    ScnObjStyle& style = m_note->GetStyle();
    // Empty bounds would divide by zero below. Bounds of 200 by 100 in a client area of 400 by 300
    // give scales of 2 and 3.
    if (bounds.Width() > 0 && bounds.Height() > 0) {
        // The object's bounds spread over the client area; its text is
        // drawn below in window pixels instead.
        dc.SetUserScale(double(size.x) / bounds.Width(), double(size.y) / bounds.Height());
        dc.SetLogicalOrigin(bounds.left, bounds.top);
        // Text drawn under these unequal scales would be stretched, so it is switched off for this
        // one call and the style is put back afterwards.
        const bool showText = style.showText;
        style.showText = false;
        m_note->Draw(dc);
        style.showText = showText;
        dc.SetUserScale(1.0, 1.0);
        dc.SetLogicalOrigin(0, 0);
    }
    const CString text = GetNoteText(true);
    if (text.IsEmpty())
        return;
    wxFont* font = GetNoteFont();
    // The font and text colour go back by themselves when the changers leave scope; the background
    // colour and mode are restored by hand at the end.
    wxDCFontChanger keepFont(dc, font ? *font : dc.GetFont());
    wxDCTextColourChanger keepColour(dc, ToWxColour(style.txtcolor));
    const wxColour oldBack = dc.GetTextBackground();
    const int oldMode = dc.GetBackgroundMode();
    dc.SetTextBackground(ToWxColour(style.fill.color));
    dc.SetBackgroundMode(wxTRANSPARENT);
    const CRect area = CenterTextRect(dc, text, CRect(0, 0, size.x, size.y), 8);
    DrawAlignedText(dc, text, area, style.align);
    dc.SetTextBackground(oldBack);
    dc.SetBackgroundMode(oldMode);
}

// --- editing in place

void NoteWndEx::OnDoubleClick()
{
    if (m_editor) {
        CStyledEdit* old = m_editor;
        m_editor = nullptr;
        old->Destroy();
    }
    if (!m_note || !m_wnd)
        return;
    const wxSize size = m_wnd->GetClientSize();
    const ScnObjStyle& style = m_note->GetStyle();
    // The editor gets the stored text, not the converted one that is painted, so that what the
    // user edits is the source.
    const EditStyle edit(m_note->GetText(), style.fill.color, style.txtcolor, style.font,
                         style.align, 8, 6);
    auto* editor = new CStyledEdit;
    if (!editor->CreateStyled(CRect(0, 0, size.x, size.y), m_wnd, ID_NOTE_EDITOR, edit)) {
        delete editor;
        return;
    }
    // The editor goes after the focus has settled, not inside its own event.
    NoteFrame* wnd = m_wnd;
    // The handler captures the window, not the note. The queued call is dropped if the window is
    // deleted first, and GetNote answers null once the note has let go.
    editor->Bind(wxEVT_KILL_FOCUS, [wnd](wxFocusEvent& e) {
        e.Skip();
        wnd->CallAfter([wnd] {
            if (NoteWndEx* note = wnd->GetNote())
                note->EndEditing();
        });
    });
    m_editor = editor;
    m_editing = true;
}

void NoteWndEx::OnEditChanged()
{
    if (!m_editor || !m_wnd)
        return;
    // The text stays centred vertically as it grows.
    const wxSize size = m_wnd->GetClientSize();
    wxClientDC dc(m_editor);
    dc.SetFont(m_editor->GetFont());
    const CString text = TextFromControl(CString(m_editor->GetValue().utf8_string()), true);
    const CRect r = CenterTextRect(dc, text, CRect(0, 0, size.x, size.y), 8);
    // Text taller than the window is cut to it: a rectangle from -20 and 140 high in a client
    // height of 100 becomes top 0, height 100. Short or empty text still gets one line's height.
    const int top = std::max(0, r.top);
    const int height = std::min(size.y - top, std::max(r.Height(), dc.GetCharHeight()));
    m_editor->SetSize(r.left, top, r.Width(), height);
}

// Takes the editor's text into the note and removes the editor. Without an editor it only clears
// the flag, so sizing and the popup can call it at any time.
void NoteWndEx::EndEditing()
{
    if (m_editor) {
        CStyledEdit* editor = m_editor;
        // Cleared before the rest, so that a call coming in while the editor goes away finds
        // nothing to end a second time.
        m_editor = nullptr;
        SetNoteText(TextFromControl(CString(editor->GetValue().utf8_string()), true));
        editor->Destroy();
        if (m_wnd)
            m_wnd->Refresh();
    }
    m_editing = false;
}

// --- moving and sizing

void NoteWndEx::OnLButtonDown(const wxPoint& client, const wxPoint& screen)
{
    if (!m_wnd)
        return;
    m_dragging = true;
    if (!m_wnd->HasCapture())
        m_wnd->CaptureMouse();
    m_dragStart = client;
    // The press point and the window's rectangle at that moment are the fixed base of the whole
    // drag. NoteBoxWnd also measures from this point to tell a click from a drag.
    m_pressPoint = screen;
    m_pressRect = GetWindowRect();
}

void NoteWndEx::OnMouseMove(const wxPoint& screen)
{
    if (!m_dragging || !m_wnd)
        return;
    // The place is worked out from the press each time, not from the last move, so missed moves do
    // no harm. A window pressed at left 400 with the mouse at x 500 stands at left 430 once the
    // mouse is at 530.
    CRect r = m_pressRect;
    r.OffsetRect(screen.x - m_pressPoint.x, screen.y - m_pressPoint.y);
    m_wnd->SetSize(r.left, r.top, r.Width(), r.Height());
    m_wnd->Refresh();
}

void NoteWndEx::OnLButtonUp(const wxPoint& /*screen*/)
{
    if (m_dragging && m_wnd && m_wnd->HasCapture())
        m_wnd->ReleaseMouse();
    OnCaptureEnded();
}

// Reached both from the button coming up and from a lost capture. The flag lets only the first of
// them save the new place.
void NoteWndEx::OnCaptureEnded()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    SaveRect(GetWindowRect());
}

bool NoteWndEx::OnSetCursor(const wxPoint& screen)
{
    if (!m_dragging || !m_wnd)
        return false;
    CRect inner = GetWindowRect();
    // A strip 16 pixels wide at the sides and 12 at the top and bottom is left out, so the
    // window's own cursors keep working near the edges.
    inner.DeflateRect(16, 12);
    if (!inner.PtInRect(CPoint(screen.x, screen.y)))
        return false;
    m_wnd->SetCursor(wxCursor(wxCURSOR_SIZING));
    return true;
}

void NoteWndEx::OnSized()
{
    if (!m_wnd)
        return;
    // The editor was laid out for the old size, so its text is taken over and it closes before the
    // note is repainted.
    EndEditing();
    // Only a shown window's size is the user's.
    if (m_wnd->IsShown())
        SaveRect(GetWindowRect());
    m_wnd->Refresh();
}

// --- closing, keys, the popup and its commands

void NoteWndEx::OnClose()
{
    // Hidden first, so a script that reacts to the event already finds the window gone. Hide is
    // virtual: for the note box it also stops the timer.
    Hide();
    GetShellServices().BroadcastScriptEvent(kNoteClosedEvent, 0);
}

// Sends the layout view a copy of the key event with the canvas as its source, so its keys work
// while a note has the focus. True means the event was handed over, not that the view used it;
// false means there is no view to take it.
bool NoteWndEx::PassKeyToView(wxKeyEvent& event)
{
    CKZMView* view = CurrentView();
    if (!view || !view->GetCanvas())
        return false;
    wxKeyEvent copy(event);
    copy.SetEventObject(view->GetCanvas());
    view->GetCanvas()->GetEventHandler()->ProcessEvent(copy);
    return true;
}

std::vector<NoteWndEx::PopupItem> NoteWndEx::GetPopupItems() const
{
    std::vector<PopupItem> items = {{ID_NOTE_HIDE, "Hide", false},
                                    {ID_NOTE_FRAMED, "Framed", m_framed},
                                    {ID_NOTE_AUTOFIT, "Auto-Fit", IsAutoFit()}};
    if (HasAutoHide())
        items.push_back({ID_NOTE_AUTOHIDE, "Auto-Hide", IsAutoHide()});
    // An item without text marks a separator; OnRButtonDown tests the text, not the id.
    items.push_back({0, nullptr, false});
    items.push_back({ID_NOTE_PROPERTIES, "Properties...", false});
    return items;
}

void NoteWndEx::OnRButtonDown(const wxPoint& screen)
{
    // The text being edited is taken over before a command can replace the window or open the
    // properties.
    EndEditing();
    if (!m_wnd)
        return;
    wxMenu menu;
    for (const PopupItem& item : GetPopupItems()) {
        if (!item.text) {
            menu.AppendSeparator();
        } else if (item.id == ID_NOTE_PROPERTIES || item.id == ID_NOTE_HIDE) {
            menu.Append(item.id, item.text);
        } else {
            menu.AppendCheckItem(item.id, item.text);
            menu.Check(item.id, item.checked);
        }
    }
    m_wnd->PopupMenu(&menu, m_wnd->ScreenToClient(screen));
}

void NoteWndEx::OnCommand(int id)
{
    switch (id) {
    case ID_NOTE_HIDE: Hide(); break;
    case ID_NOTE_FRAMED: {
        // A window's frame is chosen when it is made, so the old one is dropped, the flag flipped
        // and a new one built on the same parent. The text survives in the note object.
        wxWindow* parent = m_parent;
        DestroyWindow();
        m_framed = !m_framed;
        Create(parent);
        Show(false);
        break;
    }
    case ID_NOTE_AUTOFIT: {
        const bool on = IsAutoFit();
        // Read before SetAutoFit, because the note box's version resizes and shows its window at
        // once.
        const CRect now = GetWindowRect();
        SetAutoFit(!on);
        // Switched off, the window keeps the size the text gave it.
        if (on && !now.IsRectEmpty())
            SaveRect(now);
        Show(false);
        break;
    }
    case ID_NOTE_PROPERTIES: OpenProperties(); break;
    case ID_NOTE_CHANGED:
        TakeSheetValues();
        if (m_note) {
            // The alignment chosen in the properties goes to the setting, from which Show reads it
            // back.
            const int align = m_note->GetStyle().align;
            GetSettings()[SettingNo::NoteWndTextPos].value = align == 1   ? "C"
                                                             : align == 2 ? "R"
                                                                          : "L";
            // OpenProperties puts the saved place into the object; here a rectangle changed since
            // then becomes the window's, before Show applies it.
            if (m_note->GetRect() != GetSavedRect())
                SaveRect(m_note->GetRect());
        }
        Show(false);
        break;
    default: break;
    }
}

// Copies the properties' object into the note only when both have the same id. A change is
// forwarded to both note windows, and this test keeps one from taking values meant for the other
// or for ordinary scenery.
bool NoteWndEx::TakeSheetValues()
{
    CKZMView* view = CurrentView();
    if (!view || !m_note)
        return false;
    const ScnObj* shown = GetNoteServices().GetSceneryPropertiesObject(*view);
    if (!shown || shown->id != m_note->id)
        return false;
    m_note->CopyFrom(shown);
    return true;
}

void NoteWndEx::OpenProperties()
{
    CKZMView* view = CurrentView();
    if (!view || !m_note)
        return;
    // The object is brought up to date with the window's saved place and the converted text before
    // the properties show it. From here on m_note holds the converted text itself.
    m_note->SetRect(GetSavedRect());
    m_note->SetText(GetNoteText(true));
    m_note->Select();
    ScnObjList list;
    list.Append(m_note);
    GetNoteServices().OpenSceneryProperties(*view, list);
    // The list is only a temporary carrier. It lets go of the pointer before it is destroyed,
    // since the object belongs to the private layout's scenery.
    list.ClearPointers();
    m_note->Deselect();
}

// --- the program-wide windows

NoteWndEx* GetNoteWindow(bool create)
{
    // Without create the answer can be null, which lets callers look for a note window without
    // bringing one into being.
    if (!g_noteWindow && create)
        g_noteWindow = new NoteWndEx;
    return g_noteWindow;
}

NoteBoxWnd* GetNoteBoxWindow(bool create)
{
    if (!g_noteBox && create)
        g_noteBox = new NoteBoxWnd;
    return g_noteBox;
}

// Any note whose window was made, even if hidden now, still sends its closed event, so the script
// services must be working when this is called. Deleting the note box also saves its settings. The
// pointers are cleared at the end, so a later request makes new windows.
void CloseNoteWindows()
{
    for (NoteWndEx* note :
         {static_cast<NoteWndEx*>(g_noteWindow), static_cast<NoteWndEx*>(g_noteBox)}) {
        if (note && note->GetWindow())
            note->OnClose();
        delete note;
    }
    g_noteWindow = nullptr;
    g_noteBox = nullptr;
}

// Hidden windows are passed over and do not take the change. OnCommand is virtual, so the note box
// stores its style and settings in its own way.
void ForwardChangeToNoteWindows()
{
    for (NoteWndEx* note :
         {static_cast<NoteWndEx*>(g_noteWindow), static_cast<NoteWndEx*>(g_noteBox)})
        if (note && note->IsVisible())
            note->OnCommand(ID_NOTE_CHANGED);
}
