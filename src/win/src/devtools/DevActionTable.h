// The rows of the Debug Dialog's action list: what each action is called,
// the one line that tells what it expects, and the inputs it starts with.
// Inputs that are folders or files of one developer's machine are not built
// in: they come from the profile section "Developer" (keys "File<row>" and
// "Aux<row>"), empty until a developer fills them in.
#pragma once

#include "CString.h"

struct DebugAction {
    const char* name;        // shown in the action list
    const char* description; // shown in the output box when the row is chosen
    const char* file;        // default File input, used unless fileSetting
    const char* aux;         // default Aux input, used unless auxSetting
    int reserved;            // 0 everywhere
    bool fileSetting;        // File comes from the profile
    bool auxSetting;         // Aux comes from the profile
};

// The table ends with a row whose name is empty.
extern const DebugAction g_debugActions[];
inline constexpr int kDebugActionCount = 39;

// The profile section of the developer's own paths; besides the table's
// inputs it holds "DiffTool", "WebSiteCopy" and "WebAddress".
inline constexpr const char* kDeveloperSection = "Developer";

// The row's File and Aux inputs as the dialog puts them in its fields;
// both empty for a row outside the table.
void GetDebugActionDefaults(int row, CString& file, CString& aux);
// A value of the section "Developer"; empty when it is not set.
CString GetDeveloperSetting(const char* key);
