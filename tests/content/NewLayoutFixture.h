// A new, empty layout open in the program with its first view, closed
// unsaved after the test.
#pragma once

#include <gtest/gtest.h>

#include "app/KZMApp.h"
#include "doc/KZMDoc.h"
#include "doc/KZMDocManager.h"
#include "track/Layout.h"
#include "ui/ScreenGrab.h"
#include "view/KZMView.h"

struct NewLayoutFixture : ::testing::Test {
    void SetUp() override
    {
        doc = dynamic_cast<CKZMDoc*>(GetKZMApp()->DocManager()->CreateNewDocument());
        ASSERT_NE(doc, nullptr);
        uitest::Settle(100);
        view = doc->GetFirstView();
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override
    {
        if (!doc)
            return;
        doc->Modify(false);
        GetKZMApp()->DocManager()->CloseDocument(doc, true);
        uitest::Settle(100);
    }
    int SceneryCount() const { return doc->GetLayout().GetTracks().GetScenery().GetCount(); }

    CKZMDoc* doc = nullptr;
    CKZMView* view = nullptr;
};
