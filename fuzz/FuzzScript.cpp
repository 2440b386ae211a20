// The script language: the input compiled as a layout script of the sample
// layout and run for a few steps with the statements the model runs itself
// (variables, conditions, loops, labels, messages), and each line also read
// as an expression and as a condition. System properties reach the sample.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "foundation/FileUtil.h"
#include "foundation/Settings.h"
#include "foundation/Tokenizer.h"
#include "script/CScript.h"
#include "script/ScrExpression.h"
#include "script/ScrHelpTable.h"
#include "script/ScrVariableMgr.h"
#include "script/SysPropManager.h"
#include "script/TScript.h"
#include "script/TScriptMgr.h"
#include "track/Layout.h"

#ifndef VM_SAMPLE_LAYOUT
#error "VM_SAMPLE_LAYOUT names the sample layout the scripts run on"
#endif

namespace {

// Every read of the step clock moves it on a millisecond, so that a step
// ends after a few statements whatever the machine's speed.
std::chrono::steady_clock::time_point FakeNow()
{
    static std::chrono::steady_clock::time_point now;
    now += std::chrono::milliseconds(1);
    return now;
}

// The target layout for "$" properties; nothing is asked of a user.
class FuzzPropServices : public SysPropServices {
public:
    Layout* layout = nullptr;
    Layout* GetTargetLayout() override { return layout; }
    Layout* GetCurrentLayout() override { return layout; }
    int ShowScriptMessageBox(const CString& /*text*/, unsigned /*style*/) override { return 1; }
};

void RunPlain(CScript& script, ScrStatement& s)
{
    if (s.entry.kind != SCR_ENTRY_COMMAND)
        return;
    // The argument as the program's executor hands it on: substituted.
    const CString args = GetScriptVariables().SubstituteVariables(s.entry.description);
    if (script.ExecOwnStatement(s, args))
        return;
    switch (s.entry.cmdId) {
    case SCR_CMD_INPUT:
        script.ExecInput(args, [](const CString&, const CString&, CString& value) {
            value = "7";
            return true;
        });
        return;
    case SCR_CMD_DRIVE: {
        CString block, train;
        script.ExtractDriveBlock(s.entry, block, train);
        return;
    }
    default:
        (void)script.ExpandMessageText(s.entry.description);
    }
}

struct Setup {
    CString layoutText;
    FuzzPropServices services;
    Setup()
    {
        fuzz::ScratchDir();
        layoutText = ReadTextFile(VM_SAMPLE_LAYOUT, true, true);
        if (layoutText.IsEmpty())
            std::abort();
        GetSettings()[SettingNo::ScriptUseAutopause].value = "0";
        SetSysPropServices(&services);
        GetScriptVariables().SetSysPropHook(SysPropAccess);
        CScript::SetStepClock(FakeNow);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setup setup;
    if (size > 4096)
        return 0;
    const CString text(reinterpret_cast<const char*>(data), static_cast<int>(size));
    try {
        // Read beside the scratch folder, so that files a script names
        // stay inside it.
        auto layout = std::make_unique<Layout>();
        const std::string path = std::string(fuzz::ScratchDir()) + "/Sample.kzm";
        ReadLayoutText(*layout, setup.layoutText, path.c_str());
        setup.services.layout = layout.get();
        GetScriptVariables().Clear();

        TScriptMgr& mgr = layout->GetScripts();
        const int id = mgr.AddScript(TScript(&mgr, text));
        mgr.StartScripts(id);
        const ScrExecutor exec = RunPlain;
        for (int step = 0; step < 8; ++step)
            for (int i = 0; i < mgr.GetCount(); ++i)
                mgr.StepScript(*mgr.GetAt(i), exec, nullptr);
        mgr.RunImmediateNow(text, exec, 5);

        // Each line alone, the way a condition or an expression box reads it.
        ScrExpression expr(GetScriptVariables());
        Tokenizer lines(text.GetString(), "\r\n");
        CString line;
        while (lines.NextToken(line)) {
            (void)expr.Evaluate(line);
            CString left, op, right;
            (void)ParseComparison(line, left, op, right, false);
        }
        GetSysPropManager().CloseAllFiles();
        setup.services.layout = nullptr;
    } catch (const std::exception&) {
        // A refused script is reported; that is not a fault.
        setup.services.layout = nullptr;
    }
    return 0;
}
