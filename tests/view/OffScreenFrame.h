// A frame for the control tests of this folder: shown, so that the toolkit
// lays it out and mouse grabs work, but away from the visible screen and
// without the keyboard focus, which the window tests of other folders use
// at the same time.
#pragma once

#include <wx/frame.h>
#include <wx/panel.h>

#include "ui/ScreenGrab.h"

struct OffScreenFrame {
    wxFrame* frame = nullptr;
    // Controls go on the panel: a frame would stretch a sole child over itself.
    wxPanel* panel = nullptr;

    void Create(const wxSize& size)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "test", wxPoint(-3000, -3000), size);
        panel = new wxPanel(frame);
    }
    void Show()
    {
        frame->ShowWithoutActivating();
        uitest::Settle(100);
    }
    void Destroy() { frame->Destroy(); }
};
