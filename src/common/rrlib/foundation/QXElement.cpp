#include "foundation/QXElement.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "foundation/FileUtil.h"
#include "foundation/HugeBlocks.h"
#include "foundation/QXMLParser.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextEncoding.h"
#include "foundation/XmlTextCopy.h"

namespace {

const char kCDataOpen[] = "<![CDATA[";
const char kCDataClose[] = "]]>";

// True when the text is made of whole CDATA sections, with nothing between
// or after them that would break the markup: such a text is written as it
// stands. Anything else is escaped, so what is written always parses again.
bool IsWholeCData(std::string_view s)
{
    if (s.compare(0, 9, kCDataOpen) != 0)
        return false;
    size_t pos = 0;
    while (pos < s.size()) {
        if (s.compare(pos, 9, kCDataOpen) == 0) {
            const size_t close = s.find(kCDataClose, pos + 9);
            if (close == std::string_view::npos)
                return false;
            pos = close + 3;
            continue;
        }
        const char c = s[pos];
        if (c == '<' || c == '&' || s.compare(pos, 3, kCDataClose) == 0)
            return false;
        ++pos;
    }
    return true;
}

// The blocks of a large tree come straight from the system, in huge pages
// where it gives them: each fresh small page costs a fault, and the tree of
// a large layout touches thousands of them. Smaller blocks come from the heap.
class TreeBlocks final : public std::pmr::memory_resource {
public:
    // Blocks from this size on are mapped; a huge page does not cost much
    // more than the small pages of a block half its size.
    static constexpr size_t kMapped = size_t{1} << 20;

private:
    void* do_allocate(size_t bytes, size_t align) override
    {
        if (bytes < kMapped || align > kHugePageSize)
            return ::operator new(bytes, std::align_val_t(align));
        return MapHugeBlock(bytes);
    }

    void do_deallocate(void* p, size_t bytes, size_t align) override
    {
        if (bytes < kMapped || align > kHugePageSize)
            ::operator delete(p, bytes, std::align_val_t(align));
        else
            UnmapHugeBlock(p, bytes);
    }

    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override
    {
        return this == &other;
    }
};

TreeBlocks& TheTreeBlocks()
{
    // Never destroyed: trees held by static objects may go after it.
    static auto* blocks = new TreeBlocks;
    return *blocks;
}

// The children an element is given one by one before they come from an
// arena of its own.
constexpr size_t kChildrenBeforeArena = 16;

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether a stored name can equal a looked-up name of length n: equal names
// end at the same place (a stored name ends at its first zero byte), so most
// names are told apart by their length. Inline, as it runs for every name.
inline bool LengthMayMatch(std::string_view stored, size_t n)
{
    return stored.size() == n || (stored.size() > n && stored[n] == '\0');
}

// Whether a stored name equals a looked-up name (which holds no zero byte),
// ignoring case, once LengthMayMatch has said it may. The bytes that already
// match are not folded: names of a file are nearly always equal byte for
// byte, or differ at the first byte.
[[gnu::always_inline]] inline bool SameNameNoCase(std::string_view stored, std::string_view name)
{
    const char* a = stored.data();
    for (size_t i = 0; i < name.size(); ++i)
        // Names are ASCII: folding by hand spares a locale call per byte.
        if (a[i] != name[i] && AsciiLower(a[i]) != AsciiLower(name[i]))
            return false;
    return true;
}

void AppendLower(std::string& out, std::string_view name)
{
    const size_t at = out.size();
    out += name;
    for (size_t i = at; i < out.size(); ++i)
        out[i] = AsciiLower(out[i]);
}

} // namespace

QXElement::QXElement(const CString& name, const CString& text) : m_name(name), m_text(text) {}

QXElement::QXElement(std::pmr::memory_resource& arena)
    : m_attrs(&arena), m_children(&arena), m_inArena(true)
{}

QXElement* QXElement::NewInArena(std::pmr::memory_resource& arena)
{
    void* at = arena.allocate(sizeof(QXElement), alignof(QXElement));
    return new (at) QXElement(arena);
}

void QXElement::Destroy(QXElement* element)
{
    if (!element)
        return;
    if (element->m_inArena)
        element->~QXElement();
    else
        delete element;
}

