#include "guide/GuideShot.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/toplevel.h>

#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "doc/KZMDoc.h"
#include "kit/ModalRun.h"
#include "kit/ScreenPixel.h"
#include "ui/ReadableCheck.h"
#include "ui/ScreenGrab.h"
#include "view/KZMView.h"

#include <gtk/gtk.h>

namespace guide {

namespace {

bool g_shotTaken = false;

wxString Plain(const wxString& label)
{
    return wxMenuItem::GetLabelText(label).Trim().Trim(false);
}

wxMenuItem* FindItem(wxMenu& menu, const char* label)
{
    for (wxMenuItem* item : menu.GetMenuItems())
        if (!item->IsSeparator() && Plain(item->GetItemLabel()) == wxString::FromUTF8(label))
            return item;
    return nullptr;
}

std::string PathText(std::initializer_list<const char*> path)
{
    std::string text;
    for (const char* p : path)
        text += (text.empty() ? "" : " > ") + std::string(p);
    return text;
}

// The window with the frame the window manager drew round it, in screen
// coordinates; the window's own rectangle where the display has no frames.
wxRect OuterRect(wxWindow& top)
{
    GtkWidget* widget = top.GetHandle();
    GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!window)
        return top.GetScreenRect();
    GdkRectangle r{};
    gdk_window_get_frame_extents(window, &r);
    return r.width > 0 && r.height > 0 ? wxRect(r.x, r.y, r.width, r.height) : top.GetScreenRect();
}

void Write(wxImage image, const std::string& name)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    ASSERT_TRUE(image.IsOk()) << name << ": the screen could not be read";
    if (image.HasAlpha())
        image.ClearAlpha();
    wxFileName path(wxString::FromUTF8(PicturesFolder()), wxString::FromUTF8(name) + ".png");
    path.Mkdir(wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    ASSERT_TRUE(image.SaveFile(path.GetFullPath(), wxBITMAP_TYPE_PNG)) << path.GetFullPath().utf8_string();
    std::printf("picture %s: %dx%d\n", path.GetFullPath().utf8_str().data(), image.GetWidth(), image.GetHeight());
}

void ReportFaults(wxWindow& top, const std::string& name)
{
    auto* tlw = dynamic_cast<wxTopLevelWindow*>(&top);
    if (!tlw)
        return;
    const std::vector<std::string> faults = uitest::ReadabilityFaults(*tlw);
    if (!faults.empty())
        std::fprintf(stderr, "readability faults in \"%s\" (%s.png):\n%s\n", tlw->GetTitle().utf8_str().data(),
                     name.c_str(), uitest::JoinFaults(faults).c_str());
}

// The picture is taken once the window is on top and its drawing done.
void BringForward(wxWindow& top)
{
    top.Raise();
    top.Refresh();
    top.Update();
    WaitUntilShown(top);
    Settle(500);
}

} // namespace

CMainFrame& MainWindow()
{
    return *GetKZMApp()->MainFrame();
}

CKZMDoc* SampleDoc()
{
    for (CKZMDoc* doc : CKZMDoc::GetOpenDocuments())
        if (wxFileName(doc->GetFilename()).GetName() == "Sample")
            return doc;
    return nullptr;
}

CKZMView* SampleView()
{
    CKZMDoc* doc = SampleDoc();
    return doc ? doc->GetFirstView() : nullptr;
}

