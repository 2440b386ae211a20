// Lengths, file names and blank integers moved between members and edits.
#include <clocale>

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "MessageBox.h"
#include "common/ScopedSetting.h"
#include "common/TempDir.h"
#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "kit/DataExchange.h"
#include "kit/WxText.h"
#include "props/ValueExchange.h"

namespace valueexchangetest {

// Passes values both ways between members and one text control in a dialog that is never shown. A
// CDataExchange made with false loads the control, and one made with true stores the typed text; a
// refusal arrives as a DataExchangeFailure. Lengths are held in hundredths of an inch, with -101
// standing for a differing selection and -99 for a blank. The last two tests turn to the units
// setting, which is shared by the whole process.
constexpr int kEdit = 1001;
constexpr int kInches = 1;
constexpr int kHO = 3;

class ValueExchange : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialog = new wxDialog(nullptr, wxID_ANY, "exchange");
        // The dialog owns its child controls, so destroying it in TearDown takes the edit with it.
        edit = new wxTextCtrl(dialog, kEdit, "");
    }
    void TearDown() override { dialog->Destroy(); }

    // Loads the member into the edit and answers its text.
    CString Shown(double member, int units, bool blankWhenZero = false)
    {
        CDataExchange dx(dialog, false);
        DDX_Length(dx, kEdit, &member, nullptr, units, true, blankWhenZero);
        return FromWx(edit->GetValue());
    }
    // Types the text and reads it back; false when the exchange refused it.
    bool ReadBack(const char* text, double& member, int units, bool readBack = true)
    {
        edit->ChangeValue(text);
        CDataExchange dx(dialog, true);
        try {
            DDX_Length(dx, kEdit, &member, nullptr, units, readBack, false);
        } catch (const DataExchangeFailure&) {
            // Turns the refusal into a plain result, so a test can go on to check that the member
            // kept its value.
            return false;
        }
        return true;
    }

    wxDialog* dialog = nullptr;
    wxTextCtrl* edit = nullptr;
};

