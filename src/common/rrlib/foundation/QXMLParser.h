// The one place that talks to expat: expatpp owns a parser and turns each
// callback into a virtual call; QXMLParser builds a QXElement tree from them.
#pragma once

#include <cstddef>
#include <cstdio>
#include <exception>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

#include <expat.h>

#include "foundation/QXElement.h"
#include "foundation/XmlStr.h"

class QXElement;
using XmlArena = std::pmr::monotonic_buffer_resource;

class expatpp {
public:
    // With createParser, makes a parser that takes its encoding from the
    // document's declaration (UTF-8 when there is none).
    explicit expatpp(bool createParser = true);
    virtual ~expatpp();

    expatpp(const expatpp&) = delete;
    expatpp& operator=(const expatpp&) = delete;

    virtual void OnStartElement(const XML_Char* name, const XML_Char** atts);
    virtual void OnEndElement(const XML_Char* name);
    virtual void OnCharacterData(const XML_Char* s, int len);
    virtual void OnProcessingInstruction(const XML_Char* target, const XML_Char* data);
    virtual void OnDefault(const XML_Char* s, int len);
    // 0 rejects the document.
    virtual int OnNotStandalone();
    virtual void OnUnparsedEntityDecl(const XML_Char* entityName, const XML_Char* base,
                                      const XML_Char* systemId, const XML_Char* publicId,
                                      const XML_Char* notationName);
    virtual void OnNotationDecl(const XML_Char* notationName, const XML_Char* base,
                                const XML_Char* systemId, const XML_Char* publicId);
    virtual void OnStartNamespaceDecl(const XML_Char* prefix, const XML_Char* uri);
    virtual void OnEndNamespaceDecl(const XML_Char* prefix);
    virtual void OnAttlistDecl(const XML_Char* elName, const XML_Char* attName,
                               const XML_Char* attType, const XML_Char* dflt, int isRequired);
    virtual void OnEndCdataSection();
    virtual void OnEndDoctypeDecl();
    virtual void OnComment(const XML_Char* data);
    virtual void OnElementDecl(const XML_Char* name, XML_Content* model);
    virtual void OnEntityDecl(const XML_Char* entityName, int isParameterEntity,
                              const XML_Char* value, int valueLength, const XML_Char* base,
                              const XML_Char* systemId, const XML_Char* publicId,
                              const XML_Char* notationName);
    virtual void OnSkippedEntity(const XML_Char* entityName, int isParameterEntity);
    virtual void OnStartCdataSection();
    virtual void OnStartDoctypeDecl(const XML_Char* doctypeName, const XML_Char* systemId,
                                    const XML_Char* publicId, int hasInternalSubset);
    virtual void OnXmlDecl(const XML_Char* version, const XML_Char* encoding, int standalone);

    // Parses an open file from its start in pieces of 512 bytes; returns the
    // last status (1 success, 0 error; 0 for a null file).
    virtual int ParseFile(FILE* file);
    // Parses a zero-terminated text as one whole document.
    virtual int ParseText(const char* text);
    virtual void FreeParser();
    // Makes the parser ready for a new document once it has parsed one.
    virtual void ResetParser();
    virtual void InstallHandlers();
    // Called with the status after the final piece of a document.
    virtual void OnParseDone(int status);

    // Feeds one piece; returns expat's status (1 success, 0 error).
    int ParseBuffer(const char* data, int len, bool isFinal);

    XML_Parser GetParser() const { return m_parser; }

protected:
    XML_Parser m_parser = nullptr;
    bool m_hasParsed = false;
};

// Takes the children of chosen elements, complete, in place of the tree: a
// reader of long lists then reads the objects while their text is fresh,
// and the whole list is never held. They are handed over in order, a few
// hundred at a time, all before the end of their parent; those not yet
// handed over when the text breaks off are dropped with it.
class XmlChildSink {
public:
    virtual ~XmlChildSink() = default;
    // Asked for each element started outside the children taken, once its
    // attributes are in (`parent` is null for the root): true when its
    // children go to TakeChild instead of into the tree.
    virtual bool TakesChildrenOf(const QXElement* parent, const QXElement& element) = 0;
    // A complete child of such an element, with everything below it; it is
    // deleted when this returns.
    virtual void TakeChild(QXElement& parent, QXElement& child) = 0;
    // The end of such an element (not reached when the text breaks off).
    virtual void EndChildren(QXElement& parent) = 0;
};

