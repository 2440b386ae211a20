/*
 * Builds small element trees, writes them as text, parses that text back and compares results,
 * often byte for byte, so a change in the writer or the reader shows up as a mismatch between the
 * two. Two helpers carry the round trips for element texts and attribute values; further tests
 * parse fixed texts or mix parsed, built and copied elements to check ownership and lifetime. The
 * later part covers the text forms of colours, points, sizes, rectangles and integer lists. It
 * ends with a recording subclass of the expat wrapper, whose log shows which handlers ran and in
 * what order.
 */
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "foundation/QXElement.h"
#include "foundation/QXMLParser.h"
#include "foundation/TextEncoding.h"
#include "foundation/TextForms.h"

namespace {

std::string ReadFixture(const char* name)
{
    // Binary mode keeps each \r\n as it stands in the file, which the byte comparison of the
    // fixture test needs. If the file can't be opened, nothing is copied and the result is an
    // empty string, so callers must check for that.
    std::ifstream in(std::string(VM_FIXTURES_DIR) + "/xml/" + name, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Builds <e> with the text, writes it and reads it back.
CString TextRoundTrip(const CString& text, CString* written = nullptr)
{
    QXElement e("e", text);
    const CString xml = e.ToXmlString();
    if (written)
        *written = xml;
    // The text is read into a second, fresh element, so nothing can be left over from the one that
    // was written. A failed parse is recorded but doesn't stop the helper; the caller's own
    // comparison then runs on whatever the element holds.
    QXElement back;
    EXPECT_TRUE(back.ParseString(xml)) << xml.GetString();
    return back.GetText();
}

// Works as TextRoundTrip does, with the element's text left empty so that the value is all that
// varies. The result is a CString because the element holding the attribute ends with this call.
CString AttrRoundTrip(const CString& value, CString* written = nullptr)
{
    QXElement e("e", "");
    e.AddAttr("v", value);
    const CString xml = e.ToXmlString();
    if (written)
        *written = xml;
    QXElement back;
    EXPECT_TRUE(back.ParseString(xml)) << xml.GetString();
    return back.GetAttr("v");
}

} // namespace

TEST(XmlElement, ParsesNamesAttributesAndTextAndWritesLowerCase)
{
    QXElement parent;
    ASSERT_TRUE(parent.ParseString("<P><A B=\"1\">x</A></P>"));
    QXElement* a = parent.FindChild("a");
    ASSERT_NE(a, nullptr);
    // The element keeps the spelling of the source in m_name. Lower case comes in when the tree is
    // written, and the lookups ignore case, so "a" finds "A".
    EXPECT_EQ(a->m_name, "A");
    EXPECT_EQ(a->GetAttr("b"), "1");
    EXPECT_EQ(a->GetText(), "x");
    EXPECT_EQ(a->ToXmlString(), "<a b=\"1\">x</a>");
    // The two lookups report a miss differently: an absent attribute reads as an empty string, an
    // absent child as a null pointer that has to be checked.
    EXPECT_EQ(a->GetAttr("missing"), "");
    EXPECT_EQ(parent.FindChild("missing"), nullptr);
}

TEST(XmlElement, WritesTheExactTextForm)
{
    QXElement note("Note", "a<b");
    note.AddAttr("Id", "7");
    note.AddChild(new QXElement("x", ""));
    // The text stands in quotes because it needed escaping. With a child present, \r\n follows the
    // text and each child; without children the element stays on one line, and an empty one still
    // gets a separate end tag.
    EXPECT_EQ(note.ToXmlString(), "<note id=\"7\">\"a&lt;b\"\r\n<x></x>\r\n</note>");

    QXElement empty("Empty", "");
    empty.AddAttr("v", "");
    EXPECT_EQ(empty.ToXmlString(), "<empty v=\"\"></empty>");
}

TEST(XmlElement, ElementTextsRoundTrip)
{
    // The reader strips a pair of outer quotes, so texts that have quotes of their own are the
    // risky ones: "\"quoted\"" has to come back with both. The texts that look like CDATA but
    // don't form one complete section, such as "<![CDATA[x]]> & more", have to come back in full,
    // markers included.
    const char* texts[] = {
        "plain", "", "a<b", "a\"b", "it's", "\"quoted\"", "x & y; z",
        "line1\r\nline2\n", "\"a\" then more", "tab\there", "\xC2\xA9 <M\xC3\xBCller>",
        "a]]>b", "<![cdata[not a section", "<![CDATA[open only", "<![CDATA[x]]> & more",
        "\"\"", "<s a=\"\" b=\"1\"></s>", "say \"\"hi\"\"",
    };
    for (const char* t : texts)
        EXPECT_EQ(TextRoundTrip(t), t) << t;

    CString written;
    EXPECT_EQ(TextRoundTrip("a<b", &written), "a<b");
    EXPECT_EQ(written, "<e>\"a&lt;b\"</e>");
}

TEST(XmlElement, CDataTextIsWrittenAsItStandsAndReadsBackAsItsContent)
{
    // For a text that is one whole section the round trip isn't an identity: the markers go in and
    // just the content comes out. Escaping inside the section would be wrong, since a parser takes
    // & and < there literally.
    CString written;
    EXPECT_EQ(TextRoundTrip("<![CDATA[x < y & z]]>", &written), "x < y & z");
    EXPECT_EQ(written, "<e><![CDATA[x < y & z]]></e>");

    // Content in quotes is kept: only the writer's own quotes are removed.
    EXPECT_EQ(TextRoundTrip(WrapCData("\"hello\"")), "\"hello\"");
    // A "]]>" in the content survives the split into two sections.
    EXPECT_EQ(TextRoundTrip(WrapCData("if a[b[0]]>1 end")), "if a[b[0]]>1 end");
    // The hardest case for the split: the content is nothing but the terminator, so the cut
    // between the two sections has to fall inside it.
    EXPECT_EQ(TextRoundTrip(WrapCData("]]>")), "]]>");
}

TEST(XmlElement, EveryAttributeValueIsEscaped)
{
    // Attributes have no CDATA sections in XML, so the value that passes unescaped as an element
    // text is escaped here and returns with its markers.
    CString written;
    EXPECT_EQ(AttrRoundTrip("<![CDATA[x]]>", &written), "<![CDATA[x]]>");
    EXPECT_EQ(written, "<e v=\"&lt;![CDATA[x]]&gt;\"></e>");

    // "l1\r\nl2" matters most: an XML parser turns raw line breaks in an attribute value into
    // spaces, so the value survives only if the writer doesn't put them out raw.
    const char* values[] = {"a&b", "a<b>c", "it's", "say \"hi\" now", "l1\r\nl2", "", "\xE2\x82\xAC 5 & up"};
    for (const char* v : values)
        EXPECT_EQ(AttrRoundTrip(v), v) << v;
}

TEST(XmlElement, ParentTextGetsOneLineFeedMoreThanItHasChildren)
{
    // The writer puts one \r\n after the text and one after each child, here 1 + 2 = 3, and the
    // parser reports each as \n. The quotes around "a<b" are still removed although line feeds
    // follow them. Writing the parsed tree again must not add further breaks, or a file would grow
    // with each save.
    QXElement parent("p", "a<b");
    parent.AddChild(new QXElement("c1", "one"));
    parent.AddChild(new QXElement("c2", ""));
    QXElement back;
    ASSERT_TRUE(back.ParseString(parent.ToXmlString()));
    EXPECT_EQ(back.GetText(), "a<b\n\n\n");
    ASSERT_EQ(back.m_children.size(), 2u);
    EXPECT_EQ(back.m_children[0]->GetText(), "one");
    // Writing the parsed tree again gives the same text.
    EXPECT_EQ(back.ToXmlString(), parent.ToXmlString());
}

TEST(XmlElement, ParseFailuresAndLeadingBytes)
{
    // Empty input returns false and leaves the element's name and attributes alone. Callers can't
    // count on that for other failures: a text that breaks off midway does cost the element its
    // former children.
    QXElement e("keep", "text");
    e.AddAttr("a", "1");
    EXPECT_FALSE(e.ParseString(""));
    EXPECT_EQ(e.m_name, "keep");
    EXPECT_EQ(e.GetAttr("a"), "1");

    // All but the DOCTYPE entry are malformed XML. That one is well formed, yet it is refused
    // because it refers to an external file.
    const char* bad[] = {
        "no markup at all", "<a>", "<a></b>", "<a/><b/>", "<a/>tail", "<a x=1/>",
        "<a>\xFF\xFE</a>", "<!DOCTYPE a SYSTEM \"a.dtd\"><a/>", "<a>&undefined;</a>",
    };
    for (const char* t : bad)
        EXPECT_FALSE(QXElement().ParseString(t)) << t;

    // What comes before the first markup is tolerated, be it a byte order mark, blanks or a line
    // of junk, while "<a/>tail" above shows that text after the root is not.
    const char* good[] = {"\xEF\xBB\xBF<a>x</a>", "  \r\n<a>x</a>", "junk line\r\n<a>x</a>",
                          "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>x</a>"};
    for (const char* t : good) {
        QXElement g;
        ASSERT_TRUE(g.ParseString(t)) << t;
        EXPECT_EQ(g.m_name, "a");
        EXPECT_EQ(g.GetText(), "x");
    }
}

TEST(XmlElement, ReaderRulesForQuotesEntitiesAndComments)
{
    QXElement e;
    ASSERT_TRUE(e.ParseString("<a v='\"he said \"\"hi\"\"\"' w=\"&amp;lt;\">"
                              "<!-- note --><?pi x?>x&lt;y&#65;</a>"));
    // Single quotes delimit the attribute, so the parser delivers "he said ""hi""" with its outer
    // quotes. The reader drops that outer pair and then turns each doubled quote into one.
    EXPECT_EQ(e.GetAttr("v"), "he said \"hi\"");
    // Entities are decoded once: &amp;lt; becomes &lt; and must not go on to become <.
    EXPECT_EQ(e.GetAttr("w"), "&lt;");
    EXPECT_EQ(e.GetText(), "x<yA");
    // Several quoted values in one element each keep their own text.
    ASSERT_TRUE(e.ParseString("<b p='\"one\"' q='\"two\"' r=\"plain\" s='\"three\"'/>"));
    EXPECT_EQ(e.GetAttr("p"), "one");
    EXPECT_EQ(e.GetAttr("q"), "two");
    EXPECT_EQ(e.GetAttr("r"), "plain");
    EXPECT_EQ(e.GetAttr("s"), "three");

    // Entities of the document's own type contribute nothing.
    ASSERT_TRUE(e.ParseString("<!DOCTYPE a [<!ENTITY e \"zzz\"><!ELEMENT a ANY>]><a>x&e;y</a>"));
    // A declared entity is dropped and the parse succeeds, whereas an undeclared one makes it
    // fail, as among the bad texts above.
    EXPECT_EQ(e.GetText(), "xy");
}

TEST(XmlElement, AttributesKeepOrderAndDuplicatesFirstMatchWins)
{
    QXElement e("e", "");
    e.AddAttr("Name", "first");
    e.AddAttr("name", "second");
    // With true as third argument an empty value isn't stored; with false it is. Four calls
    // therefore leave three attributes.
    e.AddAttr("skip", "", true);
    e.AddAttr("kept", "", false);
    ASSERT_EQ(e.m_attrs.size(), 3u);
    // "Name" and "name" are both stored, and a lookup in any case gives the earlier one. AddAttr
    // appends and doesn't replace, so it can't be used to change a value.
    EXPECT_EQ(e.GetAttr("NAME"), "first");
    EXPECT_EQ(e.ToXmlString(), "<e name=\"first\" name=\"second\" kept=\"\"></e>");
}

TEST(XmlElement, NameLookupIgnoresCaseOnWholeNames)
{
    QXElement e("e", "");
    e.AddAttr("id", "1");
    e.AddAttr("idx", "2");
    e.AddAttr("Rect", "3");
    e.AddAttr(CString("nul\0tail", 8), "4"); // a name ends at a zero byte
    e.AddAttr("\xC4x", "5");
    // "i" and "idxx" guard against matching by prefix or by the shorter length, and the empty name
    // must find nothing. The \xC4 byte shows that the x after it still folds to X. Each name is
    // looked up both as a plain string and as a CString, and the two ways must agree.
    struct Case {
        const char* name;
        const char* value;
    } const cases[] = {
        {"id", "1"},  {"ID", "1"},   {"IDX", "2"}, {"i", ""},        {"idxx", ""}, {"rect", "3"},
        {"RECT", "3"}, {"nul", "4"}, {"nu", ""},   {"\xC4X", "5"}, {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(e.GetAttr(c.name), c.value) << c.name;
        EXPECT_EQ(e.GetAttr(CString(c.name)), c.value) << c.name;
    }

    // The longer name is added first, so a lookup that accepted a prefix would return "Trks" for
    // "trk".
    QXElement* upper = e.AddChild(new QXElement("Trks", ""));
    QXElement* shorter = e.AddChild(new QXElement("trk", ""));
    EXPECT_EQ(e.FindChild("TRKS"), upper);
    EXPECT_EQ(e.FindChild(CString("trk")), shorter);
    EXPECT_EQ(e.FindChild("tr"), nullptr);
}

// A parse keeps each distinct attribute name once for all its elements; each
// element still sees its own names, in the spelling of the file.
TEST(XmlElement, ParsedElementsShareNamesButKeepTheirOwnSpelling)
{
    // The children vary spelling, number and order of the same few names. The last one has t
    // before id, so an element can't be assumed to follow the name order of those before it.
    QXElement root;
    ASSERT_TRUE(root.ParseString(
        "<r><a Id=\"1\" t=\"x\"></a><a id=\"2\" T=\"y\" tag=\"\"></a><a ID=\"3\"></a>"
        "<a id=\"4\" t=\"z\"></a><a id=\"5\" t=\"w\"></a><a t=\"v\" id=\"6\"></a></r>"));
    ASSERT_EQ(root.m_children.size(), 6u);
    struct Case {
        const char* spelling;
        const char* id;
        const char* t;
    } const cases[] = {{"Id", "1", "x"}, {"id", "2", "y"}, {"ID", "3", ""},
                       {"id", "4", "z"}, {"id", "5", "w"}, {"t", "6", "v"}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const QXElement& a = *root.m_children[i];
        EXPECT_EQ(a.m_attrs[0].first, cases[i].spelling);
        EXPECT_EQ(a.GetAttr("id"), cases[i].id);
        EXPECT_EQ(a.GetAttr("T"), cases[i].t);
        // The second child has tag with an empty value and the others lack it; GetAttr gives ""
        // for both, so it can't tell the two apart.
        EXPECT_EQ(a.GetAttr("tag"), "");
    }
    // A copy keeps the names once the parsed tree is gone.
    QXElement copy(*root.m_children[1]);
    root.DeleteChildren();
    EXPECT_EQ(copy.ToXmlString(), "<a id=\"2\" t=\"y\" tag=\"\"></a>");
}

TEST(XmlElement, CopiesAreDeep)
{
    QXElement root("r", "t");
    root.AddAttr("a", "1");
    QXElement* child = root.AddChild(new QXElement("c", "ct"));
    child->AddChild(new QXElement("g", "gt"));

    QXElement copy(root);
    root.m_children[0]->m_text = "changed";
    EXPECT_EQ(copy.m_children[0]->GetText(), "ct");
    EXPECT_EQ(copy.m_children[0]->m_children[0]->GetText(), "gt");

    const CString before = root.ToXmlString();
    // Copying an element onto itself must leave it whole; clearing the target before reading the
    // source would empty both.
    root.CopyFrom(root);
    EXPECT_EQ(root.ToXmlString(), before);

    // Copying a descendant over its ancestor must not read freed children.
    root.CopyFrom(*root.m_children[0]);
    // The root takes on the name and text of the copied child as well as its children, so the
    // former "r" is now written as "c".
    EXPECT_EQ(root.ToXmlString(), "<c>changed\r\n<g>gt</g>\r\n</c>");

    // AddChildCopy adds a copy and returns that new child, while AddChild returns the very element
    // it was given. The argument here stays with its owner.
    QXElement* added = copy.AddChildCopy(root);
    EXPECT_NE(added, &root);
    EXPECT_EQ(copy.m_children.back(), added);
}

// Parsed elements live in their tree's arena; elements made with new, texts
// parsed into a parsed element, and copies mix with them and all go once.
TEST(XmlElement, ParsedTreesMixWithBuiltElements)
{
    QXElement root;
    ASSERT_TRUE(root.ParseString("<r><a x='1'><b/></a><c/></r>"));
    QXElement* a = root.FindChild("a");
    ASSERT_NE(a, nullptr);
    a->AddChild(new QXElement("built", "t"));
    a->AddAttr("longer", "a value well past the short-string size");
    // Parsing into a child replaces its content in place, name included: the element stays in the
    // root's list, and from here on it is found as "c2".
    ASSERT_TRUE(root.FindChild("c")->ParseString("<c2 y='2'><d><e/></d></c2>"));
    EXPECT_EQ(root.FindChild("c2")->GetAttr("y"), "2");
    EXPECT_EQ(root.ToXmlString(),
              "<r>\r\n<a x=\"1\" longer=\"a value well past the short-string size\">\r\n<b></b>"
              "\r\n<built>t</built>\r\n</a>\r\n<c2 y=\"2\">\r\n<d>\r\n<e></e>\r\n</d>\r\n</c2>"
              "\r\n</r>");

    a->AddNewChild("made", "m")->AddAttr("z", "3");
    EXPECT_EQ(a->FindChild("made")->GetAttr("z"), "3");

    // A copy outlives the tree it came from.
    QXElement copy(*a);
    root.CopyFrom(*root.FindChild("c2"));
    EXPECT_EQ(root.ToXmlString(), "<c2 y=\"2\">\r\n<d>\r\n<e></e>\r\n</d>\r\n</c2>");
    EXPECT_EQ(copy.FindChild("built")->GetText(), "t");

    // Parsing again, or failing to, leaves nothing of the former tree.
    ASSERT_TRUE(root.ParseString("<s><t/></s>"));
    // The parse fails after t has been started, so both the former children and the half-read ones
    // have to be gone.
    EXPECT_FALSE(root.ParseString("<s><t></s>"));
    EXPECT_TRUE(root.m_children.empty());
    ASSERT_TRUE(root.ParseString("<u><v/></u>"));
    // DeleteChildren leaves the element's own name, which is why the result is still written as
    // <u>. Children of both kinds are then added to the emptied element, made with new and through
    // AddNewChild, and they must keep the order in which they were added.
    root.DeleteChildren();
    root.AddChild(new QXElement("w", ""));
    for (int i = 0; i < 3; ++i)
        root.AddNewChild("n")->AddNewChild("m", CString(static_cast<char>('a' + i)));
    EXPECT_EQ(root.ToXmlString(), "<u>\r\n<w></w>\r\n<n>\r\n<m>a</m>\r\n</n>\r\n<n>\r\n<m>b</m>"
                                  "\r\n</n>\r\n<n>\r\n<m>c</m>\r\n</n>\r\n</u>");
}

// Attribute texts are held by their element (in the arena of a parsed
// tree): they last as long as the attributes, whatever happens to the
// children, and copies hold their own.
TEST(XmlElement, AttributeTextsLastAsLongAsTheirElement)
{
    QXElement root;
    ASSERT_TRUE(
        root.ParseString("<r id='7' name='a name past the short-string size'><a x='1'/></r>"));
    QXElement kept(*root.FindChild("a"));
    root.DeleteChildren();
    EXPECT_EQ(root.GetAttr("id"), "7");
    EXPECT_EQ(CString(root.GetAttr("NAME")), "a name past the short-string size");
    EXPECT_EQ(kept.GetAttr("x"), "1");
    EXPECT_STREQ(root.GetAttr("missing").c_str(), "");

    QXElement other;
    ASSERT_TRUE(other.ParseString("<p><q/></p>"));
    {
        // The source lives in an inner block and is gone before the target is read, so a copy that
        // merely pointed at its texts would be caught.
        QXElement built("b", "");
        built.AddAttr("k", "v");
        built.AddAttr("empty", "");
        other.m_children[0]->CopyFrom(built);
    }
    EXPECT_EQ(other.m_children[0]->GetAttr("k"), "v");
    EXPECT_EQ(other.ToXmlString(), "<p>\r\n<b k=\"v\" empty=\"\"></b>\r\n</p>");
}

// Nesting far beyond any real file is refused rather than followed down the
// stack, and trees that deep built in memory are copied, written and freed
// without recursion.
TEST(XmlElement, DeepNestingIsRefusedAndDeepTreesNeedNoStack)
{
    // The unclosed text would fail in any case; the closed one is well formed, so the depth limit
    // alone can refuse it. The limit thus lies somewhere between 200 levels, which must parse, and
    // 150000.
    constexpr int kDeep = 150000;
    std::string open;
    for (int i = 0; i < kDeep; ++i)
        open += "<a>";
    std::string closed = open;
    for (int i = 0; i < kDeep; ++i)
        closed += "</a>";
    for (const std::string* text : {&open, &closed}) {
        QXElement e("kept", "");
        EXPECT_FALSE(e.ParseString(CString(*text)));
        EXPECT_TRUE(e.m_children.empty());
    }

    // Real files stay far below the limit.
    std::string shallow;
    for (int i = 0; i < 200; ++i)
        shallow += "<a>";
    for (int i = 0; i < 200; ++i)
        shallow += "</a>";
    QXElement ok;
    EXPECT_TRUE(ok.ParseString(CString(shallow)));

    auto root = std::make_unique<QXElement>("r", "");
    QXElement* tip = root.get();
    // AddChild returns the added element, so tip moves one level down with each step. Texts
    // alternate between "x<y" and none, which takes the writer through both forms at depth.
    for (int i = 0; i < kDeep; ++i)
        tip = tip->AddChild(new QXElement("a", i % 2 ? "" : "x<y"));
    QXElement copy(*root);
    const CString written = copy.ToXmlString();
    EXPECT_EQ(written, root->ToXmlString());
    EXPECT_EQ(written.Left(18), "<r>\r\n<a>\"x&lt;y\"\r\n");
    EXPECT_EQ(written.Right(10), "</a>\r\n</r>");
    // Frees the deep chain at a known point, while the copy still stands; a destructor that called
    // itself for each child would run out of stack here.
    root.reset();
}

TEST(XmlElement, FixtureReserialisesByteIdentically)
{
    // The file has to be in exactly the writer's form, with no blanks after the root: the
    // declaration, one \r\n and the written tree must together equal it byte for byte.
    const std::string file = ReadFixture("roundtrip.xml");
    ASSERT_FALSE(file.empty());
    const CString body = StripXmlDeclaration(CString(file));
    QXElement root;
    ASSERT_TRUE(root.ParseString(body));
    EXPECT_EQ(root.GetAttr("name"), "Summit & Pine");
    EXPECT_EQ(root.GetAttr("note"), "a \"big\" one\nsecond line");
    EXPECT_EQ(ParseRgbText(root.GetAttr("bkcolor")), RGB(200, 180, 40));
    ASSERT_NE(root.FindChild("clock"), nullptr);
    EXPECT_EQ(root.FindChild("clock")->GetText(), "it's \"fast\"");
    // The \r has to come through as well, although an XML parser reports a raw \r\n as \n alone.
    EXPECT_EQ(root.FindChild("SCRIPT")->GetText(), "line one\r\nline two");

    const std::string again = (XmlDeclaration() + "\r\n" + root.ToXmlString()).str();
    EXPECT_EQ(again, file);
}

TEST(XmlDocument, DeclarationForms)
{
    EXPECT_EQ(XmlDeclaration(), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>");
    EXPECT_EQ(XmlDeclaration().GetLength(), 39);
    EXPECT_EQ(XmlDeclaration(true), "<?xml version=\"1.0\"?>");
    EXPECT_EQ(XmlDeclaration(true).GetLength(), 21);

    // The match ignores case, and blanks around the remaining text go too. The flag picks which of
    // the two declaration forms is removed, so it has to fit the form the text was written with.
    EXPECT_EQ(StripXmlDeclaration("<?XML version=\"1.0\" encoding=\"utf-8\" ?>\r\n<a/> \r\n"), "<a/>");
    EXPECT_EQ(StripXmlDeclaration("<?xml version=\"1.0\"?><a/>", true), "<a/>");
    // The other form is left for the parser.
    EXPECT_EQ(StripXmlDeclaration("<?xml version=\"1.0\"?><a/>"), "<?xml version=\"1.0\"?><a/>");
}

TEST(XmlTypedValues, FormatAndLenientParse)
{
    EXPECT_EQ(FormatRgbText(RGB(255, 0, 128)), "R:255,G:0,B:128");
    EXPECT_EQ(ParseRgbText("R:255,G:0,B:128"), RGB(255, 0, 128));
    EXPECT_EQ(ParseRgbText(""), 0u);
    // Each part is cut to its low byte, 300 - 256 = 44, and a missing part counts as 0. Without
    // the labels nothing is read and the colour is 0.
    EXPECT_EQ(ParseRgbText("R:300,G:1"), RGB(44, 1, 0));
    EXPECT_EQ(ParseRgbText("12,13,14"), 0u);

    EXPECT_EQ(FormatPointXY(CPoint(-5, 7)), "x:-5,y:7");
    EXPECT_EQ(ParsePointXY("x:-5,y:7"), CPoint(-5, 7));
    EXPECT_EQ(ParsePointXY("x:5"), CPoint(5, 0));
    EXPECT_EQ(ParsePointXY("5,6"), CPoint(0, 0));
    EXPECT_EQ(FormatSizeXY(CSize(3, 4)), "x:3,y:4");
    EXPECT_EQ(ParseSizeXY("x:3,y:4"), CSize(3, 4));

    EXPECT_EQ(FormatRectLTRB(CRect(1, -2, 3, 4)), "l:1,t:-2,r:3,b:4");
    EXPECT_EQ(ParseRectLTRB("l:1,t:-2,r:3,b:4"), CRect(1, -2, 3, 4));
    EXPECT_EQ(ParseRectLTRB("l:5"), CRect(5, 0, 0, 0));

    // Read as "%d" reads them, but numbers beyond int give its nearest end,
    // for the range checks to refuse, rather than overflowing.
    EXPECT_EQ(ParsePointXY("x: +5,y:-6"), CPoint(5, -6));
    // Reading stops at the first part that doesn't fit and leaves the rest 0. A lone "-" is no
    // number, so y is not reached; in the next case x is read, but the blank before the comma ends
    // the reading there.
    EXPECT_EQ(ParsePointXY("x:-,y:6"), CPoint(0, 0));
    EXPECT_EQ(ParsePointXY("x:5 ,y:6"), CPoint(5, 0));
    // 4294967297 is 2^32 + 1 and would wrap round to a harmless-looking 1; held at INT_MAX it
    // stays recognisable as out of range.
    EXPECT_EQ(ParsePointXY("x:4294967297,y:-99999999999"), CPoint(INT_MAX, INT_MIN));
    EXPECT_EQ(ParseSizeXY("x:2147483648,y:4294967296"), CSize(INT_MAX, INT_MAX));
    EXPECT_EQ(ParseRectLTRB("l:1,t:2,r:4294967299,b:4"), CRect(1, 2, INT_MAX, 4));
    // The clamp comes before the cut to a byte: 4294967297 becomes INT_MAX, whose low byte is 255,
    // where wrapping would have given 1.
    EXPECT_EQ(ParseRgbText("R:4294967297,G:2,B:3"), RGB(255, 2, 3));
}

// The quick reader takes only the form the writer makes; what it refuses
// the general reader handles, and where it accepts, both agree.
TEST(XmlTypedValues, PlainIntListsAgreeWithTheGeneralReader)
{
    // Nine digits is the longest number taken: 999999999 passes, while 1000000000 is left to the
    // general reader although an int would hold it. The last entry has a zero byte within its
    // length of 8, so comparing it as a C string would wrongly make it look plain.
    struct Case {
        CString text;
        bool plain;
    } const cases[] = {
        {"1,2,3,4", true},         {"-10,0,-0,999999999", true}, {"0,-6,306,126", true},
        {"1,2,3", false},          {"1,2,3,4,5", false},         {"1,2,3,4x", false},
        {" 1,2,3,4", false},       {"1, 2,3,4", false},          {"+1,2,3,4", false},
        {"1,2,3,1000000000", false}, {"1,,3,4", false},          {"-,2,3,4", false},
        {"", false},               {CString("1,2,3,4\0", 8), false},
    };
    for (const Case& c : cases) {
        int v[4] = {0, 0, 0, 0};
        EXPECT_EQ(ParsePlainIntList(c.text, v, 4), c.plain) << c.text.c_str();
        // After a refusal the output array isn't checked, so callers shouldn't rely on its content
        // and should go to the general reader.
        if (!c.plain)
            continue;
        int a = 0, b = 0, d = 0, f = 0;
        ParseIntQuad(c.text, a, b, d, f, true);
        EXPECT_EQ((std::vector<int>{v[0], v[1], v[2], v[3]}), (std::vector<int>{a, b, d, f}))
            << c.text.c_str();
    }
    int p[2] = {0, 0};
    EXPECT_TRUE(ParsePlainIntList("5,-6", p, 2));
    EXPECT_EQ(p[0], 5);
    EXPECT_EQ(p[1], -6);
    EXPECT_FALSE(ParsePlainIntList("5", p, 2));
}

namespace {

// Records what expat reports, to check that every handler is wired.
class RecordingParser : public expatpp {
public:
    // Each handler adds its own mark, so the log shows the order of events as well as their
    // presence. The status starts at -1, which neither outcome of a parse gives, so a missing
    // OnParseDone call would show.
    std::string log;
    int done = -1;
    void OnStartElement(const XML_Char* name, const XML_Char**) override { log += "<" + std::string(name); }
    void OnEndElement(const XML_Char* name) override { log += "/" + std::string(name); }
    void OnComment(const XML_Char* data) override { log += "!" + std::string(data); }
    void OnProcessingInstruction(const XML_Char* t, const XML_Char*) override { log += "?" + std::string(t); }
    void OnStartCdataSection() override { log += "["; }
    void OnEndCdataSection() override { log += "]"; }
    void OnXmlDecl(const XML_Char* v, const XML_Char*, int) override { log += "v" + std::string(v); }
    void OnStartDoctypeDecl(const XML_Char* n, const XML_Char*, const XML_Char*, int) override { log += "D" + std::string(n); }
    void OnParseDone(int status) override { done = status; }
};

} // namespace

TEST(XmlParser, HandlersAreCalledAndTheParserCanBeReused)
{
    RecordingParser p;
    const char* doc = "<?xml version=\"1.0\"?><!DOCTYPE r><r><!--c--><?pi d?><![CDATA[z]]></r>";
    EXPECT_EQ(p.ParseText(doc), 1);
    // Reads as version 1.0, doctype r, start of r, comment c, instruction pi, section opened and
    // closed, end of r. The z inside the section leaves no mark because character data isn't
    // recorded here.
    EXPECT_EQ(p.log, "v1.0Dr<r!c?pi[]/r");
    EXPECT_EQ(p.done, 1);

    // A second document after a reset, then a broken one.
    p.log.clear();
    EXPECT_EQ(p.ParseText("<s/>"), 1);
    EXPECT_EQ(p.log, "<s/s");
    // The failure is reported twice, as the return value and through OnParseDone. The same parser
    // then has to read a whole file, so a failed text must not block later ones.
    EXPECT_EQ(p.ParseText("<s>"), 0);
    EXPECT_EQ(p.done, 0);

    EXPECT_EQ(p.ParseFile(nullptr), 0);
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::string big = "<big>";
    for (int i = 0; i < 300; ++i)
        big += "<item n=\"" + std::to_string(i) + "\"/>";
    big += "</big>";
    // The file position is left at the end after writing, so ParseFile has to start from the
    // beginning of the file by itself.
    std::fwrite(big.data(), 1, big.size(), f);
    p.log.clear();
    EXPECT_EQ(p.ParseFile(f), 1);
    // The end of the root must be the last event, which shows that the file was read to its end.
    EXPECT_EQ(p.log.rfind("/big"), p.log.size() - 4);
    // ParseFile leaves the file open; closing it is up to the caller.
    std::fclose(f);
}
