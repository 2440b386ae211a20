// The element tree every XML file and XML text of the program goes through.
// Parsed content is held as expat delivers it (UTF-8) and converted by the
// getters; names are written in lower case and looked up ignoring case.
#pragma once

#include <cstddef>

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CString.h"
#include "Geometry.h"
#include "foundation/XmlStr.h"

// The memory of the elements of one parse: they are made in it one after
// the other and go all at once with the element the text was parsed into.
using XmlArena = std::pmr::monotonic_buffer_resource;

// Documents nested deeper than this are refused on reading: a few hundred
// levels is far beyond any real file, and the readers of the nested objects
// may follow the nesting down the stack.
constexpr int kMaxXmlDepth = 512;

// Documents with a longer attribute value or element text are refused on
// reading, before the tree holds them (a reader then gives its format
// error). The longest attributes of real files are script texts and paint
// jobs, and a script is at most a megabyte; the longest texts are scripts,
// notes and saved train positions, a few megabytes on the largest layouts.
// The caps are far above both, yet keep a hand-made file from taking
// gigabytes. A test lowers them with SetXmlReadLimits.
struct XmlReadLimits {
    size_t maxAttrBytes = size_t{16} << 20;
    size_t maxTextBytes = size_t{64} << 20;
};
XmlReadLimits GetXmlReadLimits();
// Answers the limits replaced.
XmlReadLimits SetXmlReadLimits(const XmlReadLimits& limits);

class XmlChildSink;

class QXElement {
public:
    // Name and value, kept in memory of the tree (see XmlStr).
    using Attr = std::pair<XmlStr, XmlStr>;

    QXElement() = default;
    QXElement(const CString& name, const CString& text);
    QXElement(const QXElement& other);
    QXElement& operator=(const QXElement& other) { CopyFrom(other); return *this; }
    virtual ~QXElement();

    // Deep assignment; the element's own children are deleted first.
    void CopyFrom(const QXElement& other);

    // Appends the pair without looking for one of the same name.
    void AddAttr(const CString& name, const CString& value, bool skipEmpty = false);
    // Appends a pair of texts kept by this element.
    void AddAttrText(std::string_view name, std::string_view value);
    // Appends `pairs` pairs given as name, value, name, value, ...: the texts
    // are kept in one block, as a parsed element has them all at once.
    void AddAttrTexts(const std::string_view* texts, size_t pairs);
    // Appends `pairs` pairs whose names the tree keeps already, in memory
    // that lasts as long as this element (the parser keeps each distinct
    // name of a document once); only the values are copied, into one block.
    // Names hold no zero byte.
    void AddAttrsKeptNames(const XmlStr* names, const std::string_view* values, size_t pairs);
    // The value of the first attribute of that name (ignoring case), empty
    // when none. The program's code page is UTF-8, so the stored form is the
    // value; it lasts until the attributes change. Inline, so that the
    // length of a literal name is known where it is called.
    XmlStr GetAttr(const CString& name) const { return GetAttr(name.c_str()); }
    XmlStr GetAttr(const char* name) const
    {
        return FindAttrValue(name ? std::string_view(name) : std::string_view());
    }
    CString GetText() const;
    const CString& GetName() const { return m_name; }

    // The first child of that name (ignoring case), or null.
    QXElement* FindChild(const CString& name) const { return FindChild(name.c_str()); }
    QXElement* FindChild(const char* name) const
    {
        return FindChildNamed(name ? std::string_view(name) : std::string_view());
    }
    // Takes ownership and returns the child (made with new, or by NewInArena
    // in the arena of this tree).
    QXElement* AddChild(QXElement* child);
    QXElement* AddChildCopy(const QXElement& child);
    // A new last child made in the arena of this tree: writers that add many
    // elements spare an allocation for each and their freeing.
    QXElement* AddNewChild(const CString& name, const CString& text = CString());
    void DeleteChildren();

