// The seven pickers through which the rest of the program asks for content:
// a car type or collection, a car type's top image, a load, a scenery file,
// a decal, a sound and layouts. Each is a chooser sheet on one root folder
// that differs in its kind word and in what OK does.
#pragma once

#include <functional>

#include "content/ChooserSheet.h"

class CKZMView;

// The two state words (a value and its flags) of the current mouse tool,
// kept by a modeless picker while it is open and written back to the tool
// before the picker acts on the layout.
struct ToolState {
    int value = -1;
    int flags = 0;
    void Capture();
    void Apply() const;
    void Reset() { *this = ToolState(); }
};

class CCarCollPicker : public CChooserSheet {
public:
    CCarCollPicker(wxWindow* parent, int firstPage, bool addWebPage, const CString& initialPath,
                   const CString& caption = "Cartypes");
    CString GetItemKind() const override { return "Car"; }
    // The page adds a car of the chosen type (the chooser stays open) or
    // shows the chosen collection in the car bar and closes.
    void ChooseSelection() override;
    // Captured when the picker opens on the layout.
    ToolState toolState;

protected:
    void OnApplyNow() override { ChooseSelection(); }
};

class CTopChooser : public CCarCollPicker {
public:
    CTopChooser(wxWindow* parent, int firstPage, const CString& initialPath);
    CString GetItemKind() const override { return "Cartop"; }
    bool IsCarTypeChooser() const override { return true; }
    bool OnInitDialog() override;
    void ChooseSelection() override;
    const CString& GetChosenTopImage() const { return m_chosenTopImage; }

private:
    CString m_chosenTopImage;
};

class CLoadChooser : public CCarCollPicker {
public:
    // Mode 0 loads cars on the layout, 2 picks a load name for a dialog.
    CLoadChooser(wxWindow* parent, const CString& initialLoad, bool applyToSelectedCar, int mode);
    CString GetItemKind() const override { return "Load"; }
    bool IsLoadChooser() const override { return true; }
    CString GetNoPreviewText() const override { return "Select a load"; }
    bool OnInitDialog() override;
    void ChooseSelection() override;
    const CString& GetChosenLoad() const { return m_chosenLoad; }
    void SetChosenLoad(const CString& name) override { m_chosenLoad = name; }
    // The title and the instructions shown for a selected load.
    void GetPromptTexts(CString& title, CString& instructions, bool offerOk) const;
    bool AppliesToSelectedCar() const { return m_applyToSelectedCar; }
    int GetMode() const { return m_mode; }

private:
    CString m_chosenLoad;
    bool m_applyToSelectedCar;
    int m_mode;
};

class CSceneryPicker : public CChooserSheet {
public:
    CSceneryPicker(wxWindow* parent, int firstPage, bool addWebPage, const CString& initialPath,
                   bool returnChoice, bool picturesOnly, const CString& caption = "Scenery");
    CString GetItemKind() const override { return "Scenery"; }
    bool IsPicturesOnly() const override { return m_picturesOnly; }
    bool OnInitDialog() override;
    // With returnChoice the chosen file is handed back; otherwise it is
    // placed at the middle of the active view.
    void ChooseSelection() override;
    void SetPlacedByDrag();
    bool IsPlacedByDrag() const { return m_placedByDrag; }
    // OK hands the chosen file back instead of placing it.
    bool ReturnsChoice() const { return m_returnChoice; }
    // After a run: the first item picked, empty when none was.
    CString GetFirstPickedPath() const { return chosenPaths.empty() ? CString() : chosenPaths.front(); }

protected:
    bool m_returnChoice;
    bool m_picturesOnly;
    bool m_placedByDrag = false;
};

class CDecalPicker : public CSceneryPicker {
public:
    CDecalPicker(wxWindow* parent, int firstPage, bool addWebPage, const CString& initialPath, bool returnChoice);
    CString GetItemKind() const override { return "Decal"; }
    bool OnInitDialog() override;
    void ChooseSelection() override { CChooserSheet::ChooseSelection(); }
    // A decal dragged out of the list and let go: its file and the screen
    // point go to the owner (the Paint Shop), which places it there.
    using DecalDropHandler = std::function<void(const CString& file, const wxPoint& screen)>;
    void SetDecalDropHandler(DecalDropHandler handler) { m_dropDecal = std::move(handler); }
    void DropDecal(const CString& file, const wxPoint& screen) const
    {
        if (m_dropDecal)
            m_dropDecal(file, screen);
    }

private:
    DecalDropHandler m_dropDecal;
};

class CSoundPickerEx : public CChooserSheet {
public:
    // The root is "Sounds\" and the sub-folder ("Loco", "Layout", or empty).
    CSoundPickerEx(wxWindow* parent, int firstPage, const CString& subFolder, const CString& initialPath);
    CString GetItemKind() const override { return "Sound"; }
    bool OnInitDialog() override;
    void CancelChooser() override;
    void ChooseSelection() override;
};

class CLayoutPicker : public CChooserSheet {
public:
    CLayoutPicker(wxWindow* parent, int firstPage, const CString& initialPath);
    CString GetItemKind() const override { return "Layout"; }
};

// A modal load chooser; the chosen load's name, empty when cancelled.
CString PickLoadName(const CString& initialLoad, wxWindow* parent);
// The file at the middle of the active view as new scenery (nothing
// without a layout); false when nothing was placed.
bool PlaceSceneryInView(const CString& path);
