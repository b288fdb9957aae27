#pragma once
// The one reader and writer of XML documents in the model plug-in: a parser object holds
// one document as a tree of ITBXMLNode under a private root ("XMLROOTPRIVATE", never
// written), whose children are the document elements. Create a host object of
// kTBXMLParserBoss and query this interface; each object is one document at a time.
//
// Results are 1 for success and 0 for failure. A failed parse leaves its reason in the
// error string (the parser's message and line, or the permission message for a keyed file
// that the key does not open); stream and file failures leave the error string alone.
// Writes answer 1 only when every byte reached its target; a file is replaced only by a
// completely written document.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class IDFile;
class IPMStream;
class IXMLOutStream;
class ITBXMLNode;
class PMString;
class TBXMLNamespaceList;

class ITBXMLParser : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBXMLPARSER;

    // separator: 0 parses without namespace processing; otherwise element names in a
    // namespace read as URI, separator, local name. key: a keyed file (it starts with
    // 0x24 0xC2 0xA3) is opened with it when decryption is allowed; wasEncrypted (when
    // given) tells whether it was.
    virtual bool16 ParseFile(const IDFile& file, textchar separator = 0, PMString* key = nullptr,
                             bool16 allowDecryption = kTrue, bool16* wasEncrypted = nullptr) = 0;
    // The whole stream, from its start.
    virtual bool16 ParseStream(IPMStream* stream, textchar separator = 0, PMString* key = nullptr,
                               bool16 allowDecryption = kTrue, bool16* wasEncrypted = nullptr) = 0;
    // The document's elements become children of `root` (which becomes the parser's root),
    // or of a new private root when it is null.
    virtual bool16 ParseBuffer(const uchar* bytes, int32 length, textchar separator = 0,
                               ITBXMLNode* root = nullptr) = 0;
    // Plain XML without a key; with one, the keyed form.
    virtual bool16 WriteToFile(const IDFile& file, PMString* key = nullptr) = 0;
    // Header, then `instructions` as markup on its own line (a style sheet reference, say),
    // then the document.
    virtual bool16 WriteToFileWithIntructions(const IDFile& file, const PMString& instructions,
                                              bool16 writeContent) = 0;
    // The document elements only, no header.
    virtual bool16 WriteToStream(IXMLOutStream* stream, bool16 writeContent) = 0;
    // From the stream's current position to its end; no decryption.
    virtual bool16 ParseStream_FromCurrentPointInStream(IPMStream* stream, textchar separator = 0) = 0;
    // The UTF-8 declaration, then the document elements as bytes.
    virtual bool16 WriteToStream(IPMStream* stream, bool16 writeContent) = 0;
    // The document elements as text, no declaration.
    virtual bool16 WriteToPMString(PMString& text) = 0;
    // Drops the tree and starts a new private root; answers it (borrowed).
    virtual ITBXMLNode* ResetRoot() = 0;
    virtual ITBXMLNode* GetRootNode() const = 0;
    // The namespace declarations of the last document parsed successfully.
    virtual const TBXMLNamespaceList& GetNamespaceList() const = 0;
    virtual void GetErrorString(PMString& text) const = 0;
};
