/*
 * Runs a job of numbered units on the calling thread behind a progress window with a stop button.
 * Before each unit the loop moves the bar and pumps messages, which is when a click on stop can
 * arrive; the request is only a flag that the loop and the units read. Texts set before Create are
 * kept in members and applied once the window exists.
 */
#include "kit/ProgressDlg.h"

#include <algorithm>
#include <memory>

#include <wx/gauge.h>
#include <wx/utils.h>

#include "foundation/ResourceStrings.h"
#include "kit/WinUtils.h"

CProgressDlg::CProgressDlg()
    : CDialog(IDD_PROGRESS, nullptr), m_message(LoadResString(40321, "Downloading files...")),
      m_caption("Progress")
{}

bool CProgressDlg::Create()
{
    if (!CDialog::Create(IDD_PROGRESS, nullptr))
        return false;
    SetDlgItemText(IDC_PROGRESS_MESSAGE, m_message);
    SetTitle(wxString::FromUTF8(m_caption.c_str()));
    Show();
    return true;
}

void CProgressDlg::SetMessage(const CString& text)
{
    m_message = text;
    if (GetHandle())
        SetDlgItemText(IDC_PROGRESS_MESSAGE, text);
}

void CProgressDlg::SetCaption(const CString& text)
{
    if (text == m_caption)
        return;
    m_caption = text;
    if (GetHandle())
        SetTitle(wxString::FromUTF8(text.c_str()));
}

wxGauge* CProgressDlg::GetProgressCtrl() const
{
    return GetDlgItemAs<wxGauge>(IDC_PROGRESS_BAR);
}

void CProgressDlg::SetRange(int maximum)
{
    // The gauge gets a range of at least 1, even for a job of no units.
    if (wxGauge* bar = GetProgressCtrl())
        bar->SetRange(maximum > 0 ? maximum : 1);
}

void CProgressDlg::SetPos(int position)
{
    if (wxGauge* bar = GetProgressCtrl())
        bar->SetValue(std::clamp(position, 0, bar->GetRange()));
}

bool CProgressDlg::StepTo(int position)
{
    SetPos(position);
    // Without this pumping the loop would keep the window from repainting and the stop click from
    // reaching OnCancel.
    PumpMessages(static_cast<int>(PumpKind::All), false);
    return !m_stopRequested;
}

void CProgressDlg::OnCancel()
{
    RequestStop();
}

ProgressEnd RunWithProgress(const ProgressRun& run, const ProgressUnit& unit)
{
    // Owned here and destroyed at once at the end: nothing else holds it.
    std::unique_ptr<CProgressDlg> dialog(new CProgressDlg);
    dialog->SetCaption(run.caption);
    if (!run.message.IsEmpty())
        dialog->SetMessage(run.message);
    if (!dialog->Create())
        return ProgressEnd::NoWindow;
    dialog->SetRange(run.units);
    std::unique_ptr<wxWindowDisabler> disabler;
    if (run.disableOtherWindows)
        disabler = std::make_unique<wxWindowDisabler>(dialog.get());
    ProgressEnd end = ProgressEnd::Completed;
    for (int i = 0; i < run.units; ++i) {
        // The bar shows the units already finished: with 4 units it goes through 0, 1, 2 and 3. A
        // stop requested during the last unit still ends as Completed if that unit returns true.
        if (!dialog->StepTo(i)) {
            end = ProgressEnd::Stopped;
            break;
        }
        // A unit that gave up because it saw the stop request was stopped.
        if (unit && !unit(i, *dialog)) {
            end = dialog->IsStopRequested() ? ProgressEnd::Stopped : ProgressEnd::Failed;
            break;
        }
    }
    // The other windows are enabled again before the dialog hides, so that one of them can take
    // the activation.
    disabler.reset();
    dialog->Hide();
    return end;
}
