// A layout's master script starts when the layout opens, and the heartbeat
// runs it; a layout whose master is disabled, or that has only other
// scripts, starts nothing. What the script would do outside the layout asks
// first, as for any script.
#include <gtest/gtest.h>

#include "doc/DocTestFixture.h"
#include "ui/ScreenGrab.h"
#include "script/CScriptBase.h"
#include "script/ScrVariableMgr.h"
#include "script/ScriptErrors.h"
#include "script/TScript.h"
#include "script/TScriptMgr.h"

using namespace doctest;

namespace {

constexpr const char* kMark = "StartupRan";

class StartupScriptTest : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        GetScriptVariables().Remove(kMark);
        m_previousErrors =
            SetScriptErrorCallback([this](const CString& text) { errors.push_back(text.str()); });
    }
    void TearDown() override
    {
        SetScriptErrorCallback(m_previousErrors);
        GetScriptVariables().Remove(kMark);
        DocTest::TearDown();
    }
    // The small layout with one script of the flags and text, opened in its
    // window and started as the program starts a layout it opens.
    CKZMDoc* OpenWithScript(const char* name, uint32_t flags, const CString& text)
    {
        // Made and saved by the program as a user makes it, then closed.
        const fs::path p = dir.Path() / (std::string(name) + ".kzm");
        CKZMDoc* made = New();
        if (!made)
            return nullptr;
        made->GetLayout().SetName(name);
        TScriptMgr& scripts = made->GetLayout().GetScripts();
        TScript script(&scripts, text);
        script.flags = flags;
        scripts.AddScript(script);
        const bool saved = made->OnSaveDocument(wxString::FromUTF8(p.string()));
        made->Modify(false);
        Manager().CloseDocument(made, true);
        Pump();
        if (!saved)
            return nullptr;
        CKZMDoc* doc = Open(p);
        if (!doc || !doc->GetFirstView())
            return nullptr;
        doc->GetFirstView()->Activate(true);
        if (!uitest::SettleUntil([&] { return doc->IsStarted(); }))
            return nullptr;
        return doc;
    }
    static CString Mark()
    {
        CString value;
        GetScriptVariables().GetValue(kMark, value);
        return value;
    }

    std::vector<std::string> errors;

private:
    ScriptErrorCallback m_previousErrors;
};

constexpr uint32_t kMaster = static_cast<uint32_t>(TSCRF_LAYOUT_MASTER) | SCRF_MASTER;

TEST_F(StartupScriptTest, TheMasterScriptRunsWhenTheLayoutOpens)
{
    CKZMDoc* doc =
        OpenWithScript("Master", kMaster, "* starts with the layout\r\nSET StartupRan 1\r\n");
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(uitest::SettleUntil([] { return Mark() == "1"; })) << Mark().c_str();
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(StartupScriptTest, OtherLayoutsStartNoScript)
{
    const struct {
        const char* name;
        uint32_t flags;
    } cases[] = {
        {"Disabled", kMaster | TSCRF_DISABLED}, // the user switched it off
        {"TrainScript", 0},                     // Start All starts it, not the opening
        {"NotTheMaster", SCRF_MASTER},          // stepped by the tick, but not the layout's master
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKZMDoc* doc = OpenWithScript(c.name, c.flags, "SET StartupRan 1\r\n");
        ASSERT_NE(doc, nullptr);
        ASSERT_EQ(doc->GetLayout().GetScripts().GetCount(), 1);
        EXPECT_FALSE(doc->GetLayout().GetScripts().AnyScriptRunning());
        // A one-off script steps after the layout's own ones on each tick:
        // once it has run, a started script would have run too.
        GetScriptVariables().Remove("StartupProbe");
        ASSERT_GT(doc->GetLayout().GetScripts().RunImmediate("SET StartupProbe 1"), 0);
        ASSERT_TRUE(uitest::SettleUntil([] {
            CString probe;
            return GetScriptVariables().GetValue("StartupProbe", probe) && probe == "1";
        }));
        EXPECT_EQ(Mark(), "");
        GetScriptVariables().Remove("StartupProbe");
        doc->Modify(false);
        Manager().CloseDocuments(true);
        Pump();
    }
}

TEST_F(StartupScriptTest, WhatTheStartingScriptDoesOutsideTheLayoutAsksFirst)
{
    const fs::path made = dir.Path() / "launched";
    boxes.Answer(IDNO);
    CKZMDoc* doc = OpenWithScript("Launcher", kMaster,
                                  CString("LAUNCH touch ") + made.string().c_str() +
                                      "\r\nSET StartupRan 1\r\n");
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(uitest::SettleUntil([] { return Mark() == "1"; }));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_GE(boxes.LastText().Find("touch"), 0);
    EXPECT_GE(boxes.LastText().Find(doc->GetDocumentPath()), 0);
    EXPECT_FALSE(fs::exists(made));
    EXPECT_EQ(errors, std::vector<std::string>{"LAUNCH refused: touch " + made.string()});
}

} // namespace
