// Drawing tests need the toolkit started on a display (Xvfb under test.sh).
#include <gtest/gtest.h>

#include <cstdio>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/utils.h>
#include <wx/log.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS(); // listing needs no display
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    // The display may refuse a connection for a moment while other test
    // processes come and go; try again before giving up.
    bool started = false;
    for (int attempt = 0; attempt < 10 && !started; ++attempt) {
        // A GUI application, so GTK opens the display; a failed start deletes it.
        wxApp::SetInstance(new wxApp);
        started = wxEntryStart(wxArgc, wxArgv);
        if (!started)
            wxMilliSleep(200);
    }
    if (!started) {
        std::fprintf(stderr, "cannot start the toolkit (no display?)\n");
        return 1;
    }
    // A log message must never open a window nobody can close.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxInitAllImageHandlers();
    const int rc = RUN_ALL_TESTS();
    wxEntryCleanup();
    return rc;
}
