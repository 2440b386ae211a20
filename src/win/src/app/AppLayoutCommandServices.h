// The application's answers to the document's whole-layout commands: the
// Image Export Wizard and the export it collects, and the operations
// engine's preparation steps. The other slots keep their do-nothing
// defaults until their parts exist.
#pragma once

#include <optional>

#include "doc/LayoutCommands.h"
#include "modules/ExportImage.h"

class CAppLayoutCommandServices : public LayoutCommandServices {
public:
    bool RunExportWizard(CKZMDoc& doc) override;
    void ExportLayoutImage(CKZMDoc& doc) override;
    void RunPublishDialog(CKZMDoc& doc) override;
    // The Module Manager on the document's modules, modal and without a
    // parent; true for OK.
    bool RunModuleManagerDialog(CKZMDoc& doc) override;
    // The document's modules placed again, and whether any overlaps.
    void ArrangeModules(CKZMDoc& doc) override;
    bool HasOverlappingModules(CKZMDoc& doc) override;
    // The document's layout replaced by the one assembled from its modules,
    // as opening a layout replaces it (the undo stack starts afresh), and
    // the first view fitted to it.
    void BuildLayoutFromModules(CKZMDoc& doc) override;
    // A one-off script of the command, stepped by the document's tick.
    void RunImmediate(CKZMDoc& doc, const CString& command) override;
    // A line of the operations output, shown only while its setting is on.
    void LogOps(const CString& text) override;
    void SetUpExcludedCars(Layout& layout) override;
    void RunAgent(Layout& layout) override;
    // The next switchlist (K7), for the first and the next switchlist commands.
    void GenerateSwitchlist(Layout& layout) override;
    // "Generate Trains" on the layout.
    bool RunTrainGenerator(Layout& layout) override;
    CKZMDoc* OpenLayoutHidden(const CString& path, bool& alreadyOpen) override;
    // The trains as the switchlist found them, for rewinding the layout.
    void SaveOpsPlacement(Layout& layout) override;
    // The engine and job of the switchlist's Sequence row.
    bool GetSwitchlistEngine(Layout& layout, CString& label, CString& trainName) override;
    // The trains, switches and tables now become the rewind point; quietly
    // (Script Central's "Set...", already confirmed) replaces a set point
    // without asking. A changed point marks the document changed.
    void SaveRewindPoint(CKZMDoc& doc, bool quietly) override;
    // The open Script Central reads its active page again.
    void RefreshScriptCentral(wxDialog& sheet) override;
    // A script editor on the train's script, made hidden, over the main window.
    wxWindow* CreateScriptEditor(CKZMDoc& doc, Train& train, TScript& script) override;

private:
    std::optional<ExportImageSettings> m_export;
};

// The one object the application registers.
CAppLayoutCommandServices& AppLayoutCommandServices();
