/*
 * Runs a modal box with artwork, two text lines and an animated train. The constructor fills the
 * texts, DoModal notes the current collection name and starts the modal loop, and OnInitDialog
 * lays out the controls and starts the animation. The noted name goes back into the global
 * ActiveDefaultCollName once the train's timer has stopped.
 */
#include "app/AboutDlg.h"

#include <wx/statbmp.h>

#include "ProgramName.h"
#include "app/RollingTrainCtl.h"
#include "app/ShellArtwork.h"
#include "app/StartupRules.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/DlgItemResizer.h"
#include "trains/CarMgrEx.h"

namespace {

constexpr int kTitleId = 1126;
constexpr int kInfoId = 1233;
constexpr int kOkId = 1;
constexpr int kEditionMarkCtl = 1422;
constexpr const char* kBuildDate = "9 Mar 2025";

// The client area is laid out again over this rectangle.
const CRect kAboutRect(0, 0, 480, 340);

} // namespace

CString AboutVersionLine()
{
    CString line;
    line.Format("Version:  %s (%s)", GetVersionText(), kBuildDate);
    return line;
}

CAboutDlg::CAboutDlg(wxWindow* parent)
    : CDialog(kTemplateId, parent), m_titleText(kProgramName), m_infoText(AboutVersionLine()),
      m_savedCollection(ActiveDefaultCollName)
{
    Bind(wxEVT_PAINT, &CAboutDlg::OnPaint, this);
}

CAboutDlg::~CAboutDlg()
{
    // Also covers a box that is destroyed without DoModal: the constructor has already noted a
    // name to put back.
    RestoreCollectionName();
}

int CAboutDlg::DoModal()
{
    // Noted again because the name may have changed since construction.
    m_savedCollection = ActiveDefaultCollName;
    const int result = CDialog::DoModal();
    // The timer stops before the name is restored, so that a late tick cannot replace it again.
    if (CRollingTrainCtl* train = GetRollingTrain())
        train->StopTimer();
    RestoreCollectionName();
    return result;
}

void CAboutDlg::RestoreCollectionName()
{
    ActiveDefaultCollName = m_savedCollection;
}

CRollingTrainCtl* CAboutDlg::GetRollingTrain() const
{
    return GetDlgItemAs<CRollingTrainCtl>(kRollingTrainId);
}

void CAboutDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, kTitleId, m_titleText);
    DDX_Text(dx, kInfoId, m_infoText);
}

bool CAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Read before PlaceCentred resizes the box at the end. The train's size is scaled from it
    // below: a height of 340 gives 32, and 510 gives 48.
    const int clientHeight = GetClientSize().y;
    SetBackgroundColour(ShellBackgroundColour());
    // A width of 0 lets wxWidgets choose the width that suits the pixel height.
    m_titleFont = wxFont(wxSize(0, 14), wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
    m_infoFont = wxFont(wxSize(0, 10), wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    for (int id : {kTitleId, kInfoId}) {
        if (wxWindow* text = GetDlgItem(id)) {
            text->SetFont(id == kTitleId ? m_titleFont : m_infoFont);
            text->SetForegroundColour(ShellTextColour());
        }
    }
    for (int id : {kRollingTrainId, kTitleId, kInfoId, kOkId, kEditionMarkCtl})
        if (wxWindow* control = GetDlgItem(id))
            ScaleControlToRect(this, control, kAboutRect);
    if (auto* mark = GetDlgItemAs<wxStaticBitmap>(kEditionMarkCtl)) {
        mark->SetBitmap(GetShellArtwork(kEditionMarkId));
        mark->Show(StrContains(GetSettings()[SettingNo::ForeignVersion].value, "UK", true));
    }
    if (CRollingTrainCtl* train = GetRollingTrain())
        train->Start(true, false, clientHeight * 32 / 340);
    PlaceCentred(*this, wxSize(kAboutRect.Width(), kAboutRect.Height()));
    return true;
}

void CAboutDlg::OnPaint(wxPaintEvent&)
{
    PaintShellBackground(*this, kAboutPictureId);
}

void RunAboutBox(wxWindow* parent)
{
    CAboutDlg box(parent);
    box.DoModal();
}
