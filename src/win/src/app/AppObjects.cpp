#include "app/AppObjects.h"

#include "app/KZMApp.h"
#include "doc/KZMDoc.h"
#include "script/TScriptMgr.h"
#include "undo/ScnSelTasks.h"

ScnObjStyle& theWorkingScnStyle = GetPainterStyle();

TScriptMgr& GetProgramScriptMgr()
{
    static TScriptMgr programScripts(nullptr);
    return programScripts;
}

TScriptMgr& GetActiveScriptMgr()
{
    if (CKZMApp* app = GetKZMApp())
        if (CKZMDoc* doc = app->GetActiveDoc())
            return doc->GetLayout().GetScripts();
    return GetProgramScriptMgr();
}
