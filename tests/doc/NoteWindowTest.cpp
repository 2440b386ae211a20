// The layout note windows: the "Notes" section through save and reopen, the
// fitting and auto-hide rules, editing in place, and how the note box closes.
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/frame.h>

#include "doc/ViewTestFixture.h"
#include "foundation/QXElement.h"
#include "foundation/Settings.h"
#include "kit/StyledEdit.h"
#include "scenery/GeomUtil.h"
#include "scenery/ScnObj.h"
#include "scenery/ScnObjList.h"
#include "view/NoteBox.h"
#include "view/NoteWnd.h"

using namespace doctest;

namespace {

constexpr COLORREF kYellow = 0x80FFFF;
constexpr COLORREF kBlue = 0xFF8000;

// A "Notes" section as the program writes it: one note element with the
// object (number id, fill colour, alignment) and the window rectangle.
std::string NotesText(int id, COLORREF fill, int align, const char* rect, const char* autofit)
{
    Layout owner;
    ScnObj obj(&owner.GetTracks(), CRect(0, 0, 400, 300), SCN_NOTE);
    obj.id = id;
    obj.GetStyle().fill.color = fill;
    obj.GetStyle().align = align;
    obj.GetStyle().lineWidth = 0;
    obj.SetText(" ");
    QXElement notes("Notes", "");
    QXElement* note = notes.AddNewChild("note");
    note->AddAttr("autofit", autofit);
    obj.ExchangeXml(*note->AddNewChild(obj.GetTypeName()), false);
    note->AddNewChild("wndrect", rect);
    return notes.ToXmlString().c_str();
}

// The section of a layout text, from "<notes" to its end; empty when none.
std::string NotesOf(const std::string& text)
{
    const size_t from = text.find("<notes");
    const size_t to = text.find("</notes>");
    if (from == std::string::npos || to == std::string::npos)
        return std::string();
    return text.substr(from, to + 8 - from);
}

// How many pixels of the picture are darker than mid grey.
int DarkPixels(const wxImage& image)
{
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            n += image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 100;
    return n;
}

// The note window's client area as its paint draws it.
wxImage PaintNote(NoteWndEx& note)
{
    const wxSize size = note.GetWindow()->GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    note.OnPaint(dc);
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

// The scenery properties sheet as the note windows see it.
struct SheetStandIn : NoteServices {
    SheetStandIn() : previous(SetNoteServices(this)) {}
    ~SheetStandIn() override { SetNoteServices(previous); }
    void OpenSceneryProperties(CKZMView&, ScnObjList& objects) override
    {
        ++opened;
        ASSERT_EQ(objects.GetCount(), 1);
        auto* obj = dynamic_cast<ScnObj*>(objects.GetAt(0));
        ASSERT_NE(obj, nullptr);
        selectedWhenOpened = obj->IsSelected();
        rectWhenOpened = obj->GetRect();
        textWhenOpened = obj->GetText();
    }
    const ScnObj* GetSceneryPropertiesObject(CKZMView&) override { return shown.get(); }

    NoteServices* previous;
    int opened = 0;
    bool selectedWhenOpened = false;
    CRect rectWhenOpened;
    CString textWhenOpened;
    std::unique_ptr<ScnObj> shown;
};

class NoteWindowTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        Settings& s = GetSettings();
        for (int entry : {SettingNo::NoteWndRect, SettingNo::NoteBoxRect, SettingNo::NoteBoxStyle})
            s[entry].value = "";
        s[SettingNo::NoteWndAutoFit].value = "0";
        s[SettingNo::NoteDownOnEsc].value = "0";
        s[SettingNo::NoteWndTextPos].value = "C";
        s[SettingNo::NoteBoxParams].value = "0,0";
    }
    void TearDown() override
    {
        ViewTest::TearDown();
        CloseNoteWindows();
        Pump();
    }
    // A layout file at p whose text has the notes section before its end.
    void MakeLayoutWithNotes(const fs::path& p, const char* name, const std::string& notes)
    {
        MakeLayoutFile(p, name);
        std::string text = ReadAll(p);
        text.insert(text.rfind("</layout>"), notes + "\r\n");
        WriteAll(p, text);
    }
    std::string SaveAndRead(CKZMDoc& doc)
    {
        doc.Modify(true);
        EXPECT_TRUE(doc.Save());
        return ReadAll(fs::path(doc.GetFilename().utf8_string()));
    }
    static NoteWndEx& Note() { return *GetNoteWindow(true); }
    static NoteBoxWnd& Box() { return *GetNoteBoxWindow(true); }
    static void Key(wxWindow& target, wxEventType type, int wxKey)
    {
        wxKeyEvent e(type);
        e.m_keyCode = wxKey;
        e.SetEventObject(&target);
        target.GetEventHandler()->ProcessEvent(e);
    }
};

} // namespace

