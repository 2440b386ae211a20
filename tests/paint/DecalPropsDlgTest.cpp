// Decal Properties: the nine kinds of its combo, the defaults a decal
// takes when its kind changes (text, font, the Paint Shop's target
// colour), and what OK writes into the decal.
#include <gtest/gtest.h>

#include <wx/choice.h>

#include "foundation/FontText.h"
#include "kit/ColorButton.h"
#include "kit/ModalRun.h"
#include "paint/DecalPropsDlg.h"
#include "paint/PaintShopFixture.h"

using namespace painttest;

namespace decal_props_dlg_test {

// Opens the Decal Properties dialog on decals the tests own, works its controls from a script and
// checks what the decal holds after OK or Cancel. Run finds the open Paint Shop, registers the
// script and starts the dialog; each script must end by clicking a button that closes it. PickKind
// makes a combo choice through the kind table, whose mapping in both directions is checked here
// first, without a dialog.
TEST(DecalKindTableTest, NineKindsInComboOrder)
{
    // The position is the combo index and the value the kind, so the order is not numeric: index 0
    // is kind 1 and index 3 is kind 5. Kind 3 is not listed.
    const int kinds[] = {1, 0, 2, 5, 4, 6, 7, 8, 9};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(DecalKindFromComboIndex(i), kinds[i]);
        EXPECT_EQ(ComboIndexFromDecalKind(kinds[i]), i);
        EXPECT_NE(DecalKindComboName(kinds[i]), CString("?"));
        EXPECT_FALSE(DecalKindDescription(kinds[i]).IsEmpty());
    }
    // An index out of range falls back to kind 0, which is also a listed kind, so the result alone
    // does not reveal a bad index. An unlisted kind gives -1 instead.
    EXPECT_EQ(DecalKindFromComboIndex(9), 0);
    EXPECT_EQ(DecalKindFromComboIndex(-1), 0);
    EXPECT_EQ(ComboIndexFromDecalKind(3), -1);
    EXPECT_EQ(DecalKindComboName(3), CString("?"));
    EXPECT_TRUE(DecalKindDescription(3).IsEmpty());
    EXPECT_EQ(DecalKindComboName(5), CString("Text Box"));
}

class DecalPropsDlgTest : public PaintShopTest {
protected:
    // The dialog on the decal, driven by the responder, ended by it.
    int Run(Decal& decal, const std::function<void(CDecalPropsDlg&)>& drive)
    {
        // Only looks the shop up, so a test has to call OpenShop before Run.
        CPaintShopDlg* shop = FindPaintShop(doc);
        ScriptedDialogs dialogs;
        // Registered before DoModal, which does not return until the script has closed the dialog.
        // The reference cast throws if some other dialog appears.
        dialogs.Answer([&](wxDialog& d) { drive(dynamic_cast<CDecalPropsDlg&>(d)); });
        CDecalPropsDlg dlg(decal, shop);
        return dlg.DoModal();
    }
    static void PickKind(CDecalPropsDlg& dlg, int kind)
    {
        auto* combo = dlg.GetDlgItemAs<wxChoice>(1203);
        ASSERT_TRUE(combo);
        combo->SetSelection(ComboIndexFromDecalKind(kind));
        // Setting a wxChoice selection from code sends no event, so the handler is called by hand.
        dlg.OnKindChanged();
    }
};

