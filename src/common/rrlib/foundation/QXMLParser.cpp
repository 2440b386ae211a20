#include "foundation/QXMLParser.h"

#include <atomic>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/QXElement.h"
#include "foundation/StringHelpers.h"
#include "foundation/XmlTextCopy.h"

namespace {

expatpp* Self(void* userData) { return static_cast<expatpp*>(userData); }

void XMLCALL StartElementCb(void* u, const XML_Char* name, const XML_Char** atts)
{
    Self(u)->OnStartElement(name, atts);
}
void XMLCALL EndElementCb(void* u, const XML_Char* name) { Self(u)->OnEndElement(name); }
void XMLCALL CharacterDataCb(void* u, const XML_Char* s, int len) { Self(u)->OnCharacterData(s, len); }
void XMLCALL ProcessingInstructionCb(void* u, const XML_Char* target, const XML_Char* data)
{
    Self(u)->OnProcessingInstruction(target, data);
}
void XMLCALL DefaultCb(void* u, const XML_Char* s, int len) { Self(u)->OnDefault(s, len); }
int XMLCALL NotStandaloneCb(void* u) { return Self(u)->OnNotStandalone(); }
void XMLCALL UnparsedEntityDeclCb(void* u, const XML_Char* entityName, const XML_Char* base,
                                  const XML_Char* systemId, const XML_Char* publicId,
                                  const XML_Char* notationName)
{
    Self(u)->OnUnparsedEntityDecl(entityName, base, systemId, publicId, notationName);
}
void XMLCALL NotationDeclCb(void* u, const XML_Char* notationName, const XML_Char* base,
                            const XML_Char* systemId, const XML_Char* publicId)
{
    Self(u)->OnNotationDecl(notationName, base, systemId, publicId);
}
void XMLCALL StartNamespaceDeclCb(void* u, const XML_Char* prefix, const XML_Char* uri)
{
    Self(u)->OnStartNamespaceDecl(prefix, uri);
}
void XMLCALL EndNamespaceDeclCb(void* u, const XML_Char* prefix) { Self(u)->OnEndNamespaceDecl(prefix); }
void XMLCALL AttlistDeclCb(void* u, const XML_Char* elName, const XML_Char* attName,
                           const XML_Char* attType, const XML_Char* dflt, int isRequired)
{
    Self(u)->OnAttlistDecl(elName, attName, attType, dflt, isRequired);
}
void XMLCALL StartCdataCb(void* u) { Self(u)->OnStartCdataSection(); }
void XMLCALL EndCdataCb(void* u) { Self(u)->OnEndCdataSection(); }
void XMLCALL CommentCb(void* u, const XML_Char* data) { Self(u)->OnComment(data); }
void XMLCALL StartDoctypeCb(void* u, const XML_Char* doctypeName, const XML_Char* systemId,
                            const XML_Char* publicId, int hasInternalSubset)
{
    Self(u)->OnStartDoctypeDecl(doctypeName, systemId, publicId, hasInternalSubset);
}
void XMLCALL EndDoctypeCb(void* u) { Self(u)->OnEndDoctypeDecl(); }
void XMLCALL ElementDeclCb(void* u, const XML_Char* name, XML_Content* model)
{
    Self(u)->OnElementDecl(name, model);
    // The handler owns the content model.
    XML_FreeContentModel(Self(u)->GetParser(), model);
}
void XMLCALL EntityDeclCb(void* u, const XML_Char* entityName, int isParameterEntity,
                          const XML_Char* value, int valueLength, const XML_Char* base,
                          const XML_Char* systemId, const XML_Char* publicId,
                          const XML_Char* notationName)
{
    Self(u)->OnEntityDecl(entityName, isParameterEntity, value, valueLength, base, systemId,
                          publicId, notationName);
}
void XMLCALL SkippedEntityCb(void* u, const XML_Char* entityName, int isParameterEntity)
{
    Self(u)->OnSkippedEntity(entityName, isParameterEntity);
}
void XMLCALL XmlDeclCb(void* u, const XML_Char* version, const XML_Char* encoding, int standalone)
{
    Self(u)->OnXmlDecl(version, encoding, standalone);
}

void XMLCALL QXEnterCdataCb(void* u) { static_cast<QXMLParser*>(Self(u))->EnterCdata(); }
void XMLCALL QXLeaveCdataCb(void* u) { static_cast<QXMLParser*>(Self(u))->LeaveCdata(); }

} // namespace