TEST_F(NoteWindowTest, NotesSectionSurvivesSaveAndReopenExactly)
{
    const fs::path p = dir.Path() / "Notes.kzm";
    const std::string notes = NotesText(7, kYellow, 2, "120,140,320,540", "1");
    MakeLayoutWithNotes(p, "Notes", notes);
    CKZMDoc* doc = Open(p);
    ASSERT_NE(doc, nullptr);

    // The window took the object, the fitting, the rectangle and the alignment.
    NoteWndEx* note = GetNoteWindow(false);
    ASSERT_NE(note, nullptr);
    ASSERT_NE(note->GetNoteObject(), nullptr);
    EXPECT_EQ(note->GetNoteObject()->id, 7);
    EXPECT_EQ(note->GetNoteObject()->GetKind(), SCN_NOTE);
    EXPECT_EQ(note->GetNoteStyle().fill.color, kYellow);
    EXPECT_TRUE(note->IsAutoFit());
    EXPECT_EQ(note->GetSavedRect(), CRect(140, 120, 540, 320));
    EXPECT_EQ(GetSettings()[SettingNo::NoteWndTextPos].value, "R");

    // A text shown at the save is not stored: the object goes out with " ".
    note->SetNoteText("Departures at noon");
    EXPECT_EQ(NotesOf(SaveAndRead(*doc)), notes);
    EXPECT_EQ(note->GetNoteText(false), "Departures at noon");

    doc->Modify(false);
    Manager().CloseDocuments(true);
    Pump();
    CKZMDoc* again = Open(p);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(note->GetNoteText(false), " ");
    EXPECT_EQ(NotesOf(SaveAndRead(*again)), notes);
}

TEST_F(NoteWindowTest, ReadingAppliesEveryNoteInOrderAndKeepsTheRectangleOnScreen)
{
    // Two note elements: the last object and the last rectangle win; the
    // second rectangle lies off the screen and is brought back onto it.
    const std::string first = NotesText(3, kYellow, 0, "10,20,110,220", "1");
    const std::string second = NotesText(4, kBlue, 1, "5000,6000,5100,6300", "0");
    const std::string both = "<notes>" + first.substr(7, first.size() - 15) +
                             second.substr(7, second.size() - 15) + "</notes>";
    const fs::path p = dir.Path() / "Two.kzm";
    MakeLayoutWithNotes(p, "Two", both);
    ASSERT_NE(Open(p), nullptr);

    NoteWndEx& note = Note();
    EXPECT_EQ(note.GetNoteObject()->id, 4);
    EXPECT_EQ(note.GetNoteStyle().fill.color, kBlue);
    EXPECT_FALSE(note.IsAutoFit());
    EXPECT_EQ(GetSettings()[SettingNo::NoteWndTextPos].value, "C");
    const CRect r = note.GetSavedRect();
    EXPECT_EQ(r.Width(), 300);
    EXPECT_EQ(r.Height(), 100);
    const wxSize screen = wxGetDisplaySize();
    EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= screen.x && r.bottom <= screen.y)
        << FormatRectText(r).c_str();
}

TEST_F(NoteWindowTest, EachDocumentSavesItsOwnNotes)
{
    const fs::path a = dir.Path() / "A.kzm";
    const fs::path b = dir.Path() / "B.kzm";
    MakeLayoutWithNotes(a, "Aaa", NotesText(11, kYellow, 1, "10,20,110,220", "0"));
    MakeLayoutWithNotes(b, "Bbb", NotesText(22, kBlue, 1, "30,40,130,240", "1"));
    CKZMDoc* docA = Open(a);
    ASSERT_NE(docA, nullptr);
    // What the user changes while A's notes show belongs to A.
    Note().SaveRect(CRect(50, 60, 350, 260));
    CKZMDoc* docB = Open(b);
    ASSERT_NE(docB, nullptr);
    EXPECT_EQ(Note().GetNoteObject()->id, 22);
    EXPECT_TRUE(docB->GetNotes().IsShown());
    EXPECT_FALSE(docA->GetNotes().IsShown());

    const std::string savedA = NotesOf(SaveAndRead(*docA));
    EXPECT_EQ(savedA, NotesText(11, kYellow, 1, "60,50,260,350", "0"));
    const std::string savedB = NotesOf(SaveAndRead(*docB));
    EXPECT_EQ(savedB, NotesText(22, kBlue, 1, "30,40,130,240", "1"));
    // B's notes still show: A's save did not take the window.
    EXPECT_EQ(Note().GetNoteObject()->id, 22);

    // Nor does a layout without notes once B is closed.
    docB->Modify(false);
    docB->DeleteAllViews();
    Pump();
    const fs::path c = dir.Path() / "C.kzm";
    MakeLayoutFile(c, "Ccc");
    CKZMDoc* docC = Open(c);
    ASSERT_NE(docC, nullptr);
    EXPECT_EQ(NotesOf(SaveAndRead(*docC)), "");
}