QXElement::QXElement(const QXElement& other) : m_name(other.m_name), m_text(other.m_text)
{
    CopyAttrsFrom(other);
    // Level by level with a list of its own, not by recursion: a tree can be
    // nested deeper than the stack would allow.
    std::vector<std::pair<const QXElement*, QXElement*>> todo{{&other, this}};
    while (!todo.empty()) {
        const auto [from, to] = todo.back();
        todo.pop_back();
        to->m_children.reserve(from->m_children.size());
        for (const QXElement* child : from->m_children) {
            auto* copy = new QXElement(child->m_name, child->m_text);
            copy->CopyAttrsFrom(*child);
            to->m_children.push_back(copy);
            if (!child->m_children.empty())
                todo.emplace_back(child, copy);
        }
    }
}

QXElement::~QXElement()
{
    // Most elements of a parsed tree are leaves: they have nothing below
    // them to walk.
    if (!m_children.empty() || m_arena)
        DeleteChildren();
}

void QXElement::CopyFrom(const QXElement& other)
{
    if (&other == this)
        return;
    // Copy first: the source may be one of our own descendants.
    QXElement copy(other);
    DeleteChildren();
    m_name = std::move(copy.m_name);
    m_text = std::move(copy.m_text);
    // The texts go along with the pairs that point into them.
    m_attrs = std::move(copy.m_attrs);
    m_lengthsOf = copy.m_lengthsOf;
    m_nameLengths = copy.m_nameLengths;
    m_attrText = std::move(copy.m_attrText);
    m_children = std::move(copy.m_children);
    copy.m_children.clear();
}

void QXElement::AddAttr(const CString& name, const CString& value, bool skipEmpty)
{
    if (skipEmpty && value.IsEmpty())
        return;
    // Written elements mostly have a handful: room for them at once spares
    // the list growing one by one.
    AddAttrText(name.str(), value.str());
}

void QXElement::AddAttrText(std::string_view name, std::string_view value)
{
    if (m_attrs.capacity() == 0)
        m_attrs.reserve(6);
    const XmlStr n = Keep(name);
    PushAttr(n, Keep(value));
}

char* QXElement::TextRoom(size_t bytes)
{
    std::pmr::memory_resource* memory = nullptr;
    if (m_inArena) {
        memory = m_attrs.get_allocator().resource();
    } else {
        // Sized for the handful of short texts of a written element.
        if (!m_attrText)
            m_attrText = std::make_unique<XmlArena>(256);
        memory = m_attrText.get();
    }
    return static_cast<char*>(memory->allocate(bytes, 1));
}

namespace {

// Copies the text, with its zero byte, to `at`, and answers the copy.
XmlStr CopyText(char* at, std::string_view text)
{
    XmlCopyBytes(at, text.data(), text.size());
    at[text.size()] = '\0';
    return XmlStr(at, static_cast<uint32_t>(text.size()));
}

} // namespace

XmlStr QXElement::Keep(std::string_view text)
{
    if (text.empty())
        return XmlStr();
    return CopyText(TextRoom(text.size() + 1), text);
}

void QXElement::AddAttrTexts(const std::string_view* texts, size_t pairs)
{
    size_t bytes = 0;
    for (size_t i = 0; i < 2 * pairs; ++i)
        if (!texts[i].empty())
            bytes += texts[i].size() + 1;
    m_attrs.reserve(m_attrs.size() + pairs);
    char* room = bytes > 0 ? TextRoom(bytes) : nullptr;
    auto keep = [&room](std::string_view text) {
        if (text.empty())
            return XmlStr();
        const XmlStr kept = CopyText(room, text);
        room += text.size() + 1;
        return kept;
    };
    for (size_t i = 0; i < pairs; ++i) {
        const XmlStr name = keep(texts[2 * i]);
        PushAttr(name, keep(texts[2 * i + 1]));
    }
}

namespace {

uint32_t LengthBit(size_t length)
{
    return uint32_t{1} << std::min<size_t>(length, 31);
}

} // namespace

void QXElement::AddAttrsKeptNames(const XmlStr* names, const std::string_view* values,
                                  size_t pairs)
{
    size_t bytes = 0;
    for (size_t i = 0; i < pairs; ++i)
        if (!values[i].empty())
            bytes += values[i].size() + 1;
    m_attrs.reserve(m_attrs.size() + pairs);
    char* room = bytes > 0 ? TextRoom(bytes) : nullptr;
    auto value = [&room, values](size_t i) {
        if (values[i].empty())
            return XmlStr();
        const XmlStr kept = CopyText(room, values[i]);
        room += values[i].size() + 1;
        return kept;
    };
    // A parsed element gets all its pairs at once: its name lengths are
    // noted together, as PushAttr would note them one by one.
    if (m_lengthsOf != m_attrs.size() || m_attrs.size() + pairs >= UINT16_MAX) {
        for (size_t i = 0; i < pairs; ++i)
            PushAttr(names[i], value(i), static_cast<size_t>(names[i].GetLength()));
        return;
    }
    uint32_t lengths = 0;
    for (size_t i = 0; i < pairs; ++i) {
        m_attrs.emplace_back(names[i], value(i));
        lengths |= LengthBit(static_cast<size_t>(names[i].GetLength()));
    }
    m_nameLengths |= lengths;
    m_lengthsOf = static_cast<uint16_t>(m_lengthsOf + pairs);
}

