/*
 * Carries out whole-layout commands by handing each to the document's scripts, its modules or the
 * layout's operations engine, or by running a dialog over the main window. The image export takes
 * two calls: the wizard stores its settings in the shared object, and the export then uses them
 * up. The operations steps need the layout's operations manager and do nothing without it.
 */
#include "app/AppLayoutCommandServices.h"

#include "ops/AdvOpsMgr.h"
#include "script/ScriptDlg.h"
#include "script/TScriptMgr.h"
#include "track/Layout.h"

#include <wx/app.h>

#include "app/AppScriptCentral.h"
#include "app/LayoutOpening.h"
#include "doc/DocServices.h"
#include "kit/CommandIds.h"
#include "doc/KZMDoc.h"
#include "modules/ExportWizard.h"
#include "modules/ModMgrSettings.h"
#include "modules/ModuleMgrDlg.h"
#include "modules/PublishDlg.h"
#include "panels/TrainGenDlg.h"
#include "view/KZMView.h"

bool CAppLayoutCommandServices::RunExportWizard(CKZMDoc& doc)
{
    // Cleared before the wizard runs, so a cancelled one leaves no settings from an earlier run
    // for ExportLayoutImage to pick up.
    m_export.reset();
    CExportWizard wizard(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, doc);
    if (!wizard.Run())
        return false;
    m_export = wizard.GetExportSettings();
    return true;
}

void CAppLayoutCommandServices::RunImmediate(CKZMDoc& doc, const CString& command)
{
    doc.GetLayout().GetScripts().RunImmediate(command);
}

void CAppLayoutCommandServices::ExportLayoutImage(CKZMDoc& doc)
{
    if (!m_export)
        return;
    // Copied out and cleared before the export starts, so one finished wizard gives at most one
    // export; a second call finds nothing and returns.
    const ExportImageSettings settings = *m_export;
    m_export.reset();
    ::ExportLayoutImage(settings, doc, nullptr);
}

bool CAppLayoutCommandServices::RunModuleManagerDialog(CKZMDoc& doc)
{
    return RunModuleManagerDlg(doc.GetModules(), nullptr);
}

void CAppLayoutCommandServices::ArrangeModules(CKZMDoc& doc)
{
    doc.GetModules().Arrange();
}

bool CAppLayoutCommandServices::HasOverlappingModules(CKZMDoc& doc)
{
    return doc.GetModules().HasOverlap();
}

void CAppLayoutCommandServices::BuildLayoutFromModules(CKZMDoc& doc)
{
    CModuleManager& modules = doc.GetModules();
    // This test must stay ahead of DeleteContents: a document without modules would otherwise lose
    // its layout and get nothing in return.
    if (modules.GetCount() == 0)
        return;
    doc.DeleteContents();
    modules.BuildLayout(doc.GetLayout(), TheModMgrSettings(), [](Layout& layout, const CString& path) {
        ResolveSceneryImages(path, false, nullptr, layout.GetTracks().GetScenery());
    });
    // Marked after the old contents are deleted and the new layout is built, so the replacement
    // counts as an unsaved change.
    doc.Modify(true);
    if (CKZMView* view = doc.GetFirstView()) {
        view->ZoomTo(false, nullptr);
        view->fit = false;
        view->FitToWindow();
    }
    GetDocServices().PostMainCommand(ID_REFRESH);
}

void CAppLayoutCommandServices::RunPublishDialog(CKZMDoc& doc)
{
    CPublishDlg dialog(doc, wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    dialog.DoModal();
}

void CAppLayoutCommandServices::LogOps(const CString& text)
{
    // Passed through %s so that a percent sign in the text, as in "50% full", is printed and not
    // read as a format.
    OpsLogPrintf("%s", text.c_str());
}

void CAppLayoutCommandServices::SetUpExcludedCars(Layout& layout)
{
    if (AdvOpsMgr* ops = layout.GetAdvOpsMgr())
        ops->GetEngine().SetUpXOCars();
}

void CAppLayoutCommandServices::RunAgent(Layout& layout)
{
    if (AdvOpsMgr* ops = layout.GetAdvOpsMgr())
        ops->GetEngine().RunAgent();
}

void CAppLayoutCommandServices::GenerateSwitchlist(Layout& layout)
{
    if (AdvOpsMgr* ops = layout.GetAdvOpsMgr())
        ops->GetEngine().GenerateSwitchlist();
}

bool CAppLayoutCommandServices::RunTrainGenerator(Layout& layout)
{
    CTrainGenDlg dialog(layout, wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    return dialog.DoModal() == IDOK;
}

CKZMDoc* CAppLayoutCommandServices::OpenLayoutHidden(const CString& path, bool& alreadyOpen)
{
    return OpenLayoutFile(path, &alreadyOpen);
}

void CAppLayoutCommandServices::SaveOpsPlacement(Layout& layout)
{
    if (AdvOpsMgr* ops = layout.GetAdvOpsMgr())
        ops->SavePlacement();
}

bool CAppLayoutCommandServices::GetSwitchlistEngine(Layout& layout, CString& label,
                                                    CString& trainName)
{
    AdvOpsMgr* ops = layout.GetAdvOpsMgr();
    // Both output strings are written only on true; without a manager or with an empty sSchEngine
    // they keep the caller's values.
    if (!ops || ops->GetEngine().sSchEngine.IsEmpty())
        return false;
    label = ops->GetEngine().sSchEngine;
    trainName = ops->GetEngine().sSchJob;
    return true;
}

CAppLayoutCommandServices& AppLayoutCommandServices()
{
    static CAppLayoutCommandServices services;
    return services;
}

wxWindow* CAppLayoutCommandServices::CreateScriptEditor(CKZMDoc& /*doc*/, Train& train, TScript& /*script*/)
{
    wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    auto* editor = new CScriptDlg(train, parent);
    // A failed creation leaves no window for the parent to own, so the editor is deleted here. A
    // created one is returned without being shown.
    if (!editor->Create(parent)) {
        delete editor;
        return nullptr;
    }
    return editor;
}

void CAppLayoutCommandServices::SaveRewindPoint(CKZMDoc& doc, bool quietly)
{
    RewindPoint& point = doc.GetLayout().GetScripts().GetRewindPoint();
    // Has to be a copy, as Save may replace the stored placement. Comparing the two afterwards
    // marks the document only for a real change, so saving an equal placement leaves it unmarked.
    const TrainPlacement_AO before = point.GetSaved();
    // The third argument is the opposite of quietly: quietly true passes false, and the question
    // before replacing a set point is left out.
    point.Save(false, false, !quietly, false);
    if (!(point.GetSaved() == before))
        doc.Modify(true);
}

void CAppLayoutCommandServices::RefreshScriptCentral(wxDialog& sheet)
{
    RefreshScriptCentralSheet(sheet);
}
