// Children handed to a sink as the text is parsed: each arrives whole, as
// the tree would have held it, and the rest of the tree stays as it was.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/QXElement.h"
#include "foundation/QXMLParser.h"

namespace {

// Takes the children of every element named "list", keeping their text.
class ListSink : public XmlChildSink {
public:
    bool TakesChildrenOf(const QXElement*, const QXElement& element) override
    {
        return element.GetName() == "list";
    }
    void TakeChild(QXElement& parent, QXElement& child) override
    {
        if (throwAt >= 0 && static_cast<int>(taken.size()) == throwAt)
            throw std::runtime_error("refused");
        taken.push_back(std::string(parent.GetAttr("n").c_str()) + ":" +
                        child.ToXmlString().GetString());
    }
    void EndChildren(QXElement& parent) override { ended.push_back(parent.GetAttr("n")); }

    std::vector<std::string> taken;
    std::vector<CString> ended;
    int throwAt = -1;
};

// Two lists of varied children (attributes, quoted and escaped texts, CDATA,
// nested children), more of them than are handed over at once, with other
// elements around them.
std::string Document()
{
    std::string doc = "<root a=\"1\"><head k=\"v\">text</head>\n";
    for (int list = 1; list <= 2; ++list) {
        doc += "<list n=\"" + std::to_string(list) + "\">\r\n";
        for (int i = 0; i < 700; ++i) {
            const std::string n = std::to_string(i);
            switch (i % 4) {
            case 0: doc += "<obj id=\"" + n + "\" pt=\"1," + n + "\"></obj>\r\n"; break;
            case 1: doc += "<obj id=\"" + n + "\" q=\"'quoted'\">&quot;said&quot; &amp; " + n + "</obj>\r\n"; break;
            case 2: doc += "<grp id=\"" + n + "\"><group><obj id=\"a\"/><obj id=\"b\">in</obj></group></grp>\r\n"; break;
            default: doc += "<obj id=\"" + n + "\"><![CDATA[<raw> " + n + "]]></obj>\r\n"; break;
            }
        }
        doc += "</list>\n";
    }
    doc += "<tail><list n=\"inner\"><x/></list></tail></root>";
    return doc;
}

} // namespace

TEST(XmlChildSink, ChildrenArriveAsTheTreeHoldsThemAndTheRestStays)
{
    const CString doc(Document());
    QXElement tree;
    ASSERT_TRUE(tree.ParseString(doc));
    std::vector<std::string> expected;
    for (const QXElement* list : tree.m_children)
        if (list->GetName() == "list")
            for (const QXElement* child : list->m_children)
                expected.push_back(std::string(list->GetAttr("n").c_str()) + ":" +
                                   child->ToXmlString().GetString());
    expected.push_back("inner:<x></x>");

    ListSink sink;
    QXElement root;
    ASSERT_TRUE(root.ParseString(doc, sink));
    EXPECT_EQ(sink.taken, expected);
    // A list inside other elements is taken too; every list ends once.
    EXPECT_EQ(sink.ended, (std::vector<CString>{"1", "2", "inner"}));

    // The tree keeps the lists, empty, and everything else as it was.
    ASSERT_EQ(root.m_children.size(), tree.m_children.size());
    EXPECT_EQ(root.GetAttr("a"), "1");
    for (size_t i = 0; i < root.m_children.size(); ++i) {
        const QXElement* got = root.m_children[i];
        const QXElement* want = tree.m_children[i];
        EXPECT_EQ(got->GetName(), want->GetName());
        if (got->GetName() == "list") {
            EXPECT_TRUE(got->m_children.empty());
        } else if (got->GetName() == "head") {
            EXPECT_EQ(got->ToXmlString(), want->ToXmlString());
        }
    }
}

TEST(XmlChildSink, WhatTheSinkThrowsStopsTheParseAndIsThrownOn)
{
    ListSink sink;
    sink.throwAt = 300;
    QXElement root;
    EXPECT_THROW(root.ParseString(CString(Document()), sink), std::runtime_error);
    EXPECT_EQ(sink.taken.size(), 300u);
    EXPECT_TRUE(sink.ended.empty());
}

TEST(XmlChildSink, TextThatBreaksOffFailsWithoutEndingTheList)
{
    const char* const docs[] = {
        "<root><list n=\"1\"><a/><b><c/>",
        "<root><list n=\"1\"><a/><b></a></list></root>",
    };
    for (const char* doc : docs) {
        ListSink sink;
        QXElement root;
        EXPECT_FALSE(root.ParseString(doc, sink)) << doc;
        // Children not yet handed over go with the failed text.
        EXPECT_TRUE(sink.taken.empty()) << doc;
        EXPECT_TRUE(sink.ended.empty()) << doc;
    }
}