// --- expatpp

expatpp::expatpp(bool createParser)
{
    if (createParser) {
        m_parser = XML_ParserCreate(nullptr);
        if (m_parser)
            expatpp::InstallHandlers();
    }
}

expatpp::~expatpp()
{
    FreeParser();
}

void expatpp::OnStartElement(const XML_Char*, const XML_Char**) {}
void expatpp::OnEndElement(const XML_Char*) {}
void expatpp::OnCharacterData(const XML_Char*, int) {}
void expatpp::OnProcessingInstruction(const XML_Char*, const XML_Char*) {}
void expatpp::OnDefault(const XML_Char*, int) {}
int expatpp::OnNotStandalone() { return 0; }
void expatpp::OnUnparsedEntityDecl(const XML_Char*, const XML_Char*, const XML_Char*,
                                   const XML_Char*, const XML_Char*) {}
void expatpp::OnNotationDecl(const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {}
void expatpp::OnStartNamespaceDecl(const XML_Char*, const XML_Char*) {}
void expatpp::OnEndNamespaceDecl(const XML_Char*) {}
void expatpp::OnAttlistDecl(const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*, int) {}
void expatpp::OnEndCdataSection() {}
void expatpp::OnEndDoctypeDecl() {}
void expatpp::OnComment(const XML_Char*) {}
void expatpp::OnElementDecl(const XML_Char*, XML_Content*) {}
void expatpp::OnEntityDecl(const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                           const XML_Char*, const XML_Char*, const XML_Char*) {}
void expatpp::OnSkippedEntity(const XML_Char*, int) {}
void expatpp::OnStartCdataSection() {}
void expatpp::OnStartDoctypeDecl(const XML_Char*, const XML_Char*, const XML_Char*, int) {}
void expatpp::OnXmlDecl(const XML_Char*, const XML_Char*, int) {}
void expatpp::OnParseDone(int) {}

int expatpp::ParseBuffer(const char* data, int len, bool isFinal)
{
    m_hasParsed = true;
    if (!m_parser)
        return 0;
    const int status = XML_Parse(m_parser, data, len, isFinal ? 1 : 0);
    if (isFinal)
        OnParseDone(status);
    return status;
}

int expatpp::ParseFile(FILE* file)
{
    ResetParser();
    if (!file)
        return 0;
    std::fseek(file, 0, SEEK_SET);
    char buf[512];
    int status = 1;
    for (;;) {
        const size_t got = std::fread(buf, 1, sizeof buf, file);
        const bool isFinal = got < sizeof buf;
        status = ParseBuffer(buf, static_cast<int>(got), isFinal);
        if (isFinal || status != 1)
            break;
    }
    return status;
}

int expatpp::ParseText(const char* text)
{
    ResetParser();
    const size_t len = text ? std::strlen(text) : 0;
    if (len > static_cast<size_t>(INT_MAX))
        return 0;
    return ParseBuffer(text ? text : "", static_cast<int>(len), true);
}

void expatpp::FreeParser()
{
    if (m_parser) {
        XML_ParserFree(m_parser);
        m_parser = nullptr;
    }
}

void expatpp::ResetParser()
{
    if (!m_hasParsed || !m_parser)
        return;
    XML_ParserReset(m_parser, nullptr);
    InstallHandlers();
    m_hasParsed = false;
}

void expatpp::InstallHandlers()
{
    if (!m_parser)
        return;
    XML_SetUserData(m_parser, this);
    XML_SetElementHandler(m_parser, StartElementCb, EndElementCb);
    XML_SetCharacterDataHandler(m_parser, CharacterDataCb);
    XML_SetProcessingInstructionHandler(m_parser, ProcessingInstructionCb);
    XML_SetDefaultHandler(m_parser, DefaultCb);
    XML_SetUnparsedEntityDeclHandler(m_parser, UnparsedEntityDeclCb);
    XML_SetNotationDeclHandler(m_parser, NotationDeclCb);
    XML_SetNotStandaloneHandler(m_parser, NotStandaloneCb);
    XML_SetNamespaceDeclHandler(m_parser, StartNamespaceDeclCb, EndNamespaceDeclCb);
    XML_SetAttlistDeclHandler(m_parser, AttlistDeclCb);
    XML_SetCdataSectionHandler(m_parser, StartCdataCb, EndCdataCb);
    XML_SetCommentHandler(m_parser, CommentCb);
    XML_SetDoctypeDeclHandler(m_parser, StartDoctypeCb, EndDoctypeCb);
    XML_SetElementDeclHandler(m_parser, ElementDeclCb);
    XML_SetEntityDeclHandler(m_parser, EntityDeclCb);
    XML_SetSkippedEntityHandler(m_parser, SkippedEntityCb);
    XML_SetXmlDeclHandler(m_parser, XmlDeclCb);
}

// --- QXMLParser

namespace {

// Room for the children handed to a sink at once, with their own
// children: a list's objects are a few hundred bytes each.
constexpr size_t kScratchRoom = 128 * 1024;

} // namespace

QXMLParser::QXMLParser(XmlArena* arena, XmlChildSink* sink)
    : expatpp(true), m_arena(arena), m_sink(arena ? sink : nullptr)
{
    if (m_sink) {
        m_scratchRoom = std::make_unique_for_overwrite<std::byte[]>(kScratchRoom);
        m_scratch = std::make_unique<XmlArena>(m_scratchRoom.get(), kScratchRoom);
    }
    InstallCdataHandlers();
}

QXMLParser::~QXMLParser()
{
    DropPendingChild();
    QXElement::Destroy(m_root);
    m_root = nullptr;
    FreeParser();
}

namespace {

std::atomic<size_t> g_xmlMaxAttrBytes{XmlReadLimits().maxAttrBytes};
std::atomic<size_t> g_xmlMaxTextBytes{XmlReadLimits().maxTextBytes};

} // namespace

XmlReadLimits GetXmlReadLimits()
{
    return XmlReadLimits{g_xmlMaxAttrBytes.load(), g_xmlMaxTextBytes.load()};
}

XmlReadLimits SetXmlReadLimits(const XmlReadLimits& limits)
{
    const XmlReadLimits old = GetXmlReadLimits();
    g_xmlMaxAttrBytes = limits.maxAttrBytes;
    g_xmlMaxTextBytes = limits.maxTextBytes;
    return old;
}

void QXMLParser::InstallHandlers()
{
    // Called again when the parser is reset for a new document: nothing of
    // an unfinished one may carry over.
    DropPendingChild();
    m_takenLevel = kNoLevel;
    m_sinkError = nullptr;
    m_stack.clear();
    m_names.clear();
    m_nameCount = 0;
    m_lastNames.clear();
    m_refused = false;
    m_limits = GetXmlReadLimits();
    m_inCdata = false;
    expatpp::InstallHandlers();
    InstallCdataHandlers();
}

void QXMLParser::InstallCdataHandlers()
{
    if (m_parser)
        XML_SetCdataSectionHandler(m_parser, QXEnterCdataCb, QXLeaveCdataCb);
}

void QXMLParser::DropPendingChild()
{
    for (QXElement* child : m_taken)
        QXElement::Destroy(child);
    m_taken.clear();
    if (m_takenLevel != kNoLevel && m_stack.size() > m_takenLevel + 1) {
        QXElement::Destroy(m_stack[m_takenLevel + 1].element);
        m_stack.resize(m_takenLevel + 1);
    }
    if (m_scratch)
        m_scratch->release();
}

template <class Fn> bool QXMLParser::CallSink(Fn fn)
{
    // Nothing may be thrown through expat.
    try {
        return fn();
    } catch (...) {
        m_sinkError = std::current_exception();
        XML_StopParser(m_parser, XML_FALSE);
        return false;
    }
}

void QXMLParser::EnterCdata() { m_inCdata = true; }
void QXMLParser::LeaveCdata() { m_inCdata = false; }

// The writer puts an element's own text in quotes when escaping changed it.
// Expat hands that text over in pieces (around every reference), so the
// quotes are taken off once the whole own text is in, not piece by piece:
// otherwise an escaped quote inside it would be taken for the closing one.
// The line break that follows the text is not part of the quoted form.
// Text that came from a CDATA section is kept exactly.
void QXMLParser::SettleOwnText(Open& open)
{
    if (open.ownTextDone)
        return;
    open.ownTextDone = true;
    if (open.sawCdata)
        return;
    std::string& text = open.element->m_text.str();
    const size_t end = text.find_last_not_of("\r\n");
    if (end == std::string::npos)
        return;
    std::string core = text.substr(0, end + 1);
    if (!IsQuoted(CString(core)))
        return;
    // The writer does not double the quotes inside: "" there is the text's own.
    StdStrUnquote(core, false);
    text = core + text.substr(end + 1);
}

namespace {

// The text as the tree keeps it: unquoted (into `room`) when the writer
// quoted it. Only a text that starts with a quote can be quoted, so most
// texts are taken as expat gives them.
std::string_view TreeText(const XML_Char* s, std::string& room)
{
    if (s[0] != '\'' && s[0] != '"')
        return s;
    room.assign(s);
    StdStrUnquote(room, true);
    return room;
}

// Equal zero-terminated texts; attribute names are a few bytes long, so a
// loop here is cheaper than a call.
inline bool SameText(const char* a, const char* b)
{
    for (; *a == *b; ++a, ++b)
        if (*a == '\0')
            return true;
    return false;
}

// A slot of the kept names for expat's pointer to a name.
size_t NameSlot(const XML_Char* key, size_t mask)
{
    const auto bits = reinterpret_cast<uintptr_t>(key);
    return static_cast<size_t>((bits >> 3) * 0x9E3779B97F4A7C15ull >> 40) & mask;
}

} // namespace

void QXMLParser::GrowNames()
{
    std::vector<KeptName> old(m_names.empty() ? 64 : 2 * m_names.size());
    old.swap(m_names);
    const size_t mask = m_names.size() - 1;
    for (const KeptName& k : old) {
        if (!k.key)
            continue;
        size_t i = NameSlot(k.key, mask);
        while (m_names[i].key)
            i = (i + 1) & mask;
        m_names[i] = k;
    }
}

XmlStr QXMLParser::KeepName(const XML_Char* name)
{
    if (2 * (m_nameCount + 1) > m_names.size())
        GrowNames();
    const size_t mask = m_names.size() - 1;
    size_t i = NameSlot(name, mask);
    for (; m_names[i].key; i = (i + 1) & mask)
        if (m_names[i].key == name) {
            if (std::strcmp(m_names[i].name.c_str(), name) == 0)
                return m_names[i].name;
            break; // the pointer now holds another name: keep that one
        }
    const size_t len = std::strlen(name);
    auto* copy = static_cast<char*>(m_arena->allocate(len + 1, 1));
    std::memcpy(copy, name, len + 1);
    if (!m_names[i].key)
        ++m_nameCount;
    m_names[i] = KeptName{name, XmlStr(copy, static_cast<uint32_t>(len))};
    return m_names[i].name;
}

void QXMLParser::Refuse()
{
    // As not well-formed: the status of this parse becomes 0.
    m_refused = true;
    XML_StopParser(m_parser, XML_FALSE);
}

void QXMLParser::OnStartElement(const XML_Char* name, const XML_Char** atts)
{
    if (m_refused || m_sinkError)
        return;
    if (m_stack.size() >= static_cast<size_t>(kMaxXmlDepth)) {
        Refuse();
        return;
    }
    // The children taken by the sink, and all below them, are made in the
    // scratch arena; their attribute names are kept with the tree's.
    const bool taken = m_takenLevel != kNoLevel;
    XmlArena* arena = taken ? m_scratch.get() : m_arena;
    QXElement* el = arena ? QXElement::NewInArena(*arena) : new QXElement;
    el->m_name.str().assign(name, XmlTextLength(name));
    if (atts && atts[0] && arena) {
        // Well-formed names never start with a quote; only values are unquoted.
        size_t pairs = 0;
        while (atts[2 * pairs])
            ++pairs;
        // Room for every value to be quoted: the strings stay put until the
        // element has taken its copies.
        if (m_unquoted.size() < pairs)
            m_unquoted.resize(pairs);
        size_t quoted = 0;
        if (m_attrNames.size() < pairs) {
            m_attrNames.resize(pairs);
            m_attrTexts.resize(pairs);
        }
        if (m_lastNames.size() < pairs)
            m_lastNames.resize(pairs);
        for (size_t i = 0; i < pairs; ++i) {
            const XML_Char* n = atts[2 * i];
            KeptName& last = m_lastNames[i];
            if (last.key != n || !SameText(last.name.c_str(), n))
                last = KeptName{n, KeepName(n)};
            m_attrNames[i] = last.name;
            const XML_Char* v = atts[2 * i + 1] ? atts[2 * i + 1] : "";
            m_attrTexts[i] = v[0] == '\'' || v[0] == '"' ? TreeText(v, m_unquoted[quoted++])
                                                         : std::string_view(v, XmlTextLength(v));
            if (m_attrTexts[i].size() > m_limits.maxAttrBytes) {
                Refuse();
                return; // the element stays in the arena, which goes with the parse
            }
        }
        el->AddAttrsKeptNames(m_attrNames.data(), m_attrTexts.data(), pairs);
    } else if (atts && atts[0]) {
        auto isQuoted = [](const XML_Char* s) { return s[0] == '\'' || s[0] == '"'; };
        size_t quoted = 0;
        for (const XML_Char** a = atts; a[0]; a += 2)
            quoted += (isQuoted(a[0]) ? 1 : 0) + (a[1] && isQuoted(a[1]) ? 1 : 0);
        // The rare quoted texts are unquoted into room that stays put until
        // the element has taken its copies.
        if (m_unquoted.size() < quoted)
            m_unquoted.resize(quoted);
        m_attrTexts.clear();
        quoted = 0;
        for (const XML_Char** a = atts; a[0]; a += 2)
            for (const XML_Char* s : {a[0], a[1] ? a[1] : ""})
                m_attrTexts.push_back(isQuoted(s) ? TreeText(s, m_unquoted[quoted++])
                                                  : std::string_view(s));
        for (const std::string_view& text : m_attrTexts)
            if (text.size() > m_limits.maxAttrBytes) {
                QXElement::Destroy(el);
                Refuse();
                return;
            }
        el->AddAttrTexts(m_attrTexts.data(), m_attrTexts.size() / 2);
    }
    if (!m_stack.empty()) {
        SettleOwnText(m_stack.back());
        // A child for the sink is held by the stack alone until it ends.
        if (m_stack.size() - 1 != m_takenLevel)
            m_stack.back().element->AddChild(el);
    } else if (!m_root) {
        m_root = el;
    } else {
        // Expat rejects a second root before it gets here; never leak one.
        QXElement::Destroy(m_root);
        m_root = el;
    }
    const QXElement* parent = m_stack.empty() ? nullptr : m_stack.back().element;
    m_stack.push_back(Open{el, false, false});
    if (m_sink && !taken && CallSink([&] { return m_sink->TakesChildrenOf(parent, *el); }))
        m_takenLevel = m_stack.size() - 1;
}

void QXMLParser::OnEndElement(const XML_Char*)
{
    if (m_refused || m_sinkError || m_stack.empty())
        return;
    SettleOwnText(m_stack.back());
    QXElement* done = m_stack.back().element;
    m_stack.pop_back();
    if (m_takenLevel == kNoLevel)
        return;
    if (m_stack.size() == m_takenLevel + 1) {
        m_taken.push_back(done);
        if (m_taken.size() >= kTakenBatch)
            PassTaken(*m_stack.back().element);
    } else if (m_stack.size() == m_takenLevel) {
        m_takenLevel = kNoLevel;
        PassTaken(*done);
        CallSink([&] {
            m_sink->EndChildren(*done);
            return true;
        });
    }
}

void QXMLParser::PassTaken(QXElement& parent)
{
    for (QXElement* child : m_taken) {
        if (!m_sinkError)
            CallSink([&] {
                m_sink->TakeChild(parent, *child);
                return true;
            });
        QXElement::Destroy(child);
    }
    m_taken.clear();
    m_scratch->release();
}

void QXMLParser::OnCharacterData(const XML_Char* s, int len)
{
    if (len <= 0 || m_refused || m_sinkError || m_stack.empty())
        return;
    Open& top = m_stack.back();
    std::string& text = top.element->m_text.str();
    if (text.size() + static_cast<size_t>(len) > m_limits.maxTextBytes) {
        Refuse();
        return;
    }
    text.append(s, static_cast<size_t>(len));
    if (m_inCdata && !top.ownTextDone)
        top.sawCdata = true;
}
