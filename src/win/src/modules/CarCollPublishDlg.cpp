/*
 * Fills the publishing dialog from a car collection and the settings, and on OK gathers what the
 * fields then hold into a request for PublishCarCollection. The button with id 1 is enabled by
 * RunChecks only for an output folder that exists. The collection is held by reference, so it must
 * outlive the dialog.
 */
#include "modules/CarCollPublishDlg.h"

#include <vector>

#include <wx/textctrl.h>
#include <wx/utils.h>

#include "MessageBox.h"
#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringMatrix.h"
#include "modules/CarCollPublisher.h"
#include "trains/CarCollectionEx.h"

namespace {
constexpr int kCarCollPublishTemplate = 388;
constexpr int kCarCollPublishHelpTopic = 11;
} // namespace

CCarCollPublishDlg::CCarCollPublishDlg(const CarCollectionEx& collection, wxWindow* parent)
    : CPublishDlgBase(kCarCollPublishTemplate, parent), m_collection(collection)
{
}

bool CCarCollPublishDlg::OnInitDialog()
{
    const bool ok = CDialog::OnInitDialog();
    SetDlgItemText(1222, m_collection.name);
    SetDlgItemText(1220, m_collection.GetFilePath());
    SetDlgItemText(1215, FileNameOf(m_collection.GetFilePath()));
    SetDlgItemText(1218, m_collection.comments);
    SetDlgItemText(1221, GetSettings()[SettingNo::CarPublishOutputDir].value);
    BindOutputControls();
    BindHelpButton(kCarCollPublishHelpTopic);
    // What reading the collection file says goes into the notes.
    CarCollectionEx reread;
    CStringMatrix messages(3);
    // The file is read into a throwaway object, so m_collection stays as it is and only the
    // messages are used.
    reread.ReadFile(m_collection.GetFilePath(), &messages);
    if (messages.GetRowCount() > 0)
        SetDlgItemText(1243, messages.FormatRows("\r\n"));
    // Comes after field 1221 is filled, because the check reads the folder from there.
    RunChecks();
    return ok;
}

void CCarCollPublishDlg::RunChecks()
{
    const CString folder = GetDlgItemText(1221);
    if (wxWindow* publish = FindWindow(1))
        publish->Enable(!folder.IsEmpty() && IsFolder(folder));
}

void CCarCollPublishDlg::OnOK()
{
    const CollectionPublishRequest request{GetDlgItemText(1221), GetDlgItemText(1215), GetDlgItemText(1222),
                                           GetDlgItemText(1218)};
    // Stored before publishing, so the folder is offered again next time even if publishing fails.
    GetSettings()[SettingNo::CarPublishOutputDir].value = request.folder;
    std::vector<CString> rows;
    bool done = false;
    {
        // The block ends the busy cursor before the result is reported.
        wxBusyCursor wait;
        done = PublishCarCollection(m_collection, request, [](const CString& question) {
            // Any answer but Yes counts as a refusal to overwrite.
            return AppMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DONT_ASK_AGAIN, 0, "CarPublishOverwrite") == IDYES;
        }, rows);
    }
    if (!done) {
        // A failure that left no rows shows no message here; with or without rows the dialog stays
        // open for another try.
        if (!rows.empty()) {
            CString text;
            for (const CString& row : rows)
                text += (text.IsEmpty() ? "" : "\r\n") + row;
            AppMessageBox(text, MB_OK | MB_ICONERROR | MB_DONT_SHOW_AGAIN, 0, text.Left(20).c_str());
        }
        return;
    }
    AppMessageBox("Collection published: " + request.folder, MB_OK | MB_ICONINFORMATION);
    EndDialog(IDOK);
}
