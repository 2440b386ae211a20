/*
 * Splits a text once, in the constructor, into spans of start and length over the stored text, and
 * hands them out later through a moving position. Split drives the loop and asks FindTokenEnd for
 * the end of each token, which steps over quoted runs and bracket groups. Token strings are first
 * built in NextToken, where the quotes also come off. The SplitToken functions run a tokenizer for
 * one token and put the remainder back into the caller's text.
 */
#include "foundation/Tokenizer.h"

#include <cctype>
#include <utility>

#include "foundation/StringHelpers.h"

namespace {

bool IsWhite(char c)
{
    // ASCII by hand (a locale call per byte was a good part of splitting);
    // other bytes keep the locale's answer.
    const auto b = static_cast<unsigned char>(c);
    // The range from tab to carriage return also covers line feed, vertical tab and form feed.
    if (b < 0x80)
        return b == ' ' || (b >= '\t' && b <= '\r');
    return std::isspace(b) != 0;
}

bool IsLetter(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

} // namespace

Tokenizer::Tokenizer(const char* text, const char* delimiters, bool trim, bool quotes,
                     bool firstOnly, bool doubleQuotesOnly, bool brackets, bool keepQuotes)
    : Tokenizer(std::string(text ? text : ""), delimiters, trim, quotes, firstOnly,
                doubleQuotesOnly, brackets, keepQuotes)
{
}

Tokenizer::Tokenizer(std::string text, const char* delimiters, bool trim, bool quotes,
                     bool firstOnly, bool doubleQuotesOnly, bool brackets, bool keepQuotes)
    : m_text(std::move(text)), m_quotes(quotes), m_doubleQuotesOnly(doubleQuotesOnly),
      m_brackets(brackets), m_keepQuotes(keepQuotes)
{
    // Scripts split short texts many times a second: one allocation holds
    // the few tokens most of them have.
    m_spans.reserve(4);
    Split(delimiters ? delimiters : "", trim, firstOnly);
}

bool Tokenizer::IsQuoteChar(char c) const
{
    if (!m_quotes)
        return false;
    return c == '"' || (c == '\'' && !m_doubleQuotesOnly);
}

// An apostrophe between two letters belongs to a word (it's, O'Brien).
bool Tokenizer::IsWordApostrophe(size_t pos) const
{
    return m_text[pos] == '\'' && pos > 0 && pos + 1 < m_text.size() && IsLetter(m_text[pos - 1]) &&
           IsLetter(m_text[pos + 1]);
}

// Jumps from one stop character to the next and returns the index of the first real delimiter, or
// the text length when there is none. Quotes and brackets are tested before delimiters, so a
// character serving as both acts as a quote or a bracket. With a blank as delimiter, "a b" c in
// double quotes around a b runs past the inner blank and ends at the one before c.
size_t Tokenizer::FindTokenEnd(size_t start) const
{
    const size_t n = m_text.size();
    size_t p = start;
    for (;;) {
        const size_t q = m_text.find_first_of(m_stopSet, p);
        if (q == std::string::npos)
            return n;
        const char c = m_text[q];
        if (IsQuoteChar(c)) {
            if (IsWordApostrophe(q)) {
                p = q + 1;
                continue;
            }
            size_t close = q + 1;
            for (;;) {
                // The closing quote must be the same character as the opening one. Apostrophes
                // inside words are passed over, so 'it's here' closes at the last quote and not
                // after "it".
                close = m_text.find(c, close);
                if (close == std::string::npos || !IsWordApostrophe(close))
                    break;
                ++close;
            }
            // An unclosed quote is an ordinary character.
            p = (close == std::string::npos) ? q + 1 : close + 1;
            continue;
        }
        if (m_brackets && c == '(') {
            // Groups do not nest: the first ")" closes.
            const size_t close = m_text.find(')', q + 1);
            p = (close == std::string::npos) ? q + 1 : close + 1;
            continue;
        }
        return q;
    }
}

// Records the spans from left to right. Without trimming, "a,,b" gives "a", an empty token and
// "b", while "a,b," gives two tokens, because the loop ends once pos reaches the end of the text.
void Tokenizer::Split(const char* delimiters, bool trim, bool firstOnly)
{
    const std::string delims(delimiters);
    // The stop set holds every character at which FindTokenEnd has to decide something; the other
    // characters are passed over in one search.
    m_stopSet = delims;
    if (m_quotes)
        m_stopSet += m_doubleQuotesOnly ? "\"" : "'\"";
    if (m_brackets)
        m_stopSet += '(';

    const bool trimming = trim || delims.find_first_of(" \t") != std::string::npos;
    // Tells whether white space is the sole kind of delimiter. If so, a run of blanks is already
    // skipped by the trimming, and no second delimiter needs to be looked for below.
    bool allWhite = true;
    for (char c : delims)
        if (!IsWhite(c))
            allWhite = false;

    const size_t n = m_text.size();
    size_t pos = 0;
    while (pos < n) {
        if (trimming) {
            while (pos < n && IsWhite(m_text[pos]))
                ++pos;
            if (pos >= n)
                break;
        }
        const size_t end = FindTokenEnd(pos);
        const bool metDelimiter = end < n;
        if (metDelimiter)
            m_delimitersMet.push_back(m_text[end]);

        size_t len = end - pos;
        if (trimming)
            while (len > 0 && IsWhite(m_text[pos + len - 1]))
                --len;
        m_spans.push_back({pos, len});
        ++m_count;
        // The second span is recorded before stopping because GetRemainder takes its start as the
        // place where the rest begins.
        if (firstOnly && m_count >= 2)
            break;
        if (!metDelimiter)
            break;

        size_t next = end + 1;
        // "a , b": the blank and the comma make one separator.
        if (trimming && !allWhite && IsWhite(m_text[end])) {
            size_t p = end + 1;
            while (p < n && IsWhite(m_text[p]))
                ++p;
            next = p;
            if (p + 1 < n && delims.find(m_text[p]) != std::string::npos)
                next = p + 1;
        }
        pos = next;
    }
}

// Copies the next span out of the text and advances. The quotes are still part of the span, so
// they are taken off here, and out is written last.
bool Tokenizer::NextToken(std::string& out, char* quote)
{
    if (m_position >= static_cast<uint32_t>(m_count))
        return false;
    const Span span = m_spans[m_position];
    std::string token = m_text.substr(span.start, span.length);
    ++m_position;
    char q = 0;
    if (m_quotes && !m_keepQuotes) {
        // Only a token that opens with a quote can be quoted: no copy for the rest.
        if (token.size() >= 2 && (token[0] == '"' || token[0] == '\''))
            q = IsQuoted(CString(token));
        if (q)
            StdStrUnquote(token, true);
    }
    if (quote)
        *quote = q;
    out = std::move(token);
    return true;
}

bool Tokenizer::NextToken(CString& out, char* quote)
{
    std::string token;
    if (!NextToken(token, quote))
        return false;
    out = CString(std::move(token));
    return true;
}

CString Tokenizer::NextTokenCopy()
{
    CString token;
    NextToken(token);
    return token;
}

// Runs from the start of the next span to the end of the text, not to the end of that span, so
// later delimiters, quotes and trailing blanks stay as they were written.
std::string Tokenizer::GetRemainder()
{
    std::string rest;
    if (m_position < static_cast<uint32_t>(m_count))
        rest = m_text.substr(m_spans[m_position].start);
    m_position = static_cast<uint32_t>(m_count);
    return rest;
}

// Always trims and honours quotes. With a blank as delimiter, "a b c" yields the token "a" and
// leaves "b c". The tokenizer works on its own copy, so text can be overwritten at the end.
// Without a token, text becomes empty and *quote is not written.
bool SplitToken(std::string& token, std::string& text, const char* delimiters, char* quote,
                bool brackets, bool doubleQuotesOnly, bool keepQuotes)
{
    CTokenizer tok(text, delimiters, true, true, true, doubleQuotesOnly, brackets, keepQuotes);
    char q = 0;
    const bool found = tok.NextToken(token, &q);
    text = tok.GetRemainder();
    if (found && quote)
        *quote = q;
    return found;
}

bool SplitToken(CString& token, CString& text, const char* delimiters, char* quote, bool brackets,
                bool doubleQuotesOnly, bool keepQuotes)
{
    // Works on copies, so token keeps its old value when nothing is found, while text is replaced
    // in either case.
    std::string t;
    std::string rest = text.str();
    const bool found = SplitToken(t, rest, delimiters, quote, brackets, doubleQuotesOnly, keepQuotes);
    if (found)
        token = CString(std::move(t));
    text = CString(std::move(rest));
    return found;
}
