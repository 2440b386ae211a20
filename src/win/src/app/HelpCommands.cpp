#include "app/HelpCommands.h"

#include <filesystem>
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/combobox.h>
#include <wx/splitter.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/html/htmlfilt.h>
#include <wx/html/htmlwin.h>
#include <wx/stream.h>

#include "MessageBox.h"
#include "app/AppWindowServices.h"
#include "app/HelpTopics.h"
#include "app/KZMApp.h"
#include "doc/KZMDoc.h"
#include "foundation/Settings.h"
#include "kit/Dialog.h"
#include "kit/WinUtils.h"
#include "track/Layout.h"
#include "trains/Trains.h"

namespace {

// The support page's path below the web server.
constexpr const char* kFaqPagePath = "Site3/faq.html";

// The one viewer, with the book it has read and the window it belongs to.
struct HelpViewer {
    std::unique_ptr<wxHtmlHelpController> controller;
    CString book;
    wxWindow* owner = nullptr;
};

HelpViewer& Viewer()
{
    static HelpViewer viewer;
    return viewer;
}

bool FileExists(const CString& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path.str(), ec);
}

// The desktop's type database may call ".htm" pages something else than
// HTML, and some pages of the book have names that end in words: every
// file whose name holds ".htm" is read as HTML.
class CHelpPageFilter : public wxHtmlFilter {
public:
    bool CanRead(const wxFSFile& file) const override
    {
        const wxString name = file.GetLocation().BeforeFirst('#').AfterLast('/').Lower();
        return name.Contains(".htm");
    }
    // The book's pages are UTF-8.
    wxString ReadFile(const wxFSFile& file) const override
    {
        wxInputStream* in = file.GetStream();
        std::string bytes;
        char buffer[4096];
        while (in && !in->Eof()) {
            in->Read(buffer, sizeof buffer);
            if (in->LastRead() == 0)
                break;
            bytes.append(buffer, in->LastRead());
        }
        return wxString::FromUTF8(bytes);
    }
};

// The pages of the books in the window take the size of their book, as
// they would once shown, so that nothing in them is laid out at no size.
void SizeHelpBookPages(wxWindow& window)
{
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(&window))
        for (size_t i = 0; i < book->GetPageCount(); ++i)
            if (wxWindow* page = book->GetPage(i)) {
                page->SetSize(book->GetClientSize());
                page->Layout();
            }
    for (wxWindow* child : window.GetChildren())
        SizeHelpBookPages(*child);
}

// The pages of a book keep the width they were given when the book widens.
void WidenHelpBookPages(wxWindow& window, int more)
{
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(&window))
        for (size_t i = 0; i < book->GetPageCount(); ++i)
            if (wxWindow* page = book->GetPage(i)) {
                page->SetSize(page->GetSize().x + more, page->GetSize().y);
                page->Layout();
            }
    for (wxWindow* child : window.GetChildren())
        WidenHelpBookPages(*child, more);
}

// The toolkit's help window lays its bookmarks box out narrower than the
// "(bookmarks)" it shows: the box fills the width of the contents side, so
// that side is widened until the box holds its text. The side never takes
// more than half the window.
void WidenSideToBoxText(wxComboBox& combo)
{
    const int missing = combo.GetSizeFromText(combo.GetValue()).x - combo.GetSize().x;
    wxWindow* side = &combo;
    while (side->GetParent() && !dynamic_cast<wxSplitterWindow*>(side->GetParent()))
        side = side->GetParent();
    auto* splitter = dynamic_cast<wxSplitterWindow*>(side->GetParent());
    if (missing > 0 && splitter && splitter->GetWindow1() == side &&
        splitter->GetSashPosition() + missing <= splitter->GetSize().x / 2) {
        splitter->SetSashPosition(splitter->GetSashPosition() + missing);
        WidenHelpBookPages(*side, missing);
    }
}

// The toolkit narrows the box again once it places the contents side's
// tabs, which it does after the window shows: each new width of the box is
// looked at again.
void WidenBoxesToTheirText(wxWindow& window, bool watch)
{
    for (wxWindow* child : window.GetChildren()) {
        if (auto* combo = dynamic_cast<wxComboBox*>(child)) {
            if (watch)
                combo->Bind(wxEVT_SIZE, [combo](wxSizeEvent& event) {
                    event.Skip();
                    combo->CallAfter([combo] { WidenSideToBoxText(*combo); });
                });
            WidenSideToBoxText(*combo);
        }
        WidenBoxesToTheirText(*child, watch);
    }
}

