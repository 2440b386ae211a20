// The Car Order dialog on a record of the test's own: OK writes back what
// the controls hold, "---" is a text like any other, and the AAR chooser's
// answer (or its cancel) decides the carrier AAR.
#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include "kit/ModalRun.h"
#include "kit/WxText.h"
#include "ops/IndustryLoadDlg.h"
#include "ops/LoadCombo.h"
#include "track/Layout.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "ui/UiTestSupport.h"

namespace industry_load_dlg_test {

// Runs the order dialog modally on a record held by the test, while a script plays the user, and
// then looks at what the record holds. Tests start from the same MillOrder record and compare
// against a fresh copy of it, so a stray write shows up. The script has to be queued before
// DoModal, which does not return until the script closes the dialog. The last test needs no dialog
// and fills a carrier box straight from a layout.
IndustryLoadInfo MillOrder()
{
    IndustryLoadInfo info;
    info.station = "Mill";
    info.tracks = "M1,M2";
    // Zero is the receiving side: the first test expects the Receive button on for it, and
    // choosing Ship gives 1.
    info.ship = 0;
    info.load = "Grain";
    info.carrierAar = "LO";
    info.staging = "S1";
    info.viaIn = "Y1";
    info.viaOut = "Y2";
    return info;
}

// Compares the eight fields that MillOrder sets, one by one. A field added to the record has to be
// added here too, or a change to it passes unnoticed.
bool SameOrder(const IndustryLoadInfo& a, const IndustryLoadInfo& b)
{
    return a.station == b.station && a.tracks == b.tracks && a.ship == b.ship && a.load == b.load &&
           a.carrierAar == b.carrierAar && a.staging == b.staging && a.viaIn == b.viaIn && a.viaOut == b.viaOut;
}

// A combo box answers its value, since its label is not what was typed or chosen; other windows
// answer their label. An id that finds nothing gives "(missing)", so the comparison fails with a
// readable text.
CString Text(wxDialog& d, int id)
{
    wxWindow* w = d.FindWindow(id);
    if (auto* box = dynamic_cast<wxComboBox*>(w))
        return FromWx(box->GetValue());
    return w ? FromWx(w->GetLabel()) : CString("(missing)");
}

// Picks the entry of the box as the user does.
void Choose(wxDialog& d, int id, const char* entry)
{
    auto* box = dynamic_cast<wxComboBox*>(d.FindWindow(id));
    // A failed assertion leaves only this helper; the script that called it goes on to its closing
    // button.
    ASSERT_NE(box, nullptr);
    const int at = box->FindString(entry, true);
    ASSERT_NE(at, wxNOT_FOUND) << entry;
    box->SetSelection(at);
    // SetSelection raises no event, so the one a user's choice would cause is built here and
    // handled before this returns.
    wxCommandEvent event(wxEVT_COMBOBOX, id);
    event.SetEventObject(box);
    event.SetInt(at);
    box->GetEventHandler()->ProcessEvent(event);
}

// Sends only the event of the list opening, so the note it causes can be read straight after the
// call.
void DropDown(wxDialog& d, int id)
{
    wxWindow* box = d.FindWindow(id);
    ASSERT_NE(box, nullptr);
    wxCommandEvent event(wxEVT_COMBOBOX_DROPDOWN, id);
    event.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(event);
}

TEST(IndustryLoadDlg, OkWithoutChangesWritesTheOrderBackUnchanged)
{
    IndustryLoadInfo info = MillOrder();
    CIndustryLoadDlg dialog(nullptr, info, nullptr);
    ScriptedDialogs script;
    CString heading, load;
    bool receive = false;
    script.Answer([&](wxDialog& d) {
        heading = Text(d, CIndustryLoadDlg::IDC_HEADING);
        load = Text(d, CIndustryLoadDlg::IDC_LOAD);
        auto* radio = dynamic_cast<wxRadioButton*>(d.FindWindow(CIndustryLoadDlg::IDC_RECEIVE));
        receive = radio && radio->GetValue();
        uitest::ClickButton(d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(heading, "Station 'Mill' -- Tracks M1,M2");
    EXPECT_EQ(load, "Grain");
    EXPECT_TRUE(receive);
    EXPECT_TRUE(SameOrder(info, MillOrder()));
}

TEST(IndustryLoadDlg, EditsReachTheOrderOnlyOnOk)
{
    struct Case {
        bool ok;
        bool aarChosen;
        const char* aar;
    };
    // In the third case the chooser is confirmed but the dialog cancelled: the box shows "XM,FM"
    // while the record must keep "LO", which SameOrder checks.
    for (const Case& c : {Case{true, true, "XM,FM"}, {true, false, "LO"}, {false, true, "LO"}}) {
        IndustryLoadInfo info = MillOrder();
        CIndustryLoadDlg dialog(nullptr, info, nullptr);
        std::vector<CString> pickerStarts;
        // Answers in place of the chooser dialog. It fills the codes even when it returns false,
        // so the second case shows that the return value alone decides.
        dialog.SetAarPicker([&](const CString& current, std::vector<CString>& codes) {
            pickerStarts.push_back(current);
            codes = {"XM", "FM"};
            return c.aarChosen;
        });
        ScriptedDialogs script;
        CString aarShown;
        script.Answer([&](wxDialog& d) {
            auto* ship = dynamic_cast<wxRadioButton*>(d.FindWindow(CIndustryLoadDlg::IDC_SHIP));
            ASSERT_NE(ship, nullptr);
            ship->SetValue(true);
            Choose(d, CIndustryLoadDlg::IDC_LOAD, "---");
            Choose(d, CIndustryLoadDlg::IDC_AAR, "AAR Chooser...");
            // Read while the dialog is open: the picker has already run inside Choose, and "XM"
            // and "FM" stand joined as "XM,FM".
            aarShown = Text(d, CIndustryLoadDlg::IDC_AAR);
            if (auto* via = dynamic_cast<wxComboBox*>(d.FindWindow(CIndustryLoadDlg::IDC_VIA_IN)))
                via->SetValue("Y9");
            uitest::ClickButton(d, c.ok ? IDOK : IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), c.ok ? IDOK : IDCANCEL);
        // Asked once, with the code held before the choice and not with the chooser entry's own
        // text.
        EXPECT_EQ(pickerStarts, std::vector<CString>{"LO"});
        EXPECT_EQ(aarShown, c.aarChosen ? "XM,FM" : "LO") << "the chooser entry never stays";
        if (!c.ok) {
            EXPECT_TRUE(SameOrder(info, MillOrder())) << "Cancel writes nothing";
            continue;
        }
        EXPECT_EQ(info.ship, 1);
        EXPECT_EQ(info.load, "---") << "no special meaning";
        EXPECT_EQ(info.carrierAar, c.aar);
        EXPECT_EQ(info.viaIn, "Y9");
        // The script never touches staging, so this catches the text of another box landing in it.
        EXPECT_EQ(info.staging, "S1");
    }
}

TEST(IndustryLoadDlg, EachBoxShowsItsNoteWhenDroppedDown)
{
    IndustryLoadInfo info = MillOrder();
    CIndustryLoadDlg dialog(nullptr, info, nullptr);
    ScriptedDialogs script;
    std::vector<CString> notes;
    std::vector<CString> loadEntries;
    script.Answer([&](wxDialog& d) {
        // The load box comes last because its note is empty: the box before it leaves a note
        // standing, so an empty text shows that it was replaced.
        for (const int id : {CIndustryLoadDlg::IDC_AAR, CIndustryLoadDlg::IDC_STAGING, CIndustryLoadDlg::IDC_VIA_OUT,
                             CIndustryLoadDlg::IDC_LOAD}) {
            DropDown(d, id);
            notes.push_back(Text(d, CIndustryLoadDlg::IDC_NOTE));
        }
        auto* load = dynamic_cast<wxComboBox*>(d.FindWindow(CIndustryLoadDlg::IDC_LOAD));
        ASSERT_NE(load, nullptr);
        for (unsigned i = 0; i < load->GetCount(); ++i)
            loadEntries.push_back(FromWx(load->GetString(i)));
        PressEscape(d);
    });
    dialog.DoModal();
    EXPECT_EQ(notes, (std::vector<CString>{"(*) => AAR is suitable for selected load", "(S) = staging track",
                                           "(S) = staging track, (Y) = class yard", ""}));
    EXPECT_EQ(loadEntries, (std::vector<CString>{"---", "Load Chooser..."})) << "no layout, no local loads";
}

TEST(IndustryLoadDlg, TheCarrierBoxListsTheLayoutsLoadableCodesOnceInOrder)
{
    Layout layout;
    Trains& trains = layout.GetTrains();
    auto* train = new Train(&trains);
    int id = 100;
    for (const char* code : {"XM", "fm", "HT", "XM"}) {
        Car car;
        // The ids run from 101 to 104, so the two XM cars differ in id and share only their code.
        car.id = ++id;
        car.SetAarOverride(code);
        train->AddCar(car);
    }
    trains.AddTrain(train);
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "carrier");
    auto* box = new wxComboBox(frame, wxID_ANY);
    FillCarrierAarCombo(&layout, *box, CString());
    std::vector<CString> entries;
    for (unsigned i = 0; i < box->GetCount(); ++i)
        entries.push_back(FromWx(box->GetString(i)));
    // Four cars give three codes, ordered without regard to case: by plain character codes "fm"
    // would come after "XM". The two fixed entries follow the sorted ones.
    EXPECT_EQ(entries, (std::vector<CString>{"fm", "HT", "XM", "---", "AAR Chooser..."}));
    // Destroying a frame is deferred, so the pump lets it and its child box go before the test
    // ends.
    frame->Destroy();
    uitest::Pump();
}

} // namespace industry_load_dlg_test
