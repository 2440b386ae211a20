/*
 * Checks conversions between plain text and its encoded forms: XML references and CDATA, the /R
 * and /N line codes, hexadecimal numbers, and wide text to UTF-8. Where two functions are meant to
 * undo each other, a test runs a text through both and expects it back unchanged.
 */
#include <gtest/gtest.h>

#include "foundation/TextEncoding.h"

TEST(TextEncoding, XmlEscapeCases)
{
    struct Case { const char* in; const char* out; };
    // An ampersand is escaped even where it already starts a reference, since unescaping could not
    // restore the text otherwise. A text that opens with a CDATA marker, in either case, passes
    // through untouched.
    const Case cases[] = {
        {"plain text", "plain text"},
        {"a&b<c>d'e\"f", "a&amp;b&lt;c&gt;d&apos;e&quot;f"},
        {"&lt;", "&amp;lt;"},
        {"one\r\ntwo", "one&#013;&#010;two"},
        {"<![CDATA[a<b]]>", "<![CDATA[a<b]]>"},
        {"<![cdata[a<b]]>", "<![cdata[a<b]]>"},
        // A lone A9 byte (the old single-byte copyright sign) is replaced only
        // when there is something else to escape.
        {"\xA9 2004", "\xA9 2004"},
        {"\xA9<", "&#xA9;&lt;"},
        // Inside a UTF-8 character the byte stays, so the text stays valid.
        {"\xC2\xA9 <", "\xC2\xA9 &lt;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XmlEscape(c.in), c.out) << c.in;

    // The value form never exempts a CDATA opener.
    EXPECT_EQ(XmlEscapeValue("<![CDATA[x]]>"), "&lt;![CDATA[x]]&gt;");
    EXPECT_EQ(XmlEscapeValue("plain"), "plain");
}

TEST(TextEncoding, XmlUnescapeIsOnePassAndKeepsUnknownReferences)
{
    struct Case { const char* in; const char* out; };
    // The "&" made from "&amp;" is not looked at again, so "&amp;lt;" ends as "&lt;" and not as
    // "<". References outside the known few, such as "&#65;", stay as they are.
    const Case cases[] = {
        {"no refs here", "no refs here"},
        {"&amp;lt;", "&lt;"},
        {"&lt;&gt;&apos;&quot;&#010;&#013;", "<>'\"\n\r"},
        {"&#xA9;", "\xC2\xA9"},
        {"&nbsp; &#65; & ;", "&nbsp; &#65; & ;"},
        {"trailing &", "trailing &"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XmlUnescape(c.in), c.out) << c.in;

    const char* texts[] = {"&lt;", "a < b & c > 'd' \"e\"\r\n"};
    for (const char* t : texts)
        EXPECT_EQ(XmlUnescape(XmlEscape(t)), t) << t;
}

TEST(TextEncoding, WrapCDataSplitsTheCloser)
{
    EXPECT_EQ(WrapCData("x < y"), "<![CDATA[x < y]]>");
    EXPECT_EQ(WrapCData(""), "<![CDATA[]]>");
    // A CDATA section ends at the first "]]>", so the closer is cut in two: the first section ends
    // after "]]" and the next one starts with ">".
    EXPECT_EQ(WrapCData("a]]>b"), "<![CDATA[a]]]]><![CDATA[>b]]>");
}

TEST(TextEncoding, SlashLineCodes)
{
    // Only the capital codes are expanded.
    EXPECT_EQ(ExpandSlashLineCodes("a/Rb/Nc"), "a\rb\nc");
    EXPECT_EQ(ExpandSlashLineCodes("/r and /n stay"), "/r and /n stay");
    // White space at both ends is trimmed after expanding, and that includes line ends that came
    // from codes. The round trip below therefore uses a text without outer line breaks.
    EXPECT_EQ(ExpandSlashLineCodes("/R/N  x\t/R/N"), "x");
    EXPECT_EQ(EncodeSlashLineCodes("a\r\nb\n"), "a/R/Nb/N");
    EXPECT_EQ(ExpandSlashLineCodes(EncodeSlashLineCodes("one\r\ntwo")), "one\r\ntwo");
}

TEST(TextEncoding, SlashesAndCharacters)
{
    EXPECT_EQ(SlashesFromBackslashes("Cars\\Steam\\x.car"), "Cars/Steam/x.car");
    CString s("a-b-c");
    ReplaceChar(s, '-', '+');
    EXPECT_EQ(s, "a+b+c");
}

TEST(TextEncoding, Hex64)
{
    EXPECT_EQ(FormatHex64(0), "0");
    EXPECT_EQ(FormatHex64(0xABCull), "abc");
    EXPECT_EQ(FormatHex64(0x123456789ABCDEF0ull), "123456789abcdef0");
    // Either case of digit is read. Text that is not hexadecimal gives 0, which a caller cannot
    // tell from a real zero.
    EXPECT_EQ(ParseHex64("123456789abcdef0"), 0x123456789ABCDEF0ull);
    EXPECT_EQ(ParseHex64("FF"), 0xFFull);
    EXPECT_EQ(ParseHex64("zz"), 0u);
    EXPECT_EQ(ParseHex64(""), 0u);
}

TEST(TextEncoding, WideToAnsi)
{
    EXPECT_STREQ(WideToAnsi(L"Caf\u00e9 \u20ac"), "Caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_STREQ(WideToAnsi(L"\U0001F682"), "\xF0\x9F\x9A\x82");
    // 0xD800 is half of a surrogate pair and no character by itself, so it is replaced by "?" and
    // the text after it still gets converted.
    const wchar_t bad[] = {L'a', static_cast<wchar_t>(0xD800), L'b', 0};
    EXPECT_STREQ(WideToAnsi(bad), "a?b");
    // An empty text converts to an empty text, not to the previous result.
    EXPECT_STREQ(WideToAnsi(L""), "");
    EXPECT_EQ(WideToAnsiResult, "");
}
