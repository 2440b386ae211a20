// The "Layout Properties" sheet: one modeless sheet per layout view that
// edits the current car, its operating data, the selected train, the layout
// and its advanced settings. Pages edit copies; every apply reaches the
// model as one "Properties Change" undo task that holds the values before
// and after.
#pragma once

#include <memory>

#include "kit/ResizableSheet.h"
#include "undo/PropertyTasks.h"

class CKZMDoc;
class CPropsSheet;
class CCarPropsPage;
class CCarPropsDetPage;
class CTrainPropsPage;
class CLayoutPropsPage;
class CAdvLayoutPropsPage;
class Car;
class Layout;
class Train;

inline constexpr const char* kLayoutPropertiesCaption = "Layout Properties";

// The pages' base: reports edits to the sheet and gathers its part of the
// value set. A page that was never shown takes no part in an apply.
class CPropsPage : public CResizablePropertyPage {
public:
    CPropsPage(int templateId, int helpTopic);

    // Enables and redraws the controls from the current values.
    virtual void UpdateControls() {}
    // After an edit: the controls are read, the sheet marked edited.
    virtual void OnFieldChanged();
    // Reads the model into the page's members.
    virtual void LoadFromModel() {}
    // Writes the page's part of the value set.
    virtual void GatherInto(PropsBundle& /*bundle*/) {}

    bool OnInitDialog() override;
    // The page has been shown at least once.
    bool WasShown() const { return IsInitialised(); }

    CPropsSheet* GetPropsSheet() const;
    CCarPropsPage* GetCarPage() const;
    // The Car page's copy (useCopy), else the layout's current car; null when none.
    Car* GetSheetCar(bool useCopy) const;
    // The layout the sheet edits; null when its document is gone.
    ::Layout* GetSheetLayout() const;
    int GetHelpTopic() const { return m_helpTopic; }

private:
    int m_helpTopic;
};

class CPropsSheet : public CResizablePropertySheet {
public:
    // Pages: 0 Car, 1 Car Data, 2 Train, 3 Layout, 4 Advanced.
    CPropsSheet(CKZMDoc& doc, wxWindow* parent, int page);
    ~CPropsSheet() override;

    CString GetPositionKey() const override { return "Props_Sheet"; }
    bool OnInitDialog() override;
    // Modeless, with OK, Cancel, Apply and Help.
    bool Create(wxWindow* parent = nullptr) override;

    // Validates and applies the pages' edits; false when refused.
    bool ApplyNow();
    // Shows the current objects again; pending edits are applied first,
    // without validation.
    void Refresh(bool fromDocument);
    void SetEdited(bool edited);
    bool IsEdited() const { return m_edited; }
    bool Validate();
    void GatherEdits(PropsBundle& bundle);
    void ApplyEdits();

    CKZMDoc* GetDoc() const { return m_doc; }
    ::Layout* GetLayout() const;
    const PropsBundle& GetCaptured() const { return m_captured; }

    CCarPropsPage& GetCarPage() { return *m_carPage; }
    CCarPropsDetPage& GetCarDataPage() { return *m_carDataPage; }
    CTrainPropsPage& GetTrainPage() { return *m_trainPage; }
    CLayoutPropsPage& GetLayoutPage() { return *m_layoutPage; }
    CAdvLayoutPropsPage& GetAdvancedPage() { return *m_advPage; }

    // The page the sheet opens on next, kept while the program runs.
    static int GetRememberedPage();
    static void SetRememberedPage(int page);

protected:
    void OnSheetOK() override;
    void OnSheetCancel() override;
    void OnApplyNow() override;

private:
    void ReadActivePage();
    void RememberActivePage();

    CKZMDoc* m_doc;
    wxWindow* m_owner;
    std::unique_ptr<CCarPropsPage> m_carPage;
    std::unique_ptr<CCarPropsDetPage> m_carDataPage;
    std::unique_ptr<CTrainPropsPage> m_trainPage;
    std::unique_ptr<CLayoutPropsPage> m_layoutPage;
    std::unique_ptr<CAdvLayoutPropsPage> m_advPage;
    PropsBundle m_captured;
    bool m_edited = false;
};

// Opens the document's sheet on the page, or brings the open one there.
CPropsSheet* OpenLayoutPropertiesSheet(CKZMDoc& doc, int page);
// The open sheet of the document's first view; null when none.
CPropsSheet* FindLayoutPropertiesSheet(CKZMDoc* doc);
// The document's selection changed (fromDocument) or the panels' train did:
// the open sheet shows the current objects. From the panels a hidden sheet
// or one with pending edits is left alone.
void RefreshLayoutPropertiesSheet(CKZMDoc* doc, bool fromDocument);
// After each application of a value set: the title, the default cars and
// the background follow the layout.
void OnPropsTaskApplied(CKZMDoc& doc, const CPropsTask& task);