    // Replaces the content by the document in the text; false when the text
    // is empty, holds no "<" or is not well-formed.
    bool ParseString(const CString& text);
    // The same, the children the sink chooses going to it rather than into
    // the tree (see XmlChildSink); what the sink throws is thrown on.
    bool ParseString(const CString& text, XmlChildSink& sink);
    CString ToXmlString() const;
    // The same text appended to `out`, which is first made large enough for
    // it: callers that write a document build it in one buffer.
    void AppendXmlTo(std::string& out) const;

    // An element whose lists come from the arena; Destroy ends it. Copies of
    // it are made with new.
    static QXElement* NewInArena(std::pmr::memory_resource& arena);
    // Deletes an element made by new, or ends one made in an arena (whose
    // memory goes with the arena).
    static void Destroy(QXElement* element);

    CString m_name;
    CString m_text;
    // Read freely; changed only through the members above, which keep the
    // lengths of the names that lookups go by.
    std::pmr::vector<Attr> m_attrs;
    std::pmr::vector<QXElement*> m_children;

private:
    explicit QXElement(std::pmr::memory_resource& arena);

    XmlStr FindAttrValue(std::string_view name) const;
    // A copy of the text in memory that lasts as long as the attributes.
    XmlStr Keep(std::string_view text);
    // Memory for texts that lasts as long as the attributes.
    char* TextRoom(size_t bytes);
    void CopyAttrsFrom(const QXElement& other);
    // Appends the pair and notes the length of its name.
    void PushAttr(XmlStr name, XmlStr value);
    // The same with the length the name has up to its first zero byte.
    void PushAttr(XmlStr name, XmlStr value, size_t nameLength);
    void ClearAttrs();
    QXElement* FindChildNamed(std::string_view name) const;
    void AppendXml(std::string& out) const;
    // Close to the length of the written text, from one walk of the tree.
    size_t EstimateXmlSize() const;
    // The start tag and own text, and the end tag, of one element.
    void AppendOpen(std::string& out) const;
    void AppendClose(std::string& out) const;
    bool Parse(const CString& text, XmlChildSink* sink);

    bool m_inArena = false;
    // The lengths of the attribute names (bit n for n, bit 31 for 31 and
    // more) while m_attrs holds the m_lengthsOf pairs they were taken from:
    // most names looked up are absent, and this tells at once.
    uint16_t m_lengthsOf = 0;
    uint32_t m_nameLengths = 0;
    // The texts of the attributes of an element not made in an arena.
    std::unique_ptr<XmlArena> m_attrText;
    // The arena of the elements parsed into this one, if any: it goes when
    // the children are deleted.
    std::unique_ptr<XmlArena> m_arena;
};

// The declaration line, without a line break: the UTF-8 form, or with plain
// set the bare version form.
CString XmlDeclaration(bool plain = false);
// The text after a leading declaration of that form (compared ignoring
// case), trimmed; otherwise the text unchanged.
CString StripXmlDeclaration(const CString& text, bool plain = false);

// The plain form the writer gives a list of numbers: count decimal numbers
// of at most nine digits, each but the first after one comma, a minus sign
// only in front, and nothing else. False, with values partly set, for any
// other text: that goes to the general, slower readers.
bool ParsePlainIntList(const CString& text, int* values, int count);
bool ParsePlainIntList(const XmlStr& text, int* values, int count);

// Typed attribute values. The readers are lenient: fields not read stay 0.
CString FormatRgbText(COLORREF color);       // "R:%d,G:%d,B:%d"
COLORREF ParseRgbText(const CString& text);
CString FormatPointXY(const CPoint& point);  // "x:%d,y:%d"
CPoint ParsePointXY(const CString& text);
CString FormatSizeXY(const CSize& size);     // "x:%d,y:%d"
CSize ParseSizeXY(const CString& text);
CString FormatRectLTRB(const CRect& rect);   // "l:%d,t:%d,r:%d,b:%d"
CRect ParseRectLTRB(const CString& text);
