// Helpers of the UI tests: letting queued events run, taking a window's
// picture from the display, saving it, and comparing two pictures.
#pragma once

#include <cstdlib>
#include <string>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "common/WaitBound.h"

namespace uitest {

// Runs queued events and idle handling (which also deletes destroyed
// windows) without entering the application's main loop.
inline void Pump(int rounds = 20)
{
    for (int i = 0; i < rounds; ++i) {
        wxTheApp->ProcessPendingEvents();
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
            while (loop->Pending())
                loop->Dispatch();
        wxTheApp->ProcessIdle();
        wxMilliSleep(5);
    }
}

// Runs events until the condition holds or the time is up.
template <class Condition>
bool PumpUntil(Condition done, int milliseconds = kWaitMs)
{
    for (int waited = 0; waited < milliseconds; waited += 10) {
        if (done())
            return true;
        Pump(2);
    }
    return done();
}

// Presses a dialog's button as a click does: the event starts at the button.
// False when the window has no control of that id.
inline bool ClickButton(wxWindow& dialog, int id)
{
    wxWindow* button = dialog.FindWindow(id);
    if (!button)
        return false;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    return true;
}

// The window as the display shows it (client area and frame as drawn).
inline wxImage Snapshot(wxWindow& window)
{
    window.Raise();
    window.Update();
    Pump(10);
    const wxRect r = window.GetScreenRect();
    wxBitmap bitmap(r.width, r.height, 24);
    wxMemoryDC mem(bitmap);
    wxScreenDC screen;
    mem.Blit(0, 0, r.width, r.height, &screen, r.x, r.y);
    mem.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

// Where screenshots go: VM_SCREENSHOT_DIR, else ui-screenshots in the
// working folder (the build folder under ctest).
inline wxString ScreenshotPath(const wxString& name)
{
    const char* dir = std::getenv("VM_SCREENSHOT_DIR");
    wxFileName path(dir && *dir ? wxString::FromUTF8(dir) : wxString("ui-screenshots"), name + ".png");
    path.Mkdir(wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return path.GetFullPath();
}

inline bool SaveScreenshot(const wxImage& image, const wxString& name)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    return image.IsOk() && image.SaveFile(ScreenshotPath(name), wxBITMAP_TYPE_PNG);
}

// How far two pictures differ: the share of pixels whose colours differ by
// more than `threshold` in some channel, after centring the smaller on the
// larger; 1 when their sizes differ by more than `slack` pixels.
inline double DifferentPixelShare(const wxImage& a, const wxImage& b, int threshold = 48, int slack = 8)
{
    if (!a.IsOk() || !b.IsOk())
        return 1.0;
    if (std::abs(a.GetWidth() - b.GetWidth()) > slack || std::abs(a.GetHeight() - b.GetHeight()) > slack)
        return 1.0;
    const int w = std::min(a.GetWidth(), b.GetWidth());
    const int h = std::min(a.GetHeight(), b.GetHeight());
    long differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int d = std::max({std::abs(a.GetRed(x, y) - b.GetRed(x, y)),
                                    std::abs(a.GetGreen(x, y) - b.GetGreen(x, y)),
                                    std::abs(a.GetBlue(x, y) - b.GetBlue(x, y))});
            if (d > threshold)
                ++differing;
        }
    return static_cast<double>(differing) / (static_cast<double>(w) * h);
}

} // namespace uitest