bool ChooseMenu(std::initializer_list<const char*> path)
{
    wxMenuBar* bar = MainWindow().GetMenuBar();
    if (!bar || path.size() < 2) {
        ADD_FAILURE() << "no menu bar for " << PathText(path);
        return false;
    }
    auto step = path.begin();
    const int top = bar->FindMenu(wxString::FromUTF8(*step));
    if (top == wxNOT_FOUND) {
        ADD_FAILURE() << "no menu \"" << *step << "\" for " << PathText(path);
        return false;
    }
    wxMenu* menu = bar->GetMenu(top);
    wxMenuItem* item = nullptr;
    for (++step; step != path.end(); ++step) {
        // Opening a menu asks each of its items whether it is enabled.
        menu->UpdateUI(&MainWindow());
        item = FindItem(*menu, *step);
        if (!item || !item->IsEnabled()) {
            ADD_FAILURE() << "\"" << *step << "\" is " << (item ? "not enabled" : "not in the menu") << " in "
                          << PathText(path);
            return false;
        }
        if (std::next(step) != path.end()) {
            menu = item->GetSubMenu();
            if (!menu) {
                ADD_FAILURE() << "\"" << *step << "\" has no menu in " << PathText(path);
                return false;
            }
        }
    }
    const int checked = item->IsCheckable() ? !item->IsChecked() : -1;
    item->GetMenu()->SendEvent(item->GetId(), checked);
    Settle(100);
    return true;
}

bool WaitFor(const std::function<bool()>& done)
{
    return uitest::SettleUntil(done);
}

void Settle(int milliseconds)
{
    uitest::Settle(milliseconds);
}

bool WaitUntilShown(wxWindow& window)
{
    return uitest::WaitUntilPlaced(window);
}

void SaveGuidePicture(wxWindow& top, const std::string& name)
{
    wxWindow& frame = *wxGetTopLevelParent(&top);
    BringForward(frame);
    ReportFaults(frame, name);
    Write(GrabScreenRect(OuterRect(frame)), name);
}

void SaveGuidePictureOf(wxWindow& shown, const wxRect& screenRect, const std::string& name)
{
    wxWindow& frame = *wxGetTopLevelParent(&shown);
    BringForward(frame);
    ReportFaults(frame, name);
    Write(GrabScreenRect(screenRect), name);
}

void OnNextModal(std::function<void(wxDialog&)> shoot)
{
    ScriptedDialogs* dialogs = ScriptedDialogs::Active();
    ASSERT_NE(dialogs, nullptr);
    g_shotTaken = false;
    dialogs->Answer([shoot = std::move(shoot)](wxDialog& dialog) {
        EXPECT_TRUE(WaitUntilShown(dialog)) << dialog.GetTitle().utf8_string();
        shoot(dialog);
        g_shotTaken = true;
        if (dialog.IsModal())
            PressEscape(dialog);
        if (dialog.IsModal())
            dialog.EndModal(dialog.GetEscapeId() == wxID_ANY ? wxID_CANCEL : dialog.GetEscapeId());
    });
}

void ShootModal(const std::function<void()>& open, const std::string& name,
                const std::function<void(wxDialog&)>& prepare)
{
    OnNextModal([name, prepare](wxDialog& dialog) {
        if (prepare)
            prepare(dialog);
        SaveGuidePicture(dialog, name);
    });
    open();
    EXPECT_TRUE(WaitFor([] { return g_shotTaken; })) << name << ": no dialog came";
    Settle(200);
}

bool ShotTaken()
{
    return g_shotTaken;
}

wxTopLevelWindow* FindShownWindow(const wxString& title)
{
    for (wxWindow* w : wxTopLevelWindows) {
        auto* tlw = dynamic_cast<wxTopLevelWindow*>(w);
        if (tlw && tlw != &MainWindow() && tlw->IsShown() && tlw->GetTitle() == title)
            return tlw;
    }
    return nullptr;
}

wxTopLevelWindow* WaitForWindow(const wxString& title)
{
    wxTopLevelWindow* found = nullptr;
    if (!WaitFor([&] { return (found = FindShownWindow(title)) != nullptr; })) {
        ADD_FAILURE() << "no window \"" << title.utf8_string() << "\" came";
        return nullptr;
    }
    WaitUntilShown(*found);
    return found;
}

std::string PicturesFolder()
{
    const char* dir = std::getenv("VM_GUIDE_PICTURES");
    return dir && *dir ? std::string(dir) : std::string(VM_SOURCE_DIR "/docs/images");
}

} // namespace guide
