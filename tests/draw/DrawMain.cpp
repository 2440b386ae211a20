// Drawing tests need the toolkit started on a display (Xvfb under test.sh).
#include <gtest/gtest.h>

#include <cstdio>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/utils.h>
#include <wx/log.h>

#include "common/ToolkitStart.h"
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS(); // listing needs no display
    // A GUI application, so GTK opens the display.
    if (!StartToolkitForTests(argv[0], [] { return new wxApp; }))
        return 1;
    wxInitAllImageHandlers();
    const int rc = RUN_ALL_TESTS();
    wxEntryCleanup();
    return rc;
}
