// Starts the toolkit on the display (Xvfb under test.sh) for the test mains
// that need windows or drawing.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/utils.h>

// test.sh runs the window tests side by side, each on a virtual display of
// a pool that CTest hands out as a resource ("id:d<number>,slots:<n>");
// run any other way, the test keeps the DISPLAY it was given.
inline void UseDisplayGivenByCTest()
{
    const char* given = std::getenv("CTEST_RESOURCE_GROUP_0_DISPLAY");
    if (!given)
        return;
    const std::string text(given);
    const size_t id = text.find("id:d");
    if (id == std::string::npos)
        return;
    const size_t start = id + 4;
    const size_t end = text.find(',', start);
    const std::string number = text.substr(start, end == std::string::npos ? end : end - start);
    setenv("DISPLAY", (":" + number).c_str(), 1);
}

// makeApp gives a new application object each try, since a failed start
// deletes it. The display may refuse a connection for a moment while other
// test processes come and go, so a start is tried again before it fails;
// false, with a message, when it cannot start.
template <class MakeApp>
bool StartToolkitForTests(char* argv0, MakeApp makeApp)
{
    // The toolkit keeps the arguments for the length of the run.
    static int argc = 1;
    static char* argv[] = {argv0, nullptr};
    UseDisplayGivenByCTest();
    bool started = false;
    for (int attempt = 0; attempt < 10 && !started; ++attempt) {
        wxApp::SetInstance(makeApp());
        started = wxEntryStart(argc, argv);
        if (!started)
            wxMilliSleep(200);
    }
    if (!started) {
        std::fprintf(stderr, "cannot start the toolkit (no display?)\n");
        return false;
    }
    // A log message must never open a window nobody can close.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    return true;
}

// The whole main of a test folder whose tests draw through a plain
// application object: the toolkit started, the image handlers added.
inline int RunTestsWithPlainToolkit(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS(); // listing needs no display
    if (!StartToolkitForTests(argv[0], [] { return new wxApp; }))
        return 1;
    wxInitAllImageHandlers();
    const int rc = RUN_ALL_TESTS();
    wxEntryCleanup();
    return rc;
}
