// The modeless "Scenery Properties" sheet: its pages edit working copies of
// the selected scenery objects, previewed on every page; Apply or OK writes
// the copies back into the layout as one "Modify Scenery" undo step. Page
// members hold a "no value" mark before a merge and a "differs" mark when the
// selected objects disagree; a marked member keeps each object's own value.
#pragma once

#include <memory>

#include "CString.h"
#include "Geometry.h"
#include "kit/ResizableSheet.h"
#include "scenery/ScnObjList.h"

class CKZMDoc;
class CScnPropsSheet;
class CGeneralPropPage;
class CBackgroundPropPage;
class CLinePropPage;
class CTextPropPage;
class CXftblPropPage;
class Xfertable;
class ScnObj;
class wxDC;

// Three-state members: 0 clear, 1 ticked.
inline constexpr int kTriDiffers = 2;
inline constexpr int kTriNone = 3;
// Text members.
inline constexpr const char* kTextNone = "-";
inline constexpr const char* kTextDiffers = "--";

// A colour member carries its own mark, so that every colour, pure white
// included, can be chosen and applied.
struct ColorMember {
    enum Mark { Value, None, Differs };
    COLORREF color = 0;
    Mark mark = None;
    // What the colour button paints for it.
    COLORREF Shown() const { return mark == None ? 0xFFFFFF : mark == Differs ? 0xEBEBEB : color; }
    void Set(COLORREF c) { color = c; mark = Value; }
};

void MergeTriState(int& member, bool value);
void MergeColor(ColorMember& member, COLORREF value);
void MergeDouble(double& member, double value);
void MergeInt(int& member, int value);
void MergeText(CString& member, const CString& value);
bool ApplyTriState(int member, bool value);
COLORREF ApplyColor(const ColorMember& member, COLORREF value);
double ApplyDouble(double member, double value);
int ApplyInt(int member, int value);
CString ApplyText(const CString& member, const CString& value);
// 1 becomes 0, anything else 1.
void ToggleTriState(int& member);
// "50%" for 127; empty for none.
CString TransparencyLabel(int transparency);

// "<multiple fonts>" for "--", empty for "" and "-", else the readable font.
CString GetFontDisplayText(const CString& spec);
COLORREF FontSpecToColor(const CString& spec);

// The pages' base: each owns the preview on control 1241.
class CScnPropsPage : public CResizablePropertyPage {
public:
    CScnPropsPage(int templateId, int helpTopic);

    // Enables the controls from the members and repaints the preview.
    virtual void UpdateControls();
    // Reads the controls, applies the page to every copy, updates.
    virtual void OnFieldChanged();
    // Null resets the members to their no-value marks; an object merges in.
    virtual void LoadFromObject(ScnObj* obj) = 0;
    // Writes the members into one working copy.
    virtual void ApplyToObject(ScnObj& obj);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    CScnPropsSheet* GetScnSheet() const;
    int GetHelpTopic() const { return m_helpTopic; }

protected:
    // Loads the controls when the page has its window.
    void LoadControls();
    bool IsLoading() const { return m_loading; }
    // The member a colour button of the page holds; null for none.
    virtual ColorMember* ColorMemberFor(int /*id*/) { return nullptr; }
    // The user picks the button's colour; the member takes it, even white.
    void ChooseButtonColor(int id);
    // The scenery picker over the Scenery folder; a picked file becomes the
    // member and counts as an edit.
    void PickBitmapInto(CString& member);

private:
    bool m_loading = false;
    void OnPreviewPaint();
    void TakeButtonColor(wxWindow* button);
    int m_helpTopic;
};

class CScnPropsSheet : public CResizablePropertySheet {
public:
    // Page 0 is General unless noGeneral; an index outside the pages is refused.
    CScnPropsSheet(CKZMDoc* doc, wxWindow* parent, int startPage, bool noGeneral);
    ~CScnPropsSheet() override;

    CString GetPositionKey() const override { return m_noGeneral ? "Scenery_Style_Props" : "Scenery_Props"; }
    bool OnInitDialog() override;
    bool Create(wxWindow* parent = nullptr) override;

    // Takes copies of the list's selected objects. With pending changes the
    // user is asked first; false when that answer was Cancel.
    bool SetObjects(ScnObjList& list);
    // The only working copy, else null.
    ScnObj* GetSingleObject() const;
    // Writes the copies into the layout's objects of the same numbers (gone
    // ones are skipped) as one undo step; without geometry the objects keep
    // their rectangle and angle.
    void ApplyChanges(bool applyGeometry);
    void SetModified(bool modified);
    bool IsModified() const { return m_modified; }
    void ReloadPage(CScnPropsPage* page);
    void ApplyPageToCopies(CScnPropsPage* page);

    ScnObjList& GetWorkingList() { return m_working; }
    CKZMDoc* GetDoc() const { return m_doc; }
    CGeneralPropPage& GetGeneralPage() { return *m_general; }
    CBackgroundPropPage& GetBackgroundPage() { return *m_background; }
    CLinePropPage& GetLinePage() { return *m_line; }
    CTextPropPage& GetTextPage() { return *m_text; }
    CXftblPropPage& GetTablePage() { return *m_table; }
    // The transfer table the only working copy carries, else null.
    Xfertable* GetSingleTable() const;

protected:
    void OnSheetOK() override;
    void OnSheetCancel() override;
    void OnApplyNow() override;

private:
    void DropCopies();

    CKZMDoc* m_doc;
    wxWindow* m_owner;
    std::unique_ptr<CGeneralPropPage> m_general;
    std::unique_ptr<CBackgroundPropPage> m_background;
    std::unique_ptr<CLinePropPage> m_line;
    std::unique_ptr<CTextPropPage> m_text;
    std::unique_ptr<CXftblPropPage> m_table;
    ScnObjList m_working;
    bool m_modified = false;
    bool m_noGeneral;
};

// Opens (or brings up) the view's sheet and hands it the selected objects
// of the list, the layout's scenery when none is given.
CScnPropsSheet* OpenSceneryPropertiesSheet(CKZMDoc& doc, ScnObjList* objects = nullptr);
CScnPropsSheet* FindSceneryPropertiesSheet(CKZMDoc* doc);