// The toolkit's help window gives its parts their sizes only once it is
// shown, so GTK would first lay them out at no size at all (the contents
// tree's scroll bars complain): the frame is made as the toolkit makes it,
// then its parts are sized before it shows.
class CHelpViewerController : public wxHtmlHelpController {
public:
    using wxHtmlHelpController::wxHtmlHelpController;

protected:
    wxHtmlHelpFrame* CreateHelpFrame(wxHtmlHelpData* data) override
    {
        auto* frame = new wxHtmlHelpFrame(data);
        frame->SetController(this);
        frame->SetTitleFormat(m_titleFormat);
        frame->Create(GetParentWindow(), wxID_ANY, wxEmptyString, m_FrameStyle, m_Config,
                      m_ConfigRoot);
        frame->SetShouldPreventAppExit(m_shouldPreventAppExit);
        KeepLayoutThroughFramingSizes(*frame);
        frame->SendSizeEvent();
        SizeHelpBookPages(*frame);
        WidenBoxesToTheirText(*frame, true);
        m_helpFrame = frame;
        return frame;
    }
};

void OnOwnerDestroyed(wxWindowDestroyEvent& event)
{
    event.Skip();
    if (event.GetWindow() == Viewer().owner)
        CloseHelpViewer();
}

// The viewer over the book, made on first use. Its window belongs to the
// main window and must not outlive it: the viewer goes when the main window
// does.
wxHtmlHelpController* ViewerFor(const CString& book)
{
    HelpViewer& v = Viewer();
    if (v.controller && v.book == book)
        return v.controller.get();
    CloseHelpViewer();
    static const bool filtered = [] {
        wxHtmlWindow::AddFilter(new CHelpPageFilter); // the toolkit owns it
        return true;
    }();
    (void)filtered;
    wxWindow* owner = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    std::unique_ptr<wxHtmlHelpController> controller =
        std::make_unique<CHelpViewerController>(wxHF_DEFAULT_STYLE, owner);
    if (!controller->AddBook(wxFileName(wxString::FromUTF8(book.c_str())), false))
        return nullptr;
    v.controller = std::move(controller);
    v.book = book;
    v.owner = owner;
    if (owner)
        owner->Bind(wxEVT_DESTROY, &OnOwnerDestroyed);
    return v.controller.get();
}

} // namespace

bool ShowHelpFilePage(const CString& page)
{
    const CString book = HelpBookPath();
    if (!FileExists(book)) {
        AfxMessageBox("Cannot find help file " + book);
        return false;
    }
    wxHtmlHelpController* viewer = ViewerFor(book);
    if (!viewer) {
        AfxMessageBox("Cannot read help file " + book);
        return false;
    }
    const bool shown = viewer->Display(wxString::FromUTF8(page.c_str()));
    if (wxWindow* frame = viewer->GetFrame())
        WidenBoxesToTheirText(*frame, false);
    return shown;
}

bool ShowHelpPage(int topic)
{
    return ShowHelpFilePage(HelpPageForTopic(topic));
}

void RegisterDialogHelp()
{
    SetDialogHelpShower([](int topic) { GetAppWindowServices().ShowHelpPage(topic); });
}

void UnregisterDialogHelp()
{
    SetDialogHelpShower(nullptr);
}

void OnHelpContents()
{
    ShowHelpFilePage(kHelpContentsPage);
}

CString HomePageAddress()
{
    const CString server = GetWebServerAddress();
    return server.IsEmpty() ? server : server + "/";
}

CString FaqPageAddress()
{
    return WebServerUrl(kFaqPagePath);
}

namespace {

void OpenWebPage(const CString& address)
{
    if (address.IsEmpty()) {
        AfxMessageBox("No web site address is set (setting WebServerAddress).");
        return;
    }
    ShellOpen(address);
}

// The front layout takes the trains and scenery of another open layout.
void RunCopyFeaturesTest()
{
    const char* question = "Copy Features Test!  Requires two layouts open:\n\n"
                           "   Front: track only, newly imported from AR (no trains)\n"
                           "   Rear: previously imported, now with trains and scenery\n\n"
                           "Ready to proceed?";
    if (AfxMessageBox(question, MB_YESNO) != IDYES)
        return;
    CKZMApp* app = GetKZMApp();
    CKZMDoc* front = app ? app->GetActiveDoc() : nullptr;
    if (!front || front->GetLayout().GetTrains().GetCount() != 0) {
        AfxMessageBox("Invalid front layout: must have zero trains");
        return;
    }
    CKZMDoc* rear = app->FindOtherOpenDoc(front);
    if (!rear) {
        AfxMessageBox("No rear layout");
        return;
    }
    front->GetLayout().CopyFeaturesFrom(rear->GetLayout());
    front->Modify(true);
    front->Refresh();
}

} // namespace

void OnWebsite()
{
    if (!GetSettings().GetBool(SettingNo::CopyFeatsTest)) {
        OpenWebPage(HomePageAddress());
        return;
    }
    RunCopyFeaturesTest();
}

void OnFaq()
{
    OpenWebPage(FaqPageAddress());
}

wxHtmlHelpController* GetHelpViewer()
{
    return Viewer().controller.get();
}

void CloseHelpViewer()
{
    HelpViewer& v = Viewer();
    if (v.owner)
        v.owner->Unbind(wxEVT_DESTROY, &OnOwnerDestroyed);
    v.controller.reset();
    v.book.Empty();
    v.owner = nullptr;
}
