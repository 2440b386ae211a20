// View tests draw through the toolkit: it is started on the display (Xvfb
// under test.sh) before the tests run.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include "common/ToolkitStart.h"

int main(int argc, char** argv)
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