TEST_F(NoteWindowTest, AutoFitFollowsTheTextFromTheSavedCornerAndWidth)
{
    ASSERT_NE(OpenView(), nullptr);
    NoteWndEx& note = Note();
    note.SaveRect(CRect(100, 80, 400, 500));
    note.Show(false);
    Pump();
    note.SetNoteText("One");
    // Off: the saved rectangle whatever the text.
    EXPECT_EQ(note.CalcAutoFitRect(false), CRect(100, 80, 400, 500));

    note.SetAutoFit(true);
    const CRect one = note.CalcAutoFitRect(false);
    note.SetNoteText("One\\nTwo\\nThree");
    const CRect three = note.CalcAutoFitRect(false);
    for (const CRect& r : {one, three}) {
        EXPECT_EQ(r.TopLeft(), CPoint(100, 80));
        EXPECT_EQ(r.Width(), 300);
    }
    EXPECT_GT(three.Height(), one.Height());
    EXPECT_LT(three.Height(), 420);
    // An empty text keeps the saved size; apply saves what it fitted.
    note.SetNoteText("");
    EXPECT_EQ(note.CalcAutoFitRect(false), CRect(100, 80, 400, 500));
    note.SetNoteText("One\\nTwo\\nThree");
    EXPECT_EQ(note.CalcAutoFitRect(true), three);
    EXPECT_EQ(note.GetSavedRect(), three);

    // Switched off, the window keeps the size it has; on again, it fits.
    note.Show(false);
    Pump();
    const CRect shown = note.GetWindowRect();
    note.SaveRect(CRect(100, 80, 400, 500));
    note.OnCommand(ID_NOTE_AUTOFIT);
    EXPECT_FALSE(note.IsAutoFit());
    EXPECT_EQ(note.GetSavedRect(), shown);
    note.OnCommand(ID_NOTE_AUTOFIT);
    EXPECT_TRUE(note.IsAutoFit());
    EXPECT_EQ(note.GetSavedRect(), three);
}

TEST_F(NoteWindowTest, AutoHideRemembersItsSecondsAndClosesTheBox)
{
    ASSERT_NE(OpenView(), nullptr);
    GetSettings()[SettingNo::NoteBoxParams].value = "0,1";
    NoteBoxWnd& box = Box();
    EXPECT_TRUE(box.IsFramed());
    EXPECT_FALSE(box.IsAutoHide());
    // First on: 10 seconds; off keeps them as a negative number.
    const struct {
        int seconds;
        const char* params;
    } toggles[] = {{10, "10,1"}, {-10, "-10,1"}, {10, "10,1"}};
    for (const auto& t : toggles) {
        box.OnCommand(ID_NOTE_AUTOHIDE);
        EXPECT_EQ(box.GetAutoHideSeconds(), t.seconds);
        EXPECT_EQ(GetSettings()[SettingNo::NoteBoxParams].value, t.params);
        EXPECT_EQ(box.GetTimerId(), t.seconds > 0 ? NoteBoxWnd::kTimerId : -1);
        box.Hide();
    }
    // A box made from the setting comes back with them.
    CloseNoteWindows();
    GetSettings()[SettingNo::NoteBoxParams].value = "1,0";
    NoteBoxWnd& again = Box();
    EXPECT_EQ(again.GetAutoHideSeconds(), 1);
    EXPECT_FALSE(again.IsFramed());
    again.SetNoteText("Gone in a second");
    again.Show(false);
    Pump();
    EXPECT_EQ(again.GetTimerId(), -1);
    // The event loop runs the timer as the program's own loop would.
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    again.Show(true);
    EXPECT_EQ(again.GetTimerId(), NoteBoxWnd::kTimerId);
    EXPECT_TRUE(uitest::PumpUntil([&] { return !again.IsVisible(); }));
    EXPECT_EQ(again.GetTimerId(), -1);
}

