// Starts the application once, with its document manager and main frame, so
// that documents open in real child frames; every box and dialog is answered.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "MessageBox.h"
#include "app/KZMApp.h"
#include "foundation/Settings.h"
#include "kit/ModalRun.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    ScriptedMessageBoxes boxes;
    ScriptedDialogs dialogs;
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    bool started = false;
    for (int attempt = 0; attempt < 10 && !started; ++attempt) {
        wxApp::SetInstance(new CKZMApp);
        started = wxEntryStart(wxArgc, wxArgv);
        if (!started)
            wxMilliSleep(200);
    }
    if (!started) {
        fprintf(stderr, "cannot start the toolkit (no display?)\n");
        return 1;
    }
    delete wxLog::SetActiveTarget(new wxLogStderr);
    // The program does not start without the shipped code table.
    GetSettings()[SettingNo::DataDirectory6].value = VM_SOURCE_DIR "/data";
    if (!wxTheApp->CallOnInit())
        return 1;
    const int rc = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}
