/*
 * Shows the splash window during start-up and, as it goes away, may send the commands that open
 * the start document. CreateSplashScreen makes the one instance, kept in theSplash, and binds two
 * application-wide handlers that keep it in front of the main window and end it with that window.
 * The close timer, a key, a click, OK and Cancel lead to Dismiss, which hides the window but does
 * not destroy it; DeleteSplashScreen does that. The free functions do nothing to a splash that
 * does not exist, so start-up can call them without checking.
 */
#include "app/SplashScreen.h"

#include <wx/app.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "ProgramName.h"
#include "app/KZMApp.h"
#include "app/ShellArtwork.h"
#include "app/StartupRules.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/CommandIds.h"
#include "kit/DlgItemResizer.h"

CSplashScreen* theSplash = nullptr;

namespace {

constexpr int kNameId = 1082;
constexpr int kVersionId = 1101;
constexpr int kStatusId = 1084;
constexpr int kEditionMarkCtl = 1422;

// The client area is laid out again over this rectangle.
const CRect kSplashRect(-3, -3, 369, 299);

void SendToMainWindow(int commandId)
{
    if (CKZMApp* app = GetKZMApp())
        app->SendMainCommand(commandId);
}

// The main window going also takes the splash screen, which would keep the
// program running while it is shown.
void OnWindowDestroyed(wxWindowDestroyEvent& event)
{
    event.Skip();
    // The window is no longer a frame here: it is known by its address.
    CKZMApp* app = GetKZMApp();
    wxWindow* frame = app ? app->MainFrame() : nullptr;
    if (theSplash && frame && event.GetWindow() == frame)
        DeleteSplashScreen();
}

// The main window comes up while the splash screen is shown: the splash
// stays in front of it.
void OnWindowShown(wxShowEvent& event)
{
    event.Skip();
    if (theSplash && theSplash->IsShown() && event.IsShown() &&
        dynamic_cast<CMainFrame*>(event.GetEventObject()))
        theSplash->Raise();
}

} // namespace

CSplashScreen::CSplashScreen(wxWindow* parent)
    : CDialog(kTemplateId, parent), sendCommand(SendToMainWindow), m_closeTimer(this, kCloseTimerId)
{
    // The texts are set before there is a window; DoDataExchange carries them to the controls
    // later.
    m_name = kProgramName;
    m_version = CString("Version ") + GetVersionText();
    Bind(wxEVT_TIMER, &CSplashScreen::OnCloseTimer, this, kCloseTimerId);
    // Bound after the dialog's own key handling, so it comes first.
    Bind(wxEVT_CHAR_HOOK, &CSplashScreen::OnUserInput, this);
    Bind(wxEVT_KEY_DOWN, &CSplashScreen::OnUserInput, this);
    Bind(wxEVT_LEFT_DOWN, &CSplashScreen::OnUserInput, this);
    Bind(wxEVT_PAINT, &CSplashScreen::OnPaint, this);
}

CSplashScreen::~CSplashScreen()
{
    // Covers a window destroyed by another route than DeleteSplashScreen, which clears the pointer
    // itself beforehand.
    if (theSplash == this)
        theSplash = nullptr;
}

bool CSplashScreen::Create()
{
    if (!CDialog::Create(kTemplateId, GetParentWindow()))
        return false;
    // A wxTimer started this way repeats, so Dismiss has to stop it; otherwise the start document
    // would be opened again every four seconds. Time counts from here, not from the moment the
    // window is shown.
    m_closeTimer.Start(kCloseAfterMs);
    return true;
}

void CSplashScreen::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, kNameId, m_name);
    DDX_Text(dx, kVersionId, m_version);
    DDX_Text(dx, kStatusId, m_status);
}

