// Splits a text into tokens at a set of delimiter characters, with rules for
// quoted runs, words with apostrophes and bracket groups. The whole text is
// split at construction; NextToken then hands the tokens out in order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CString.h"

class Tokenizer {
public:
    // trim: skip white space around tokens (also on when the delimiters hold
    // a blank or a tab). quotes: ' and " enclose runs that may hold
    // delimiters. firstOnly: split once; the rest is the second token.
    // brackets: "(" starts a group that runs to the next ")".
    // keepQuotes: NextToken leaves the quotes on quoted tokens.
    Tokenizer(const char* text, const char* delimiters, bool trim = false, bool quotes = false,
              bool firstOnly = false, bool doubleQuotesOnly = false, bool brackets = false,
              bool keepQuotes = false);
    Tokenizer(std::string text, const char* delimiters, bool trim = false,
              bool quotes = false, bool firstOnly = false, bool doubleQuotesOnly = false,
              bool brackets = false, bool keepQuotes = false);
    virtual ~Tokenizer() = default;

    int GetCount() const { return m_count; }
    // The delimiter that ended each token, for tokens that did not end at
    // the end of the text.
    const std::vector<char>& GetDelimitersMet() const { return m_delimitersMet; }

    // False once every token has been handed out (out is then untouched).
    // A token quoted as a whole loses its quotes (doubled quotes become one)
    // unless keepQuotes was asked; *quote receives that quote character or 0.
    bool NextToken(std::string& out, char* quote = nullptr);
    bool NextToken(CString& out, char* quote = nullptr);
    bool NextTokenCString(CString& out, char* quote = nullptr) { return NextToken(out, quote); }
    // The next token by value; empty at the end.
    CString NextTokenCopy();
    // Everything from the next token to the end of the input; afterwards no
    // tokens remain.
    std::string GetRemainder();
    CString GetRemainderString() { return CString(GetRemainder()); }

private:
    void Split(const char* delimiters, bool trim, bool firstOnly);
    size_t FindTokenEnd(size_t start) const;
    bool IsQuoteChar(char c) const;
    bool IsWordApostrophe(size_t pos) const;

    std::string m_text;
    std::string m_stopSet;
    struct Span {
        size_t start;
        size_t length;
    };
    std::vector<Span> m_spans;
    std::vector<char> m_delimitersMet;
    int32_t m_count = 0;
    uint32_t m_position = 0;
    bool m_quotes;
    bool m_doubleQuotesOnly;
    bool m_brackets;
    bool m_keepQuotes;
};

class CTokenizer : public Tokenizer {
public:
    using Tokenizer::Tokenizer;
};

// Splits the first token off text: token receives it (unquoted as by
// NextToken) and text keeps what follows it. True when there was a token.
bool SplitToken(CString& token, CString& text, const char* delimiters, char* quote = nullptr,
                bool brackets = false, bool doubleQuotesOnly = false, bool keepQuotes = false);
bool SplitToken(std::string& token, std::string& text, const char* delimiters,
                char* quote = nullptr, bool brackets = false, bool doubleQuotesOnly = false,
                bool keepQuotes = false);
