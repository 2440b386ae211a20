// The application's answers to the document's whole-layout commands: the
// Image Export Wizard and the export it collects. The other slots keep their
// do-nothing defaults until their parts exist.
#pragma once

#include <optional>

#include "doc/LayoutCommands.h"
#include "modules/ExportImage.h"

class CAppLayoutCommandServices : public LayoutCommandServices {
public:
    bool RunExportWizard(CKZMDoc& doc) override;
    void ExportLayoutImage(CKZMDoc& doc) override;
    void RunPublishDialog(CKZMDoc& doc) override;
    // A one-off script of the command, stepped by the document's tick.
    void RunImmediate(CKZMDoc& doc, const CString& command) override;
    // "Generate Trains" on the layout.
    bool RunTrainGenerator(Layout& layout) override;
    CKZMDoc* OpenLayoutHidden(const CString& path, bool& alreadyOpen) override;

private:
    std::optional<ExportImageSettings> m_export;
};

// The one object the application registers.
CAppLayoutCommandServices& AppLayoutCommandServices();
