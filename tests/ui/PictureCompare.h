// Screenshots compared with the pictures committed under tests/fixtures:
// the two may differ in a few pixels (fonts and antialiasing move single
// ones). VM_WRITE_VIEW_PICTURES=<folder> writes the shots there to renew them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include <wx/image.h>
#include <wx/log.h>
#include <wx/string.h>

#include "ui/UiTestSupport.h"

namespace uitest {

inline void ComparePictureWithFixture(const wxImage& shot, const char* name)
{
    ASSERT_TRUE(shot.IsOk()) << name;
    if (const char* out = std::getenv("VM_WRITE_VIEW_PICTURES"))
        shot.SaveFile(wxString::FromUTF8(out) + "/" + name + ".png", wxBITMAP_TYPE_PNG);
    SaveScreenshot(shot, name);
    const wxString path = wxString(VM_FIXTURES_DIR "/") + name + ".png";
    ASSERT_TRUE(wxFileExists(path)) << name;
    wxImage stored;
    {
        wxLogNull quiet;
        ASSERT_TRUE(stored.LoadFile(path, wxBITMAP_TYPE_PNG)) << name;
    }
    ASSERT_EQ(stored.GetSize(), shot.GetSize()) << name;
    EXPECT_LT(DifferentPixelShare(stored, shot, 48, 0), 0.01) << name;
}

} // namespace uitest
