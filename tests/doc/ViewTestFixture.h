// The fixture of the layout view tests: a document opened in its real
// child frame, its view at one pixel per layout unit.
#pragma once

#include <wx/event.h>
#include <wx/mdi.h>

#include "doc/DocTestFixture.h"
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