TEST_F(DecalPropsDlgTest, AnEmptyTextBoxGetsTheDefaults)
{
    // Its first field comes back below as the font size and its fourth as the colour.
    ScopedSetting font(SettingNo::PaintDefaultFont, "120,700,0,8388608,Arial");
    ASSERT_TRUE(OpenShop());
    Decal decal;
    decal.kind = DecalSolid;
    decal.colour = UnsetColour;
    decal.rect = CRect(1, 1, 10, 6);
    const int result = Run(decal, [](CDecalPropsDlg& dlg) {
        EXPECT_EQ(dlg.GetTitle(), wxString("Decal Properties"));
        PickKind(dlg, DecalText);
        EXPECT_EQ(dlg.GetDlgItemText(1214), CString("text"));
        EXPECT_EQ(dlg.GetDlgItemText(1058), CString("Font..."));
        EXPECT_TRUE(dlg.FindWindow(1242)->IsEnabled());
        ClickButton(dlg, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(decal.kind, DecalText);
    EXPECT_EQ(decal.text, CString("text"));
    // The height stays in tenths of a point; the colour is the font's.
    EXPECT_EQ(GetFontSpecSize(decal.font), 120);
    EXPECT_EQ(decal.colour, COLORREF(8388608));
    EXPECT_EQ(GetFontSpecColor(decal.font), COLORREF(8388608));
    EXPECT_EQ(decal.rect, CRect(1, 1, 10, 6));
}

TEST_F(DecalPropsDlgTest, SolidTakesThePaintShopsTargetColour)
{
    CPaintShopDlg* shop = OpenShop();
    ASSERT_TRUE(shop);
    Decal decal; // Opaque, no colour
    decal.file = "x.png";
    Run(decal, [](CDecalPropsDlg& dlg) {
        PickKind(dlg, DecalSolid);
        ClickButton(dlg, IDOK);
    });
    EXPECT_EQ(decal.kind, DecalSolid);
    // The decal began without a colour, so this one was filled in by the change of kind.
    EXPECT_EQ(decal.colour, kBody);
}

TEST_F(DecalPropsDlgTest, AnUnlistedKindAndACloneRegion)
{
    ASSERT_TRUE(OpenShop());
    Decal bogus;
    bogus.kind = DecalBogus;
    Run(bogus, [](CDecalPropsDlg& dlg) {
        // A kind missing from the table maps to no combo entry, and its description stays blank
        // too.
        EXPECT_EQ(dlg.GetDlgItemAs<wxChoice>(1203)->GetSelection(), wxNOT_FOUND);
        EXPECT_TRUE(dlg.GetDlgItemText(1235).IsEmpty());
        ClickButton(dlg, IDCANCEL);
    });
    EXPECT_EQ(bogus.kind, DecalBogus); // Cancel leaves it alone

    Decal clone;
    clone.kind = DecalClone;
    clone.rect = CRect(2, 2, 8, 8);
    // Set to a real area, so that the null rectangle afterwards can only come from OK.
    clone.sourceRect = CRect(20, 2, 26, 8);
    Run(clone, [](CDecalPropsDlg& dlg) { ClickButton(dlg, IDOK); });
    EXPECT_TRUE(clone.sourceRect.IsRectNull());
}

TEST_F(DecalPropsDlgTest, AnImageDecalNeedsItsFile)
{
    ASSERT_TRUE(OpenShop());
    Decal decal;
    decal.kind = DecalTransparent;
    Run(decal, [](CDecalPropsDlg& dlg) {
        EXPECT_FALSE(dlg.FindWindow(IDOK)->IsEnabled());
        EXPECT_EQ(dlg.GetDlgItemText(1058), CString("..."));
        dlg.SetDlgItemText(1214, "signs/logo.png");
        // Brings the OK button up to date with the file name just set, before its state is
        // checked.
        dlg.UpdateControls();
        EXPECT_TRUE(dlg.FindWindow(IDOK)->IsEnabled());
        ClickButton(dlg, IDOK);
    });
    // The relative name typed in is stored with the decals folder in front, and the next check
    // turns it back.
    EXPECT_EQ(decal.file, DecalsFolder() + "signs/logo.png");
    EXPECT_EQ(RelativeToDecalsFolder(decal.file), CString("signs/logo.png"));
}

TEST_F(DecalPropsDlgTest, ATextThatWouldBeCutIsRefused)
{
    ASSERT_TRUE(OpenShop());
    Decal decal;
    decal.kind = DecalText;
    decal.text = "ok";
    decal.font = "100,400,0,0,Arial";
    Run(decal, [](CDecalPropsDlg& dlg) {
        dlg.SetDlgItemText(1214, "A|B");
        ClickButton(dlg, IDOK);
        EXPECT_TRUE(dlg.IsShown()); // still open: the text is refused
        // The refused OK leaves the dialog running, so the script still has to end it.
        ClickButton(dlg, IDCANCEL);
    });
    EXPECT_EQ(decal.text, CString("ok"));
}

} // namespace decal_props_dlg_test