class QXMLParser : public expatpp {
public:
    // With an arena, the elements are made in it, and it must outlive them.
    // A sink (only with an arena) takes the children it chooses; what it
    // throws stops the parse and is kept for SinkError.
    explicit QXMLParser(XmlArena* arena = nullptr, XmlChildSink* sink = nullptr);
    ~QXMLParser() override;

    void OnStartElement(const XML_Char* name, const XML_Char** atts) override;
    void OnEndElement(const XML_Char* name) override;
    void OnCharacterData(const XML_Char* s, int len) override;

    void InstallHandlers() override;

    // The handlers of CDATA section start and end; the section's content
    // arrives as character data.
    virtual void EnterCdata();
    virtual void LeaveCdata();

    // The root of the parsed tree (owned by the parser), or null.
    QXElement* GetRoot() const { return m_root; }
    // Hands the tree over to the caller, who then owns it (and ends it with
    // QXElement::Destroy).
    QXElement* ReleaseRoot()
    {
        QXElement* root = m_root;
        m_root = nullptr;
        return root;
    }
    // What the sink threw, if anything; the parse stopped there.
    std::exception_ptr SinkError() const { return m_sinkError; }

private:
    struct Open {
        QXElement* element;
        bool ownTextDone; // the text before the first child has been settled
        bool sawCdata;    // that text holds a CDATA section
    };
    void SettleOwnText(Open& open);
    // Stops the parse as one of a document that is not well-formed.
    void Refuse();
    // Calls into the sink; what it throws is kept and stops the parser.
    template <class Fn> bool CallSink(Fn fn);
    // A child being built for the sink is held only by the stack.
    void DropPendingChild();
    // Hands the children taken so far to the sink and deletes them.
    void PassTaken(QXElement& parent);
    void InstallCdataHandlers();
    // The attribute name as the tree keeps it: one copy in the arena for
    // each distinct name of the document, found again by expat's pointer.
    XmlStr KeepName(const XML_Char* name);
    void GrowNames();

    std::vector<Open> m_stack;
    // The attribute texts of the element being started, kept between
    // elements so that they cost no allocation each.
    std::vector<std::string_view> m_attrTexts;
    std::vector<XmlStr> m_attrNames;
    // Expat keeps the attribute names of a document in one place for the
    // whole parse, so a name's pointer finds its kept copy; the copy's text
    // is checked as well, so a pointer used again for another name is safe.
    struct KeptName {
        const XML_Char* key = nullptr;
        XmlStr name;
    };
    std::vector<KeptName> m_names; // open addressing, a power of two long
    size_t m_nameCount = 0;
    // The names of the last element started, by position: the elements of
    // a list mostly repeat the names of the one before in the same order.
    std::vector<KeptName> m_lastNames;
    std::vector<std::string> m_unquoted;
    QXElement* m_root = nullptr;
    XmlArena* m_arena = nullptr;
    bool m_inCdata = false;
    // Nested beyond kMaxXmlDepth, or an attribute or text beyond the read
    // limits: parsing was stopped.
    bool m_refused = false;
    XmlReadLimits m_limits = GetXmlReadLimits(); // taken again for each document
    XmlChildSink* m_sink = nullptr;
    // The stack level of the element whose children go to the sink, or
    // kNoLevel; each such child is made in m_scratch, emptied after it.
    static constexpr size_t kNoLevel = static_cast<size_t>(-1);
    size_t m_takenLevel = kNoLevel;
    // Complete children not yet handed over: the sink gets them a few
    // hundred at a time, so that reading them and parsing do not take turns
    // for every element.
    static constexpr size_t kTakenBatch = 256;
    std::vector<QXElement*> m_taken;
    std::unique_ptr<std::byte[]> m_scratchRoom;
    std::unique_ptr<XmlArena> m_scratch;
    std::exception_ptr m_sinkError;
};
