// Script statements that close or reload layouts: they act only after the
// statement and the tick that stepped it have returned, on the layout whose
// script asked, and never close a layout with unsaved changes unasked.
#include <gtest/gtest.h>

#include <wx/weakref.h>

#include "DocTestFixture.h"
#include "doc/KZMDocManager.h"
#include "script/CScript.h"
#include "script/ScrHelpTable.h"
#include "script/ScrStatement.h"
#include "script/ScriptExecutor.h"

namespace script_doc_commands_test {

using namespace doctest;

class ScriptDocCommands : public DocTest {
protected:
    // A menu-command statement of a script, executed as the tick's step of
    // `stepped` would (none: outside the tick).
    static void RunStatement(int command, const CString& text, CKZMDoc* stepped)
    {
        CScript script;
        ScrStatement s;
        s.entry.kind = SCR_ENTRY_MENU_COMMAND;
        s.entry.cmdId = command;
        s.entry.description = text;
        s.source = "menu command";
        CKZMApp& app = *GetKZMApp();
        app.SteppedDoc = stepped;
        ExecuteStatement(script, s);
        Pump(); // a message box or a queued call inside the tick changes nothing
        app.SteppedDoc = nullptr;
    }
    // The next heartbeat, and what it let through.
    static void NextTick()
    {
        GetKZMApp()->OnTick();
        Pump();
        Pump();
    }
};

TEST_F(ScriptDocCommands, LayoutsCloseOrReloadOnlyAfterTheTickAndOnlyTheSteppedOne)
{
    enum Target { kA, kB };
    struct Case {
        const char* what;
        int command;
        Target stepped;
        Target textPath; // File Open's file
        bool aGoes, bGoes, aBack, bBack;
    } cases[] = {
        {"File Open of an open layout", kScriptCmdFileOpen, kA, kB, false, true, false, true},
        {"Revert to Saved of the stepped layout", ID_REVERT_TO_SAVED, kA, kA, true, false, true, false},
        // B's script asks while A is the active layout: B reloads, A stays.
        {"Revert to Saved from another layout", ID_REVERT_TO_SAVED, kB, kA, false, true, false, true},
        {"Close All", ID_CLOSE_ALL, kA, kA, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path pathB = dir.Path() / "B.kzm";
        MakeLayoutFile(pathB, "B");
        const wxWeakRef<CKZMDoc> b(Open(pathB));
        const wxWeakRef<CKZMDoc> a(OpenActive("A"));
        ASSERT_TRUE(a && b);
        ASSERT_EQ(GetKZMApp()->GetActiveDoc(), a.get());
        const CString pathA = a->GetDocumentPath();
        const CString text = c.command == kScriptCmdFileOpen ? CString(pathB.string()) : CString();

        RunStatement(c.command, text, c.stepped == kA ? a.get() : b.get());
        EXPECT_TRUE(a && b) << "closed inside the tick";

        NextTick();
        EXPECT_EQ(!a, c.aGoes);
        EXPECT_EQ(!b, c.bGoes);
        EXPECT_EQ(!a && FindDocByPath(pathA) != nullptr, c.aBack);
        EXPECT_EQ(!b && FindDocByPath(CString(pathB.string())) != nullptr, c.bBack);
        EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText().c_str();
        TearDown();
    }
}

TEST_F(ScriptDocCommands, ALayoutWithUnsavedChangesClosesOnlyAsTheUserSays)
{
    struct Case {
        const char* what;
        int command;
        int answer;
        bool closes;
    } cases[] = {
        {"File Open of it, cancelled", kScriptCmdFileOpen, IDCANCEL, false},
        {"Revert to Saved, refused", ID_REVERT_TO_SAVED, IDNO, false},
        {"Close All, cancelled", ID_CLOSE_ALL, IDCANCEL, false},
        {"Revert to Saved, agreed", ID_REVERT_TO_SAVED, IDYES, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const wxWeakRef<CKZMDoc> a(OpenActive("A"));
        ASSERT_TRUE(a);
        a->Modify(true);
        boxes.Answer(c.answer);
        RunStatement(c.command, c.command == kScriptCmdFileOpen ? a->GetDocumentPath() : CString(), a.get());
        NextTick();
        ASSERT_FALSE(boxes.Shown().empty()) << "closed unasked";
        EXPECT_EQ(!a, c.closes);
        if (a)
            EXPECT_TRUE(a->IsModified());
        TearDown();
    }
}

} // namespace script_doc_commands_test
