// The document's commands on the layout as a whole and on its scripts and
// operations: Save, the properties sheet, image export, publishing, the
// module manager, situation files with the trains' positions, the rewind
// point, the selected train's script (record, play, stop, rewind, edit,
// remove), the command box and the switchlist steps. The dialogs and engines
// these reach are built elsewhere; they are reached through the services
// object below, whose defaults do nothing (a dialog is cancelled, an engine
// step does nothing), so that every command runs without them.
#pragma once

#include <string>

#include "CString.h"

class CKZMDoc;
class Layout;
class TScript;
class Train;
class wxDialog;
class wxWindow;

class LayoutCommandServices {
public:
    virtual ~LayoutCommandServices() = default;

    // --- image export and publishing
    // The "Image Export Wizard"; true when it ended with Finish, its settings
    // then kept for ExportLayoutImage.
    virtual bool RunExportWizard(CKZMDoc& /*doc*/) { return false; }
    virtual void ExportLayoutImage(CKZMDoc& /*doc*/) {}
    // The modal publish dialog for the document.
    virtual void RunPublishDialog(CKZMDoc& /*doc*/) {}

    // --- the module manager of the document
    // The modal dialog on the document's modules; true for OK.
    virtual bool RunModuleManagerDialog(CKZMDoc& /*doc*/) { return false; }
    virtual void ArrangeModules(CKZMDoc& /*doc*/) {}
    virtual bool HasOverlappingModules(CKZMDoc& /*doc*/) { return false; }
    // The layout assembled from the modules into the document.
    virtual void BuildLayoutFromModules(CKZMDoc& /*doc*/) {}
    // The application's command: a new empty layout for the modules.
    virtual void RunApplicationModuleManager();

    // --- the rewind point
    // Saves it; the warning step may stop a save the user declines.
    virtual void SaveRewindPoint(CKZMDoc& /*doc*/, bool /*quietly*/) {}

    // --- the script windows
    // A new script editor for the train's script (not shown yet); null
    // when none can be made.
    virtual wxWindow* CreateScriptEditor(CKZMDoc& /*doc*/, Train& /*train*/, TScript& /*script*/)
    {
        return nullptr;
    }
    // The open "Script Central" sheet reads its active page again.
    virtual void RefreshScriptCentral(wxDialog& /*sheet*/) {}
    // The command runs at once in the layout's script manager.
    virtual void RunImmediate(CKZMDoc& /*doc*/, const CString& /*command*/) {}

    // --- the operations engine
    // A line of the operations output (shown only while its setting is on).
    virtual void LogOps(const CString& /*text*/) {}
    virtual void SetUpExcludedCars(Layout& /*layout*/) {}
    virtual void RunAgent(Layout& /*layout*/) {}
    virtual void GenerateSwitchlist(Layout& /*layout*/) {}
    virtual void SaveOpsPlacement(Layout& /*layout*/) {}
    // The switchlist's active engine label and its train's name; false
    // when there is none.
    virtual bool GetSwitchlistEngine(Layout& /*layout*/, CString& /*label*/, CString& /*trainName*/)
    {
        return false;
    }

    // --- the train generator: the modal dialog on the layout; true for OK.
    virtual bool RunTrainGenerator(Layout& /*layout*/) { return false; }
    // A layout file opened hidden, off the recent list, to read its cars; an
    // open document of that path is answered with alreadyOpen set. Null
    // when it does not open.
    virtual CKZMDoc* OpenLayoutHidden(const CString& /*path*/, bool& /*alreadyOpen*/) { return nullptr; }
};

// The registered services, else the default.
LayoutCommandServices& GetLayoutCommandServices();
// Answers the services replaced (null for the default).
LayoutCommandServices* SetLayoutCommandServices(LayoutCommandServices* services);

// --- the steps, for the commands and for callers elsewhere
// Save (the File menu's Save): Save As for a path that is no layout file
// or a read-only layout, else written to its path. A layout with linked
// tracks and no id gets one first.
void SaveLayoutCommand(CKZMDoc& doc);
// Save As is needed: the path does not end in ".kzm" or the layout is read-only.
bool NeedsSaveAs(const CString& path, bool readOnly);
// The module manager of the document, or the application's for a layout
// with content and no modules.
void RunModuleManager(CKZMDoc& doc);
// The situation file's whole text for the layout: the declaration line and
// a "start_positions" element with the trains, switches and turntables.
std::string ComposeSituationText(Layout& layout);
// Puts the trains, switches and turntables of a situation text back onto
// the layout. False, with nothing changed, when the text is no situation
// file or its trains cannot be placed; `message` then tells why. A restore
// that placed some cars elsewhere is true with the message set.
bool RestoreSituationText(Layout& layout, const CString& text, CString& message);
// The command box: asks for a command with the history of earlier ones,
// stores the history back and runs the command.
void RunCommandBox(CKZMDoc& doc);