void QXElement::CopyAttrsFrom(const QXElement& other)
{
    ClearAttrs();
    m_attrs.reserve(other.m_attrs.size());
    for (const Attr& a : other.m_attrs)
        AddAttrText(a.first.view(), a.second.view());
}

void QXElement::PushAttr(XmlStr name, XmlStr value)
{
    // A stored name ends at its first zero byte (see LengthMayMatch).
    // Names are short: a loop here is cheaper than a call.
    const char* p = name.c_str();
    size_t n = 0;
    while (n < static_cast<size_t>(name.GetLength()) && p[n] != '\0')
        ++n;
    PushAttr(name, value, n);
}

void QXElement::PushAttr(XmlStr name, XmlStr value, size_t nameLength)
{
    // Noted only while the pairs are the ones the lengths were taken from.
    const bool noted = m_lengthsOf == m_attrs.size() && m_lengthsOf < UINT16_MAX;
    m_attrs.emplace_back(name, value);
    if (noted) {
        m_nameLengths |= LengthBit(nameLength);
        ++m_lengthsOf;
    }
}

void QXElement::ClearAttrs()
{
    m_attrs.clear();
    m_lengthsOf = 0;
    m_nameLengths = 0;
}

XmlStr QXElement::FindAttrValue(std::string_view name) const
{
    if (name.size() < 31 && m_lengthsOf == m_attrs.size() &&
        !(m_nameLengths & LengthBit(name.size())))
        return XmlStr();
    for (const Attr& a : m_attrs)
        if (LengthMayMatch(a.first.view(), name.size()) && SameNameNoCase(a.first.view(), name))
            return a.second;
    return XmlStr();
}

CString QXElement::GetText() const
{
    return Utf8ToAnsi(m_text);
}

QXElement* QXElement::FindChildNamed(std::string_view name) const
{
    for (QXElement* child : m_children)
        if (LengthMayMatch(child->m_name.str(), name.size()) &&
            SameNameNoCase(child->m_name.str(), name))
            return child;
    return nullptr;
}

QXElement* QXElement::AddChild(QXElement* child)
{
    if (child)
        m_children.push_back(child);
    return child;
}

QXElement* QXElement::AddChildCopy(const QXElement& child)
{
    return AddChild(new QXElement(child));
}

QXElement* QXElement::AddNewChild(const CString& name, const CString& text)
{
    std::pmr::memory_resource* arena = m_arena.get();
    if (!arena && m_inArena)
        arena = m_attrs.get_allocator().resource();
    if (!arena) {
        // Most elements written get a few children (a scenery group gets
        // its members): those come from the heap, and only an element that
        // gets many, a list of objects, gets an arena.
        if (m_children.size() < kChildrenBeforeArena)
            return AddChild(new QXElement(name, text));
        // Sized for a list of a few thousand objects in one block.
        m_arena = std::make_unique<XmlArena>(TreeBlocks::kMapped, &TheTreeBlocks());
        arena = m_arena.get();
    }
    QXElement* child = NewInArena(*arena);
    child->m_name = name;
    child->m_text = text;
    return AddChild(child);
}

void QXElement::DeleteChildren()
{
    // Each element's children are taken off before it is deleted, so no
    // destructor goes further down: the depth costs no stack.
    std::vector<QXElement*> todo(m_children.begin(), m_children.end());
    m_children.clear();
    // An element below that holds an arena of its own keeps it until its
    // children, which may live in it, are gone too.
    std::vector<std::unique_ptr<XmlArena>> arenas;
    while (!todo.empty()) {
        QXElement* el = todo.back();
        todo.pop_back();
        if (!el)
            continue;
        todo.insert(todo.end(), el->m_children.begin(), el->m_children.end());
        el->m_children.clear();
        if (el->m_arena)
            arenas.push_back(std::move(el->m_arena));
        Destroy(el);
    }
    arenas.clear();
    m_arena.reset();
}

