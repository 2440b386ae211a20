/*
 * Checks how a text is cut into tokens, both by walking a Tokenizer to its end and by taking one
 * token off the front with SplitToken. Table rows pair an input and its options with the expected
 * pieces, and the Tokens helper turns a row's option bits into constructor arguments before
 * reading until NextToken answers false. Reading moves the tokenizer forward, so a token or
 * remainder once taken is not given out again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Tokenizer.h"

namespace {

// The bits stand in the order of the constructor's boolean parameters, which is how Tokens passes
// them on.
enum Opt : unsigned {
    TRIM = 1,
    QUOTES = 2,
    FIRST = 4,
    DQ_ONLY = 8,
    BRACKETS = 16,
    KEEP = 32,
};

struct Case {
    const char* text;
    const char* delims;
    unsigned opts;
    std::vector<std::string> tokens;
    std::string quoteChars; // one per token, '-' for none; empty: not checked
};

std::vector<std::string> Tokens(const Case& c, std::string* quotes)
{
    Tokenizer tok(c.text, c.delims, c.opts & TRIM, c.opts & QUOTES, c.opts & FIRST,
                  c.opts & DQ_ONLY, c.opts & BRACKETS, c.opts & KEEP);
    std::vector<std::string> out;
    std::string token;
    // Starts as neither 0 nor a quote, so a call that left it unwritten would show up as an 'x' in
    // the quote string.
    char q = 'x';
    while (tok.NextToken(token, &q)) {
        out.push_back(token);
        quotes->push_back(q ? q : '-');
    }
    // Compared after the last token was read, so GetCount must give the total and not what is
    // left.
    EXPECT_EQ(static_cast<int>(out.size()), tok.GetCount());
    return out;
}

} // namespace

TEST(TokenizerTest, SplitsByTheRules)
{
    // An empty token arises before a leading delimiter and between two, but not after a trailing
    // one: "a,b," gives two tokens. Quotes count at the start of a token and are plain text inside
    // one, as in "it's". Brackets do not nest: in "f(g(a,b),c),d" the first ')' ends the
    // protection, so the next comma splits. An unclosed bracket protects nothing.
    const Case cases[] = {
        {"", ",", 0, {}, ""},
        {"a,,b", ",", 0, {"a", "", "b"}, ""},
        {"a,b,", ",", 0, {"a", "b"}, ""},
        {",a", ",", 0, {"", "a"}, ""},
        {" a , b ", " ,", 0, {"a", "b"}, ""},
        {"a  b\tc", " \t", 0, {"a", "b", "c"}, ""},
        {" a , b ", ",", 0, {" a ", " b "}, ""},
        {" a , b ", ",", TRIM, {"a", "b"}, ""},
        {"a , , b", " ,", 0, {"a", "", "b"}, ""},
        {"go 'to the' yard", " ", QUOTES, {"go", "to the", "yard"}, "-'-"},
        {"go 'to the' yard", " ", QUOTES | KEEP, {"go", "'to the'", "yard"}, "---"},
        {"go 'to the' yard", " ", 0, {"go", "'to", "the'", "yard"}, ""},
        {"it's here", " ", QUOTES, {"it's", "here"}, "--"},
        {"'it's here' now", " ", QUOTES, {"it's here", "now"}, "'-"},
        {"say \"a \"\"b\"\" c\",d", ",", QUOTES, {"say \"a \"\"b\"\" c\"", "d"}, "--"},
        {"\"a \"\"b\"\" c\",d", ",", QUOTES, {"a \"b\" c", "d"}, "\"-"},
        {"'a,b',c", ",", QUOTES | DQ_ONLY, {"'a", "b'", "c"}, ""},
        {"\"a,b\",c", ",", QUOTES | DQ_ONLY, {"a,b", "c"}, "\"-"},
        {"un\"closed,x", ",", QUOTES, {"un\"closed", "x"}, ""},
        {"f(a,b),c", ",", BRACKETS, {"f(a,b)", "c"}, ""},
        {"f(g(a,b),c),d", ",", BRACKETS, {"f(g(a,b)", "c)", "d"}, ""},
        {"f(a,b", ",", BRACKETS, {"f(a", "b"}, ""},
        {"f(a,b),c", ",", 0, {"f(a", "b)", "c"}, ""},
        {"one two three", " ", FIRST, {"one", "two"}, ""},
        {"a|b", "", 0, {"a|b"}, ""},
    };
    for (const Case& c : cases) {
        std::string quotes;
        EXPECT_EQ(Tokens(c, &quotes), c.tokens) << "text: " << c.text;
        if (!c.quoteChars.empty()) {
            EXPECT_EQ(quotes, c.quoteChars) << "text: " << c.text;
        }
    }
}

TEST(TokenizerTest, DelimitersMetAndRemainder)
{
    Tokenizer tok("a,b;c", ",;");
    // The delimiters are known before any token is read.
    EXPECT_EQ(tok.GetDelimitersMet(), (std::vector<char>{',', ';'}));
    CString first;
    ASSERT_TRUE(tok.NextToken(first));
    EXPECT_EQ(first, "a");
    // Taking the remainder uses it up, which is why the second call gives an empty string.
    EXPECT_EQ(tok.GetRemainder(), "b;c");
    EXPECT_EQ(tok.GetRemainder(), "");
    CString untouched = "keep";
    EXPECT_FALSE(tok.NextToken(untouched));
    EXPECT_EQ(untouched, "keep");
    EXPECT_EQ(tok.NextTokenCopy(), "");

    Tokenizer empty("", ",");
    EXPECT_EQ(empty.GetCount(), 0);
    EXPECT_EQ(empty.GetRemainderString(), "");

    Tokenizer fromStd(std::string("x y"), " ");
    EXPECT_EQ(fromStd.NextTokenCopy(), "x");
    EXPECT_EQ(fromStd.NextTokenCopy(), "y");
}

TEST(TokenizerTest, SplitTokenTakesTheFirstToken)
{
    struct SplitCase {
        const char* text;
        const char* delims;
        bool found;
        const char* token;
        const char* rest;
        char quote;
    };
    // One delimiter is consumed with the token, so "a||b" leaves "|b" and the empty token is still
    // there for the next call. Blanks around the token and before the rest are dropped, as "  name
    // = value x" shows.
    const SplitCase cases[] = {
        {"speed 10 20", " ", true, "speed", "10 20", 0},
        {"speed", " ", true, "speed", "", 0},
        {"", " ", false, "", "", 0},
        {"   ", " ", false, "", "", 0},
        {"  name = value x", "=", true, "name", "value x", 0},
        {"'a b' c d", " ", true, "a b", "c d", '\''},
        {"\"x|y\"|z", "|", true, "x|y", "z", '"'},
        {"a||b", "|", true, "a", "|b", 0},
    };
    for (const SplitCase& c : cases) {
        CString token;
        CString text = c.text;
        char quote = 'x';
        EXPECT_EQ(SplitToken(token, text, c.delims, &quote), c.found) << c.text;
        EXPECT_EQ(token, c.token) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
        // The quote character is checked just for a found token, as the table promises nothing
        // about it otherwise.
        if (c.found) {
            EXPECT_EQ(quote, c.quote) << c.text;
        }
    }

    // Brackets and kept quotes are passed on.
    CString token;
    CString text = "f(a b) rest";
    EXPECT_TRUE(SplitToken(token, text, " ", nullptr, true));
    EXPECT_EQ(token, "f(a b)");
    EXPECT_EQ(text, "rest");
    text = "'q r' s";
    EXPECT_TRUE(SplitToken(token, text, " ", nullptr, false, false, true));
    EXPECT_EQ(token, "'q r'");

    std::string stdToken, stdText = "one, two";
    EXPECT_TRUE(SplitToken(stdToken, stdText, ","));
    EXPECT_EQ(stdToken, "one");
    EXPECT_EQ(stdText, "two");
}
