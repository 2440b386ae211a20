// Walks over the open layouts stay whole when a layout is closed or another
// walk runs in the middle of them.
#include "DocTestFixture.h"

#include "doc/DocWalk.h"

namespace doctest {

TEST_F(DocTest, WalksCopyTheListAndPassOverClosedDocuments)
{
    CKZMDoc* a = New();
    CKZMDoc* b = New();
    CKZMDoc* c = New();
    ASSERT_TRUE(a && b && c);

    // A nested walk that reaches the end leaves the outer one where it was.
    std::vector<CKZMDoc*> outer;
    DocWalk walk(&Manager());
    while (CKZMDoc* doc = walk.Next()) {
        outer.push_back(doc);
        DocWalk inner(&Manager());
        while (inner.Next()) {
        }
    }
    EXPECT_EQ(outer, (std::vector<CKZMDoc*>{a, b, c}));

    // A layout closed during the walk is not returned; one opened during it
    // waits for the next walk.
    DocWalk closing(&Manager());
    EXPECT_EQ(closing.Next(), a);
    b->Modify(false);
    ASSERT_TRUE(Manager().CloseDocument(b, true));
    Pump();
    CKZMDoc* d = New();
    EXPECT_EQ(closing.Next(), c);
    EXPECT_EQ(closing.Next(), nullptr);

    std::vector<CKZMDoc*> after;
    for (DocWalk again(&Manager()); CKZMDoc* doc = again.Next();)
        after.push_back(doc);
    EXPECT_EQ(after, (std::vector<CKZMDoc*>{a, c, d}));
    EXPECT_EQ(DocWalk(nullptr).Next(), nullptr);
}

} // namespace doctest
