/*
 * Gives single tools of a wxAuiToolBar extra behaviour, since such tools are items and not
 * windows. Sub-toolbar tools work through an event handler on the bar, which passes the tool's
 * label to the shared services. Swatch tools work through the bar's art object: it holds their ids
 * and paints the sample over the finished button. The art is put in place on first need, so swatch
 * tools and the base colour can be set in either order.
 */
#include "kit/ToolbarButtons.h"

#include <algorithm>
#include <memory>
#include <set>

#include <wx/aui/auibar.h>
#include <wx/dc.h>

#include "foundation/Settings.h"
#include "foundation/TextForms.h"
#include "kit/ColorPicker.h"
#include "kit/FocusMark.h"
#include "scenery/ScnObj.h"
#include "track/Layout.h"
#include "undo/ScnSelTasks.h"

namespace {

// The bars' own art with the swatch drawn under the image of its tools.
class CSwatchToolBarArt : public wxAuiDefaultToolBarArt {
public:
    CSwatchToolBarArt() = default;
    CSwatchToolBarArt(const CSwatchToolBarArt&) = default;

    // The copy carries the swatch ids and the base colour along.
    wxAuiToolBarArt* Clone() override { return new CSwatchToolBarArt(*this); }

    void DrawButton(wxDC& dc, wxWindow* wnd, const wxAuiToolBarItem& item,
                    const wxRect& rect) override
    {
        wxAuiDefaultToolBarArt::DrawButton(dc, wnd, item, rect);
        // A wxRect's right and bottom edges are its last pixels, a CRect's lie one past them,
        // hence the + 1: x 10 and width 24 give GetRight() 33 and a CRect right of 34.
        if (m_tools.count(item.GetId()) && CColorSwatchButton::ShowsSample())
            DrawStyleSwatch(dc, CColorSwatchButton::SampleRect(
                                    CRect(rect.x, rect.y, rect.GetRight() + 1, rect.GetBottom() + 1)));
    }

    // A bar with the keyboard focus shows the focus mark round its tools.
    void DrawBackground(wxDC& dc, wxWindow* wnd, const wxRect& rect) override
    {
        wxAuiDefaultToolBarArt::DrawBackground(dc, wnd, rect);
        if (wnd && wnd->HasFocus())
            DrawFocusMark(dc, rect);
    }

    void SetBaseColour(const wxColour& colour) { m_baseColour = colour; }

    std::set<int> m_tools;
};

// The bar's art as the program's own, put in place when it is not yet.
CSwatchToolBarArt& ProgramArt(wxAuiToolBar& bar)
{
    auto* art = dynamic_cast<CSwatchToolBarArt*>(bar.GetArtProvider());
    if (!art) {
        art = new CSwatchToolBarArt;
        bar.SetArtProvider(art); // the bar owns it
        // The focus mark is part of the background, so a focus change has to repaint the bar. Skip
        // leaves the event to the bar's other handlers.
        const auto repaint = [&bar](wxFocusEvent& event) {
            event.Skip();
            bar.Refresh(false);
        };
        bar.Bind(wxEVT_SET_FOCUS, repaint);
        bar.Bind(wxEVT_KILL_FOCUS, repaint);
        bar.Realize();           // sizes come from the art
    }
    return *art;
}

} // namespace

ToolbarButtonServices& GetToolbarButtonServices()
{
    static ToolbarButtonServices services;
    return services;
}

void CSubToolbarButton::Attach(wxAuiToolBar& bar, int toolId)
{
    bar.Bind(
        wxEVT_TOOL,
        [&bar, toolId](wxCommandEvent& e) {
            OnClick(bar, toolId, false);
            e.Skip(); // the frame's own command handling still sees it
        },
        toolId);
}

bool CSubToolbarButton::OnClick(wxAuiToolBar& bar, int toolId, bool delay)
{
    if (delay || !bar.FindTool(toolId))
        return false;
    GetToolbarButtonServices().showSubToolbar(CString(bar.GetToolLabel(toolId).ToUTF8().data()));
    return true;
}

void CColorSwatchButton::Attach(wxAuiToolBar& bar, int toolId)
{
    ProgramArt(bar).m_tools.insert(toolId);
    bar.Refresh();
}

void SetToolBarBaseColour(wxAuiToolBar& bar, const wxColour& colour)
{
    ProgramArt(bar).SetBaseColour(colour);
    bar.Refresh();
}

bool CColorSwatchButton::IsSwatchTool(const wxAuiToolBar& bar, int toolId)
{
    // Only looks: a bar that still has other art is left with it and has no swatch tools.
    const auto* art = dynamic_cast<const CSwatchToolBarArt*>(bar.GetArtProvider());
    return art && art->m_tools.count(toolId);
}

CRect CColorSwatchButton::SampleRect(const CRect& button)
{
    CRect r = button;
    // For a button from 0, 0 to 24, 24 the top moves to 16, and the inset leaves 2, 18 to 22, 22.
    r.top += button.Height() * 2 / 3;
    r.DeflateRect(2, 2);
    return r;
}

bool CColorSwatchButton::ShowsSample()
{
    return GetToolbarButtonServices().activeToolCommand() == kPainterToolCommand;
}

void DrawStyleSwatch(wxDC& dc, const CRect& r)
{
    // A throwaway layout lends the object its track list; declared first, it outlives the object.
    Layout layout;
    auto obj = std::make_unique<ScnObj>(&layout.GetTracks(), r, SCN_RECT);
    ScnObjStyle style = GetPainterStyle();
    style.lineWidth = 2;
    // A style without paint would draw nothing at all.
    if (style.line.Is(PaintKind::None) && style.fill.Is(PaintKind::None))
        style.line.kind = static_cast<int32_t>(PaintKind::Solid);
    obj->SetStyle(style);
    obj->Draw(dc);
}

void ShadeColor(COLORREF& color, bool lighter)
{
    // 0 stands for not yet read. With "1,0.2" the factor is 0.2, so luminance 0.5 becomes 0.6 or
    // 0.4, and 0.9 made lighter is held at 1.0. Without a comma the luminance stays as it is.
    static double factor = 0;
    if (factor == 0) {
        const CString text = GetSettings()[SettingNo::CylinderShading].value;
        const int comma = text.Find(',');
        factor = comma < 0 ? 0.0 : StrToDouble(text.Mid(comma + 1));
    }
    Hls hls = ColorToHls(color);
    hls.l = std::clamp(hls.l * (lighter ? 1 + factor : 1 - factor), 0.0, 1.0);
    color = HlsToColor(hls);
}
