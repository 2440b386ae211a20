// The main frame's look and its caption strip: the look's colours handed to
// the docking manager's art, the tool bars, the strip and the frame, and the
// strip made anew with the quick-access buttons of the moment.
#include <vector>

#include <wx/aui/framemanager.h>
#include <wx/aui/dockart.h>
#include <wx/mdi.h>
#include <wx/statusbr.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>

#include "app/CaptionBar.h"
#include "app/CommandImages.h"
#include "app/MainFrame.h"
#include "app/VLToolBar.h"
#include "foundation/ResourceStrings.h"
#include "kit/CommandIds.h"
#include "kit/ToolbarButtons.h"

// Works out the new look from the style and the present manager, then hands it to the bars.
void CMainFrame::ApplyVisualStyle(const FrameStyleInfo& info)
{
    wxBusyCursor wait;
    {
        // The inner block ends the lock before Refresh and Update, which could not paint the frame
        // while it is held.
        wxWindowUpdateLocker hold(this);
        m_look = ComputeFrameLook(info, m_look.manager);
        ApplyLookToBars();
    }
    Refresh(true);
    Update();
}

// Reads m_look, so that must be set first. Parts not made yet are skipped; the full-screen bar and
// the caption strip take the look when they are made.
void CMainFrame::ApplyLookToBars()
{
    const FramePalette& p = m_look.palette;
    if (wxAuiDockArt* art = m_aui.GetArtProvider()) {
        art->SetColour(wxAUI_DOCKART_BACKGROUND_COLOUR, ToWxColour(p.background));
        art->SetColour(wxAUI_DOCKART_SASH_COLOUR, ToWxColour(p.background));
        art->SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_COLOUR, ToWxColour(p.caption));
        art->SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_GRADIENT_COLOUR, ToWxColour(p.captionGradient));
        art->SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_TEXT_COLOUR, ToWxColour(p.captionText));
        art->SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_COLOUR, ToWxColour(p.inactiveCaption));
        // Both ends of the inactive gradient get the same colour, so an inactive caption looks
        // flat even with gradients on.
        art->SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_GRADIENT_COLOUR, ToWxColour(p.inactiveCaption));
        art->SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_TEXT_COLOUR, ToWxColour(p.captionText));
        art->SetColour(wxAUI_DOCKART_BORDER_COLOUR, ToWxColour(p.border));
        art->SetColour(wxAUI_DOCKART_GRIPPER_COLOUR, ToWxColour(p.border));
        art->SetMetric(wxAUI_DOCKART_GRADIENT_TYPE,
                       m_look.gradientCaptions ? wxAUI_GRADIENT_VERTICAL : wxAUI_GRADIENT_NONE);
    }
    // The layouts' tabs keep the desktop's colours, so that their titles read.
    SetBackgroundColour(ToWxColour(p.background));
    for (int id = ID_TB_FIRST; id <= ID_TB_LAST; ++id)
        if (CVLToolBar* bar = GetToolBarById(id); bar && bar->GetHandle())
            SetToolBarBaseColour(*bar, ToWxColour(p.bar));
    if (m_fullScreenBar)
        SetToolBarBaseColour(*m_fullScreenBar, ToWxColour(p.bar));
    if (m_captionBar)
        m_captionBar->SetLook(m_look);
    // Runs last, so that the manager lays out and repaints with all the new colours in place.
    m_aui.Update();
}

// With full set, the strip is destroyed and made anew with its buttons. Otherwise the present
// strip only gets the look and its tabs brought up to date.
void CMainFrame::RebuildCaptionBar(bool full)
{
    wxWindowUpdateLocker hold(this);
    if (full) {
        if (m_captionBar) {
            // The manager must let go of the pane before the window is destroyed, or it would keep
            // a pointer to a dead window.
            m_aui.DetachPane(m_captionBar);
            m_captionBar->Destroy();
            m_captionBar = nullptr;
        }
        m_captionBar = new CCustomCaptionBar(*this, this);
        // The pane starts hidden during full screen, where OnFullScreen has hidden everything but
        // the layouts.
        m_aui.AddPane(m_captionBar, wxAuiPaneInfo()
                                        .Name("CaptionBar")
                                        .Top()
                                        .Layer(20) // outside the tool bars (layer 10)
                                        .Row(0)
                                        .CaptionVisible(false)
                                        .PaneBorder(false)
                                        .Gripper(false)
                                        .Floatable(false)
                                        .Movable(false)
                                        .DockFixed()
                                        .Resizable(false)
                                        .CloseButton(false)
                                        .MinSize(-1, CCustomCaptionBar::kHeight)
                                        .BestSize(-1, CCustomCaptionBar::kHeight)
                                        .Show(!IsFullScreen()));
    }
    if (!m_captionBar)
        return;
    m_captionBar->SetLook(m_look);
    // Only a new strip gets buttons; on a kept one this would add them a second time.
    if (full)
        AddQatCaptionButtons(*m_captionBar, m_qatList);
    m_captionBar->UpdateTabs();
    m_aui.Update();
}

void CMainFrame::AddQatCaptionButtons(CCustomCaptionBar& bar, const QatList& list)
{
    const std::vector<QATItem>& items = list.Items();
    // The list is walked from the back: items A, B and C reach the bar as C, B, A. Items that are
    // switched off or have no image are passed over.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->shown || !FindCommandImage(it->command))
            continue;
        CCustomCaptionBar::QatButton button;
        button.command = it->command;
        button.icon = CommandImage(it->command, wxSize(20, 20));
        // The string table holds the description, a line break, then the tip.
        const CString text = LoadResString(it->command);
        const int newline = text.Find('\n');
        const CString label = it->label;
        // "Save the layout\nSave" gives the description "Save the layout" and the tip "Save".
        // Without a line break the whole text is the description and the label is the tip; with no
        // text at all the label serves as both.
        button.description = wxString::FromUTF8((newline < 0 ? (text.IsEmpty() ? label : text)
                                                             : text.Left(newline)).c_str());
        button.tip = wxString::FromUTF8((newline < 0 ? label : text.Mid(newline + 1)).c_str());
        bar.AddQatButton(button);
    }
}

