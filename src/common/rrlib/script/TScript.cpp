#include "script/TScript.h"

#include "foundation/Settings.h"
#include "script/TScriptMgr.h"
#include "track/Layout.h"

Layout* TScript::GetLayout() const
{
    return m_owner ? m_owner->GetLayout() : nullptr;
}

CString TScript::GetLayoutName() const
{
    const Layout* layout = GetLayout();
    return layout ? layout->GetFilePath() : CString();
}

int TScript::GetRunMode() const
{
    return GetSettings().GetBool(SettingNo::ScriptUseAutopause) ? 2 : 0;
}

Train* TScript::GetTrain() const
{
    return m_owner ? m_owner->GetTrainOfScript(this) : nullptr;
}
