// The script font: the named face when the desktop has it, else the
// desktop's fixed-pitch family.
#include <gtest/gtest.h>

#include <wx/fontenum.h>

#include "kit/ScriptFont.h"

namespace script_font_test {

TEST(ScriptFont, AMissingFaceFallsBackToTheFixedPitchFamily)
{
    // The fallback is only exercised while no installed font has this name, so the test stops here
    // if one does.
    ASSERT_FALSE(wxFontEnumerator::IsValidFacename("Velmorantis No Such Face"));
    const wxFont font = MakeScriptFont("16, 0, 0, 0, Velmorantis No Such Face");
    ASSERT_TRUE(font.IsOk());
    EXPECT_NE(font.GetFaceName(), "Velmorantis No Such Face");
    EXPECT_TRUE(font.IsFixedWidth());
}

TEST(ScriptFont, AnInstalledFaceIsKept)
{
    // True limits the list to fixed-width faces, so the width check below can hold for whichever
    // comes first.
    const wxArrayString faces = wxFontEnumerator::GetFacenames(wxFONTENCODING_SYSTEM, true);
    if (faces.empty())
        GTEST_SKIP() << "no fixed-pitch face installed";
    const wxString face = faces[0];
    // The face name follows the four numbers, passed as UTF-8 bytes.
    const wxFont font = MakeScriptFont(CString("12, 0, 0, 0, ") + CString(face.utf8_string()));
    EXPECT_EQ(font.GetFaceName(), face);
    EXPECT_TRUE(font.IsFixedWidth());
}

} // namespace script_font_test