bool QXElement::ParseString(const CString& text)
{
    return Parse(text, nullptr);
}

bool QXElement::ParseString(const CString& text, XmlChildSink& sink)
{
    return Parse(text, &sink);
}

bool QXElement::Parse(const CString& text, XmlChildSink* sink)
{
    if (text.IsEmpty())
        return false;
    const std::string& s = text.str();
    const size_t start = s.find('<');
    if (start == std::string::npos)
        return false;
    const size_t len = s.size() - start;
    if (len > static_cast<size_t>(INT_MAX))
        return false;

    ClearAttrs();
    m_attrText.reset();
    m_text.Empty();
    DeleteChildren();

    // The elements take several times the room of their text; the arena
    // starts with about that much so that it seldom asks for more. What a
    // sink takes is made elsewhere, and most of a text is mostly its lists.
    const size_t room = sink ? std::clamp<size_t>(len / 8, 4096, size_t{256} << 10)
                             : std::clamp<size_t>(8 * len, 4096, size_t{1} << 28);
    auto arena = std::make_unique<XmlArena>(room, &TheTreeBlocks());
    QXMLParser parser(arena.get(), sink);
    const int status = parser.ParseBuffer(s.data() + start, static_cast<int>(len), true);
    if (const std::exception_ptr error = parser.SinkError())
        std::rethrow_exception(error);
    if (status != 1 || !parser.GetRoot())
        return false;
    // The parser's root is thrown away next, so its content is moved over
    // rather than copied; its children stay where they are.
    QXElement* root = parser.ReleaseRoot();
    DeleteChildren();
    m_name = std::move(root->m_name);
    m_text = std::move(root->m_text);
    // The root's texts are in the arena, which holds the children: they are
    // copied, so that deleting the children leaves the attributes.
    CopyAttrsFrom(*root);
    m_children.assign(root->m_children.begin(), root->m_children.end());
    root->m_children.clear();
    Destroy(root);
    m_arena = std::move(arena);
    return true;
}

CString QXElement::ToXmlString() const
{
    std::string out;
    AppendXmlTo(out);
    return CString(std::move(out));
}

size_t QXElement::EstimateXmlSize() const
{
    size_t size = 0;
    std::vector<const QXElement*> todo{this};
    while (!todo.empty()) {
        const QXElement* el = todo.back();
        todo.pop_back();
        // The tags, the text and one line break after it and after the element.
        size += 2 * el->m_name.str().size() + 9 + el->m_text.str().size();
        for (const Attr& a : el->m_attrs)
            size += a.first.view().size() + a.second.view().size() + 4;
        todo.insert(todo.end(), el->m_children.begin(), el->m_children.end());
    }
    // Room for some escaping, so that the text is not moved once more.
    return size + size / 32;
}

void QXElement::AppendXmlTo(std::string& out) const
{
    out.reserve(out.size() + EstimateXmlSize());
    AppendXml(out);
}

void QXElement::AppendOpen(std::string& out) const
{
    out += '<';
    AppendLower(out, m_name.str());
    for (const Attr& a : m_attrs) {
        out += ' ';
        AppendLower(out, a.first.view());
        out += "=\"";
        // Every value is escaped: a CDATA section cannot stand in an attribute.
        AppendXmlEscapedValue(out, a.second.view());
        out += '"';
    }
    out += '>';

    std::string_view text = m_text.str();
    if (!m_children.empty()) {
        // A parsed parent holds the line breaks written after its text and
        // after each child; they are written again by the layout below, so
        // dropping them keeps a read-then-write cycle from growing the text.
        const size_t end = text.find_last_not_of("\r\n");
        text = text.substr(0, end == std::string_view::npos ? 0 : end + 1);
    }
    if (text.empty() || IsWholeCData(text)) {
        out += text;
    } else {
        // Quoted when escaping changes it, so that the reader can tell the
        // text from the line breaks between the children.
        const size_t at = out.size();
        out += '"';
        if (AppendXmlEscapedValue(out, text))
            out += '"';
        else
            out.erase(at, 1);
    }
    if (!m_children.empty())
        out += "\r\n";
}

void QXElement::AppendClose(std::string& out) const
{
    out += "</";
    AppendLower(out, m_name.str());
    out += '>';
}