TEST_F(ValueExchange, LengthsShowInTheDisplayUnit)
{
    // At 100 per inch, 4050 is 40.5 inches, or 3 feet and 4.5 inches, while 3500 stays below 3
    // feet and is shown in inches alone. Unit 4 drops the fraction, so 1250.9 reads "1250". Unit 0
    // is centimetres: 36 inches times 2.54 is 91.44, shown as "91.4".
    struct Case {
        double member;
        int units;
        bool blankWhenZero;
        const char* text;
    } cases[] = {
        {3500, kInches, false, "35\""},    {3600, kInches, false, "3' 0\""},
        {4050, kInches, false, "3' 4.5\""}, {0, kInches, false, "0\""},
        {0, kInches, true, ""},            {-99, kInches, false, ""},
        {-101, kInches, false, "--"},      {-101, 4, false, "--"},
        {-101, 0, false, "--"},            {1250, 4, false, "1250"},
        {1250.9, 4, false, "1250"},        {3600, 0, false, "91.4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shown(c.member, c.units, c.blankWhenZero), CString(c.text)) << c.member << " kind " << c.units;
}

TEST_F(ValueExchange, ModelInchesReadBackAsWholeUnits)
{
    // A number without a mark counts as inches, and 3 feet are 36 inches, so every spelling gives
    // 3600.
    for (const char* text : {"3'", "36", "3' 0", "3' 0\"", "36\""}) {
        double member = 1;
        ASSERT_TRUE(ReadBack(text, member, kInches)) << text;
        EXPECT_EQ(member, 3600) << text;
    }
    double member = 1;
    ASSERT_TRUE(ReadBack("3' 4.5", member, kInches));
    EXPECT_EQ(member, 4050);
    // "--" and an empty field keep the member of a differing selection.
    for (const char* text : {"--", ""}) {
        double differs = -101;
        ASSERT_TRUE(ReadBack(text, differs, kInches));
        EXPECT_EQ(differs, -101) << text;
    }
    // Without the read-back flag the control is not read.
    double kept = 1234;
    // "abc" would be refused if it were read, so success here shows that the control was not
    // looked at.
    ASSERT_TRUE(ReadBack("abc", kept, kInches, false));
    EXPECT_EQ(kept, 1234);
}

TEST_F(ValueExchange, TextWithoutANumberIsRefusedAndKeepsTheMember)
{
    // Has to be in place before the first refusal, which opens a message box. Each of the three
    // units adds one box.
    ScriptedMessageBoxes boxes;
    for (int units : {kInches, 4, 0}) {
        double member = 2500;
        EXPECT_FALSE(ReadBack("abc", member, units)) << units;
        EXPECT_EQ(member, 2500) << units;
    }
    EXPECT_EQ(boxes.Shown().size(), 3u);
    EXPECT_EQ(boxes.LastText(), CString("Please enter a number."));
    // Other units read "--" through the numeric exchange and refuse it.
    double member = -101;
    EXPECT_FALSE(ReadBack("--", member, 4));
    EXPECT_EQ(member, -101);
}

TEST_F(ValueExchange, PlainLengthsHaveNoSpecialValues)
{
    double member = 0;
    {
        CDataExchange dx(dialog, false);
        DDX_LengthPlain(dx, kEdit, &member, kInches, kHO);
    }
    EXPECT_EQ(FromWx(edit->GetValue()), CString("0\""));
    edit->ChangeValue("");
    // Starts from a value other than 0, so that the 0 below has to come from the empty field.
    // DDX_Length would have kept the member there.
    member = 500;
    {
        CDataExchange dx(dialog, true);
        DDX_LengthPlain(dx, kEdit, &member, kInches, kHO);
    }
    EXPECT_EQ(member, 0);
    edit->ChangeValue("8'");
    {
        CDataExchange dx(dialog, true);
        DDX_LengthPlain(dx, kEdit, &member, kInches, kHO);
    }
    // 8 feet are 96 inches, at 100 each 9600.
    EXPECT_EQ(member, 9600);
}

TEST_F(ValueExchange, FileNamesKeepTheirFolder)
{
    CString path = "C:\\Pics\\a.jpg";
    {
        CDataExchange dx(dialog, false);
        DDX_FileName(dx, kEdit, &path);
    }
    EXPECT_EQ(FromWx(edit->GetValue()), CString("a.jpg"));
    const CString folder = GetPathFolder(path);
    auto typed = [&](const char* text) {
        edit->ChangeValue(text);
        CDataExchange dx(dialog, true);
        DDX_FileName(dx, kEdit, &path);
    };
    typed("b.png");
    EXPECT_EQ(FileNameOf(path), CString("b.png"));
    EXPECT_EQ(GetPathFolder(path), folder);
    typed("--");
    EXPECT_EQ(FileNameOf(path), CString("b.png"));
    typed("");
    EXPECT_TRUE(path.IsEmpty());
    typed("c.gif");
    // The empty name before this cleared the folder too, so nothing is left to put in front of the
    // new name.
    EXPECT_EQ(path, CString("c.gif"));

    // A bare or relative previous value stays so, whatever folder the
    // process happens to be in.
    ScopedTempDir elsewhere("ddxcwd");
    // Locals are destroyed in reverse order, so cd ends before the temporary folder does.
    DirChanger cd(elsewhere.Path().string().c_str());
    struct Case {
        const char* previous;
        const char* typed;
        const char* stored;
    };
    // The folder is written back with forward slashes: "Pics\a.jpg" becomes "Pics/b.png".
    for (const Case& c : {Case{"a.jpg", "b.png", "b.png"}, Case{"Pics\\a.jpg", "b.png", "Pics/b.png"},
                          Case{"Pics/Old/a.jpg", "b.png", "Pics/Old/b.png"}}) {
        path = c.previous;
        typed(c.typed);
        EXPECT_EQ(path, CString(c.stored)) << c.previous;
    }
}

TEST_F(ValueExchange, IntegersMayBeBlank)
{
    // -2 is the blank value here: it shows as an empty field, and an empty field leaves it
    // unchanged.
    int member = -2;
    {
        CDataExchange dx(dialog, false);
        DDX_IntOrBlank(dx, kEdit, &member, true);
    }
    EXPECT_EQ(FromWx(edit->GetValue()), CString(""));
    {
        CDataExchange dx(dialog, true);
        DDX_IntOrBlank(dx, kEdit, &member, true);
    }
    EXPECT_EQ(member, -2);
    edit->ChangeValue("17");
    {
        CDataExchange dx(dialog, true);
        // With the flag false the 17 in the field is ignored; the same call with true takes it.
        DDX_IntOrBlank(dx, kEdit, &member, false);
    }
    EXPECT_EQ(member, -2);
    {
        CDataExchange dx(dialog, true);
        DDX_IntOrBlank(dx, kEdit, &member, true);
    }
    EXPECT_EQ(member, 17);
}

TEST_F(ValueExchange, UnitsComboSelectsTheSetting)
{
    ScopedSetting units(SettingNo::Units, "2");
    auto* choice = new wxChoice(dialog, wxID_ANY);
    // An entry left from before must be cleared by the fill, or the count would be 6.
    choice->Append("stale");
    FillUnitsCombo(choice);
    ASSERT_EQ(choice->GetCount(), 5u);
    EXPECT_EQ(choice->GetString(0), "Layout: cm");
    EXPECT_EQ(choice->GetString(4), "RRU");
    // The stored setting "2" serves directly as the list index.
    EXPECT_EQ(choice->GetSelection(), 2);
}

TEST(ValueExchangeSettings, RealSettingsAreWrittenWithADecimalPoint)
{
    ScopedSetting keep(SettingNo::Units, "1");
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // setlocale returns a pointer that a later call may overwrite, so the name is copied before
    // the locale is changed.
    const std::string saved = old ? old : "C";
    // This locale writes a decimal comma, so plain formatting would give "0,5", while the stored
    // setting must read "0.5".
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    GetSettings().SetDouble(SettingNo::Units, 4800.0);
    const CString whole = GetSettings()[SettingNo::Units].value;
    GetSettings().SetDouble(SettingNo::Units, 0.5);
    const CString half = GetSettings()[SettingNo::Units].value;
    // The locale belongs to the whole process, so it is put back as soon as both values have been
    // taken.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(whole, CString("4800"));
    EXPECT_EQ(half, CString("0.5"));
}

} // namespace valueexchangetest