bool CSplashScreen::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetBackgroundColour(ShellBackgroundColour());
    // Sizes are in pixels; a width of 0 lets the font choose its own.
    m_nameFont = wxFont(wxSize(0, 14), wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
    m_textFont = wxFont(wxSize(0, 10), wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    for (int id : {kNameId, kVersionId, kStatusId}) {
        if (wxWindow* text = GetDlgItem(id)) {
            text->SetFont(id == kNameId ? m_nameFont : m_textFont);
            text->SetForegroundColour(ShellTextColour());
        }
    }
    for (int id : {kNameId, kVersionId, kStatusId, kEditionMarkCtl})
        if (wxWindow* control = GetDlgItem(id))
            ScaleControlToRect(this, control, kSplashRect);
    if (auto* mark = GetDlgItemAs<wxStaticBitmap>(kEditionMarkCtl)) {
        mark->SetBitmap(GetShellArtwork(kEditionMarkId));
        // The mark always gets its bitmap, but it is visible only when the ForeignVersion setting
        // contains "UK".
        mark->Show(StrContains(GetSettings()[SettingNo::ForeignVersion].value, "UK", true));
    }
    // The picture and the texts take clicks too.
    for (wxWindow* child : GetChildren())
        child->Bind(wxEVT_LEFT_DOWN, &CSplashScreen::OnUserInput, this);
    // From -3 to 369 is 372 and from -3 to 299 is 302, exactly the size of the splash picture.
    // Change the two together.
    PlaceCentred(*this, wxSize(kSplashRect.Width(), kSplashRect.Height()));
    return true;
}

void CSplashScreen::SetStatusText(const CString& text)
{
    m_status = text;
    UpdateData(false);
    if (wxWindow* status = GetDlgItem(kStatusId)) {
        RefreshRect(status->GetRect());
        // Paints now instead of at the next turn of the event loop, so the text appears even while
        // start-up is busy.
        Update();
    }
}

void CSplashScreen::Dismiss()
{
    // Timer and window go first, because the commands below may take long or open windows of their
    // own; input arriving meanwhile finds the splash hidden and is ignored by OnUserInput. Dismiss
    // itself has no such check and sends the commands on every call while openStartDocument is
    // set.
    m_closeTimer.Stop();
    Hide();
    if (!openStartDocument || !sendCommand)
        return;
    const Settings& s = GetSettings();
    const StartDocumentPlan plan = PlanSplashStartDocument(s.GetBool(SettingNo::ShowLastLayout),
                                                           s.GetBool(SettingNo::ShowOpenDlg));
    // Both can apply: the recent layout is then opened before the layout list.
    if (plan.openFirstRecent)
        sendCommand(ID_FILE_MRU_FIRST);
    if (plan.openLayoutList)
        sendCommand(ID_OPEN_LAYOUT);
}

void CSplashScreen::OnOK()
{
    Dismiss();
    CDialog::OnOK();
}

void CSplashScreen::OnCancel()
{
    Dismiss();
    CDialog::OnCancel();
}

void CSplashScreen::OnCloseTimer(wxTimerEvent&)
{
    Dismiss();
}

void CSplashScreen::OnUserInput(wxEvent&)
{
    // Only the first input counts; the window is hidden after it.
    if (IsShown())
        Dismiss();
}

void CSplashScreen::OnPaint(wxPaintEvent&)
{
    PaintShellBackground(*this, kSplashPictureId);
}

bool CreateSplashScreen()
{
    // A second call keeps the existing window and counts as success.
    if (theSplash)
        return true;
    auto* splash = new CSplashScreen(nullptr);
    if (!splash->Create()) {
        // theSplash is not set yet, so after a failure the status functions go on doing nothing.
        splash->Destroy();
        return false;
    }
    theSplash = splash;
    // Events that no window handler keeps end up at the application object, so these two see
    // windows they were not bound to, as long as the handlers there call Skip.
    wxTheApp->Bind(wxEVT_DESTROY, &OnWindowDestroyed);
    wxTheApp->Bind(wxEVT_SHOW, &OnWindowShown);
    splash->Show();
    splash->Update();
    return true;
}

void SetSplashScreenStatus(const CString& text)
{
    if (theSplash)
        theSplash->SetStatusText(text);
}

void SetSplashOpensStartDocument(bool on)
{
    if (theSplash)
        theSplash->openStartDocument = on;
}

void DeleteSplashScreen()
{
    CSplashScreen* splash = theSplash;
    if (!splash)
        return;
    // Cleared before the window goes, so that a destroy event or a nested call during the steps
    // below finds no splash and returns.
    theSplash = nullptr;
    if (wxTheApp) {
        wxTheApp->Unbind(wxEVT_DESTROY, &OnWindowDestroyed);
        wxTheApp->Unbind(wxEVT_SHOW, &OnWindowShown);
    }
    // wxWidgets puts off deleting a top-level window until pending events are handled, so this may
    // be called from an event handler, as OnWindowDestroyed does; a plain delete would not wait.
    splash->Destroy();
}