TEST_F(NoteWindowTest, NoteBoxClosesOnAnEscapePressOnly)
{
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    NoteBoxWnd& box = Box();
    box.SetNoteText("Press Escape");
    box.Show(false);
    Pump();
    ASSERT_TRUE(box.IsVisible());
    wxFrame& wnd = *box.GetWindow();

    // Releases, other keys and the view's released keys leave it open.
    Key(wnd, wxEVT_KEY_UP, WXK_ESCAPE);
    Key(wnd, wxEVT_CHAR_HOOK, 'A');
    Key(wnd, wxEVT_CHAR_HOOK, WXK_RETURN);
    Key(*view->GetCanvas(), wxEVT_KEY_UP, WXK_ESCAPE);
    Pump();
    EXPECT_TRUE(box.IsVisible());

    Key(wnd, wxEVT_CHAR_HOOK, WXK_ESCAPE);
    Pump();
    EXPECT_FALSE(box.IsVisible());

    // Escape pressed in the layout closes the box that shows.
    box.Show(false);
    Pump();
    ASSERT_TRUE(box.IsVisible());
    Key(*view->GetCanvas(), wxEVT_KEY_DOWN, WXK_ESCAPE);
    Pump();
    EXPECT_FALSE(box.IsVisible());
}

TEST_F(NoteWindowTest, AClickClosesTheBoxAndADragMovesIt)
{
    ASSERT_NE(OpenView(), nullptr);
    NoteBoxWnd& box = Box();
    box.SaveRect(CRect(200, 200, 500, 400));
    box.Show(false);
    Pump();
    ASSERT_TRUE(box.IsVisible());
    const CRect start = box.GetWindowRect();

    box.OnLButtonDown(wxPoint(10, 10), wxPoint(start.left + 10, start.top + 10));
    box.OnMouseMove(wxPoint(start.left + 40, start.top + 30));
    box.OnLButtonUp(wxPoint(start.left + 40, start.top + 30));
    Pump();
    EXPECT_TRUE(box.IsVisible());
    EXPECT_FALSE(box.IsDragging());
    CRect moved = start;
    moved.OffsetRect(30, 20);
    EXPECT_EQ(box.GetSavedRect(), moved);

    box.OnLButtonDown(wxPoint(10, 10), wxPoint(moved.left + 10, moved.top + 10));
    box.OnLButtonUp(wxPoint(moved.left + 11, moved.top + 11));
    Pump();
    EXPECT_FALSE(box.IsVisible());
}

TEST_F(NoteWindowTest, BoxKeepsItsLookInThePreferences)
{
    ASSERT_NE(OpenView(), nullptr);
    {
        // A box never shown leaves the stored look alone.
        ScnObjStyle stored = ScnObjStyle::NewObjectStyle();
        stored.fill.color = kBlue;
        stored.SaveToSetting(SettingNo::NoteBoxStyle);
        Box();
        CloseNoteWindows();
    }
    NoteBoxWnd& box = Box();
    box.Show(false);
    EXPECT_EQ(box.GetNoteStyle().fill.color, kBlue);
    box.GetNoteStyle().fill.color = kYellow;
    box.OnCommand(ID_NOTE_AUTOFIT);
    EXPECT_TRUE(box.IsAutoFit());
    CloseNoteWindows();
    NoteBoxWnd& again = Box();
    again.Show(false);
    EXPECT_EQ(again.GetNoteStyle().fill.color, kYellow);
    EXPECT_TRUE(again.IsAutoFit());
    // The note window's own fitting is another setting.
    EXPECT_FALSE(Note().IsAutoFit());
}