void QXElement::AppendXml(std::string& out) const
{
    // Depth first with a list of open elements, not by recursion: a tree
    // can be nested deeper than the stack would allow.
    struct Open {
        const QXElement* element;
        size_t next; // the child to write next
    };
    std::vector<Open> open;
    AppendOpen(out);
    open.push_back({this, 0});
    while (!open.empty()) {
        Open& top = open.back();
        if (top.next < top.element->m_children.size()) {
            const QXElement* child = top.element->m_children[top.next++];
            child->AppendOpen(out);
            open.push_back({child, 0});
            continue;
        }
        top.element->AppendClose(out);
        open.pop_back();
        if (!open.empty())
            out += "\r\n";
    }
}

// --- document functions

CString XmlDeclaration(bool plain)
{
    return plain ? CString("<?xml version=\"1.0\"?>")
                 : CString("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>");
}

CString StripXmlDeclaration(const CString& text, bool plain)
{
    const CString decl = XmlDeclaration(plain);
    if (text.Left(decl.GetLength()).CompareNoCase(decl) != 0)
        return text;
    CString rest = text.Mid(decl.GetLength());
    rest.Trim();
    return rest;
}

// --- typed values

namespace {

bool ParsePlainInts(std::string_view text, int* values, int count)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    for (int i = 0; i < count; ++i) {
        if (i > 0 && (p == end || *p++ != ','))
            return false;
        const bool negative = p < end && *p == '-';
        if (negative)
            ++p;
        int digits = 0;
        int v = 0;
        for (; p < end && *p >= '0' && *p <= '9'; ++p) {
            if (++digits > 9)
                return false;
            v = v * 10 + (*p - '0');
        }
        if (digits == 0)
            return false;
        values[i] = negative ? -v : v;
    }
    return p == end;
}

} // namespace

bool ParsePlainIntList(const CString& text, int* values, int count)
{
    return ParsePlainInts(text.str(), values, count);
}

bool ParsePlainIntList(const XmlStr& text, int* values, int count)
{
    return ParsePlainInts(text.view(), values, count);
}

namespace {

// Reads "<tag><number>" fields one after the other, as sscanf reads them
// with "%d" after each tag, but through StrToInt: a number beyond int is
// read as its nearest end, which the readers' range checks then refuse,
// where "%d" would overflow. Reading stops at the first field that does not
// match; its value and those after it stay as they were.
void ReadTaggedInts(const CString& text, std::initializer_list<std::pair<const char*, int*>> fields)
{
    const char* p = text.c_str();
    for (const auto& [tag, out] : fields) {
        const size_t tagLength = std::strlen(tag);
        if (std::strncmp(p, tag, tagLength) != 0)
            return;
        p += tagLength;
        // As "%d": blanks, a sign, and at least one digit.
        const char* q = p;
        while (std::isspace(static_cast<unsigned char>(*q)))
            ++q;
        if (*q == '+' || *q == '-')
            ++q;
        if (!std::isdigit(static_cast<unsigned char>(*q)))
            return;
        *out = StrToInt(p);
        while (std::isdigit(static_cast<unsigned char>(*q)))
            ++q;
        p = q;
    }
}

} // namespace

CString FormatRgbText(COLORREF color)
{
    CString s;
    s.Format("R:%d,G:%d,B:%d", GetRValue(color), GetGValue(color), GetBValue(color));
    return s;
}

COLORREF ParseRgbText(const CString& text)
{
    int r = 0, g = 0, b = 0;
    ReadTaggedInts(text, {{"R:", &r}, {",G:", &g}, {",B:", &b}});
    return RGB(r, g, b);
}

CString FormatPointXY(const CPoint& point)
{
    CString s;
    s.Format("x:%d,y:%d", point.x, point.y);
    return s;
}

CPoint ParsePointXY(const CString& text)
{
    CPoint p;
    ReadTaggedInts(text, {{"x:", &p.x}, {",y:", &p.y}});
    return p;
}

CString FormatSizeXY(const CSize& size)
{
    CString s;
    s.Format("x:%d,y:%d", size.cx, size.cy);
    return s;
}

CSize ParseSizeXY(const CString& text)
{
    CSize sz;
    ReadTaggedInts(text, {{"x:", &sz.cx}, {",y:", &sz.cy}});
    return sz;
}

CString FormatRectLTRB(const CRect& rect)
{
    CString s;
    s.Format("l:%d,t:%d,r:%d,b:%d", rect.left, rect.top, rect.right, rect.bottom);
    return s;
}

CRect ParseRectLTRB(const CString& text)
{
    CRect r;
    ReadTaggedInts(text, {{"l:", &r.left}, {",t:", &r.top}, {",r:", &r.right}, {",b:", &r.bottom}});
    return r;
}
