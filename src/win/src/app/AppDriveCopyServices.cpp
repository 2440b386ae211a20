// The drive copy command asks for its folder in the content library's
// "VL Drive Copy" dialog.
#include "app/DriveCopy.h"

#include "content/DriveCopyDlg.h"

namespace {

class CAppDriveCopyServices : public DriveCopyServices {
public:
    bool AskFolder(wxWindow* owner, CString& folder) override
    {
        DriveCopyDlg dialog(owner);
        if (dialog.DoModal() != IDOK)
            return false;
        folder = dialog.GetFolder();
        return true;
    }
};

} // namespace

void RegisterDriveCopyServices()
{
    static CAppDriveCopyServices services;
    SetDriveCopyServices(&services);
}
