// The fixture of the layout view tests: a document opened in its real
// child frame, its view at one pixel per layout unit.
#pragma once

#include <cmath>

#include <wx/event.h>
#include <wx/mdi.h>

#include "doc/DocTestFixture.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "ui/ScreenGrab.h"
#include "view/KZMView.h"

namespace doctest {

class ViewTest : public DocTest {
protected:
    // The small two-track layout, sized w × h when both are given; null
    // when it does not open.
    CKZMView* OpenView(int w = 0, int h = 0)
    {
        const fs::path p = dir.Path() / "View.kzm";
        MakeLayoutFile(p, "View");
        CKZMView* view = ViewOf(Open(p));
        if (!view)
            return nullptr;
        Layout& layout = view->GetKZMDoc()->GetLayout();
        if (w > 0 && h > 0) {
            layout.SetWidth(w);
            layout.SetHeight(h);
        }
        layout.SetZoom(1.0);
        view->SetZoom(1.0f);
        view->OnInitialUpdate();
        return view;
    }
    // A copy of the shipped sample layout.
    CKZMView* OpenSample()
    {
        const fs::path p = dir.Path() / "Sample.kzm";
        fs::copy_file(fs::path(VM_SOURCE_DIR) / "data/Layouts/Sample.kzm", p);
        return ViewOf(Open(p));
    }

    // The main window at the top left of the display with the view's
    // frame inside it at 640 x 400, for tests that look at the screen.
    static void PlaceOnScreen(CKZMView& view)
    {
        wxWindow* top = wxTheApp->GetTopWindow();
        if (!top)
            return;
        top->SetPosition(wxPoint(0, 0));
        top->SetClientSize(720, 480);
        // The bars docked above the layouts add their own height.
        if (auto* frame = dynamic_cast<wxMDIParentFrame*>(top); frame && frame->GetClientWindow()) {
            uitest::Settle(100);
            top->SetClientSize(720, 480 + frame->GetClientWindow()->GetPosition().y);
        }
        view.GetFrame()->SetClientSize(640, 400);
        uitest::Settle(300);
    }

    // The sample in its window on the display (PlaceOnScreen), fitted to it.
    CKZMView* OpenSampleOnScreen()
    {
        CKZMView* view = OpenSample();
        if (view) {
            PlaceOnScreen(*view);
            view->FitToWindow();
            uitest::Settle(200);
        }
        return view;
    }

    // A mouse event at the client pixel through the view's own routing.
    static void SendMouse(CKZMView& view, wxEventType type, const wxPoint& at)
    {
        wxMouseEvent e(type);
        e.m_x = at.x;
        e.m_y = at.y;
        e.m_leftDown = type == wxEVT_LEFT_DOWN;
        e.SetEventObject(view.GetCanvas());
        view.GetCanvas()->GetEventHandler()->ProcessEvent(e);
    }

    // A straight track whose middle is in the window and under no car, at
    // least minPixels long on screen; 0 when none.
    static int FindClearTrack(CKZMView& view, CPoint& middle, int minPixels = 0)
    {
        Tracks& tracks = view.GetLayout()->GetTracks();
        const wxSize client = view.GetClientPixels();
        for (CObj* obj : tracks.GetTrackList().Items()) {
            auto* track = dynamic_cast<Track*>(obj);
            if (!track || track->type != RRT_STR || track->IsHidden())
                continue;
            const CPoint a = track->GetEndPoint(0);
            const CPoint b = track->GetEndPoint(1);
            const CPoint m((a.x + b.x) / 2, (a.y + b.y) / 2);
            const wxPoint pixel = view.GetMapping().ToDevice(m);
            const wxPoint span = view.GetMapping().ToDevice(b) - view.GetMapping().ToDevice(a);
            if (std::hypot(span.x, span.y) < minPixels)
                continue;
            if (pixel.x < 20 || pixel.y < 20 || pixel.x > client.x - 20 || pixel.y > client.y - 20)
                continue;
            int trainIndex = -1;
            int carIndex = -1;
            int found = 0;
            if (view.FindCarAtPoint(m, trainIndex, carIndex, true,
                                    static_cast<int>(view.PixelsToLayout(40))))
                continue;
            if (!view.FindTrackAtPoint(m, found, true, static_cast<int>(view.PixelsToLayout(4))) ||
                found != track->id)
                continue;
            middle = m;
            return track->id;
        }
        return 0;
    }

private:
    static CKZMView* ViewOf(CKZMDoc* doc)
    {
        CKZMView* view = doc ? doc->GetFirstView() : nullptr;
        if (view) {
            view->GetFrame()->SetClientSize(800, 500);
            Pump();
        }
        return view;
    }
};

} // namespace doctest