TEST_F(NoteWindowTest, PropertiesSheetEditsTheNote)
{
    ASSERT_NE(OpenView(), nullptr);
    SheetStandIn sheet;
    NoteWndEx& note = Note();
    note.SaveRect(CRect(100, 100, 500, 400));
    note.Show(false);
    Pump();
    note.SetNoteText("\"Quoted\"");
    note.OnCommand(ID_NOTE_PROPERTIES);
    EXPECT_EQ(sheet.opened, 1);
    EXPECT_TRUE(sheet.selectedWhenOpened);
    EXPECT_EQ(sheet.rectWhenOpened, CRect(100, 100, 500, 400));
    EXPECT_EQ(sheet.textWhenOpened, "Quoted");
    EXPECT_FALSE(note.GetNoteObject()->IsSelected());

    // The document's change notice: the sheet's copy of this note is taken.
    sheet.shown.reset(static_cast<ScnObj*>(note.GetNoteObject()->Clone()));
    sheet.shown->GetStyle().fill.color = kBlue;
    sheet.shown->GetStyle().align = 0;
    sheet.shown->SetRect(CRect(120, 110, 520, 330));
    ForwardChangeToNoteWindows();
    EXPECT_EQ(note.GetNoteStyle().fill.color, kBlue);
    EXPECT_EQ(GetSettings()[SettingNo::NoteWndTextPos].value, "L");
    EXPECT_EQ(note.GetSavedRect(), CRect(120, 110, 520, 330));
    // Another object's values are not.
    sheet.shown->id += 1;
    sheet.shown->GetStyle().fill.color = kYellow;
    ForwardChangeToNoteWindows();
    EXPECT_EQ(note.GetNoteStyle().fill.color, kBlue);
}

TEST_F(NoteWindowTest, ShowEditSaveAndReopen)
{
    const fs::path p = dir.Path() / "Edit.kzm";
    MakeLayoutFile(p, "Edit");
    CKZMDoc* doc = Open(p);
    ASSERT_NE(doc, nullptr);
    NoteWndEx& note = Note();
    note.SaveRect(CRect(150, 120, 450, 320));
    note.Show(false);
    Pump();
    ASSERT_TRUE(note.IsVisible());
    EXPECT_EQ(note.GetWindowRect(), CRect(150, 120, 450, 320));
    // The empty note shows its fill only; a text draws over it.
    const int empty = DarkPixels(PaintNote(note));
    note.SetNoteText("Yard closed");
    EXPECT_GT(DarkPixels(PaintNote(note)), empty + 20);

    // Editing in place: the editor over the window, its text the note's.
    note.OnDoubleClick();
    ASSERT_TRUE(note.IsEditing());
    ASSERT_NE(note.GetEditor(), nullptr);
    EXPECT_EQ(note.GetEditor()->GetId(), ID_NOTE_EDITOR);
    EXPECT_EQ(note.GetEditor()->GetValue(), "Yard closed");
    note.GetEditor()->SetValue("Yard open");
    note.EndEditing();
    EXPECT_FALSE(note.IsEditing());
    EXPECT_EQ(note.GetEditor(), nullptr);
    EXPECT_EQ(note.GetNoteText(false), "Yard open");

    // Framed makes the window again and shows it where it was.
    note.OnCommand(ID_NOTE_FRAMED);
    Pump();
    EXPECT_TRUE(note.IsFramed());
    EXPECT_TRUE(note.IsVisible());
    note.GetNoteStyle().fill.color = kBlue;

    // A layout without notes of its own saves the window's.
    const std::string saved = NotesOf(SaveAndRead(*doc));
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved.find("Yard"), std::string::npos);
    doc->Modify(false);
    Manager().CloseDocuments(true);
    Pump();

    // Another look meanwhile; reopening brings the saved one back.
    note.GetNoteStyle().fill.color = kYellow;
    note.SaveRect(CRect(0, 0, 100, 100));
    CKZMDoc* again = Open(p);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->GetNotes().IsShown());
    EXPECT_EQ(note.GetNoteStyle().fill.color, kBlue);
    EXPECT_EQ(note.GetSavedRect(), CRect(150, 120, 450, 320));
    EXPECT_EQ(note.GetNoteText(false), " ");

    // Closing hides the window; the object stays for the next note.
    note.GetWindow()->Close();
    Pump();
    EXPECT_FALSE(note.IsVisible());
    EXPECT_NE(note.GetWindow(), nullptr);

    // Keys in the note drive the layout: its view hides the note on Escape.
    GetSettings()[SettingNo::NoteDownOnEsc].value = "1";
    note.Show(false);
    Pump();
    ASSERT_TRUE(note.IsVisible());
    Key(*note.GetWindow(), wxEVT_KEY_DOWN, WXK_ESCAPE);
    EXPECT_FALSE(note.IsVisible());
}

TEST(NoteTextTest, ConvertedAsShown)
{
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"\"Track 3\"", "Track 3"},
        {"'it''s late'", "it's late"},
        {"one\\ntwo", "one\ntwo"},
        {"\"open", "\"open"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConvertNoteText(c.stored), c.shown) << c.stored;
}
