// The Image Export Wizard: six pages that collect an ExportImageSettings
// record (mode, output file, layers, size, after-export options), remembered
// in settings 219 to 225.
#pragma once

#include <array>

#include <wx/wizard.h>

#include "modules/ExportImage.h"

class CKZMDoc;
class CExWizPage;

class CExportWizard : public wxWizard {
public:
    CExportWizard(wxWindow* parent, CKZMDoc& doc);

    // Modal; true when it ended with Finish (the settings are then written).
    bool Run();
    ExportImageSettings GetExportSettings() const;
    CExWizPage* GetPage(int index) const { return m_pages[static_cast<size_t>(index)]; }
    // The template number of the page after (or before) that one; 0 for none.
    static int GetNextPage(int templateId, bool forward);

    // Also the first wizard of each run resets 219, 220, 222, 223 and 225.
    static void ResetSettingsOnce();

private:
    void LoadSettings();
    void SaveSettings() const;
    void OnPageShown(wxWizardEvent& event);
    void OnPageChanging(wxWizardEvent& event);
    void PreparePage(int index);
    void UpdateNext();
    void UpdateFileStatus();
    void UpdateSize();
    void UpdateInstructions();
    int ContentFlags() const;
    void SetContentFlags(int flags);
    void StoreContentFlags();
    int Mode() const;
    CSize OutputSize() const;
    wxWindow* Ctl(int page, int id) const;

    CKZMDoc& m_doc;
    std::array<CExWizPage*, 6> m_pages{};
    CSize m_baseSize;
    int m_resolution = 2;
    int m_exportFlags = 0, m_mergeFlags = 324;
    int m_current = 0;
};

class CExWizPage : public wxWizardPage {
public:
    CExWizPage(CExportWizard* wizard, int templateId);
    wxWizardPage* GetPrev() const override;
    wxWizardPage* GetNext() const override;
    int GetTemplateId() const { return m_templateId; }

private:
    CExportWizard* m_wizard;
    int m_templateId;
};
