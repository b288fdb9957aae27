#pragma once
// The XML parser object (see ITBXMLParser): expat underneath, reading into TBXMLNode
// trees, writing through the host's XML output stream.

#include "ITBXMLParser.h"
#include "TBXMLNamespaceList.h"
#include "base/PMString.h"
#include "objectmodel/CPMUnknown.h"

#include <vector>

class TBXMLParser : public CPMUnknown<ITBXMLParser> {
public:
    explicit TBXMLParser(IPMUnknown* boss);
    ~TBXMLParser() override;
    TBXMLParser(const TBXMLParser&) = delete;
    TBXMLParser& operator=(const TBXMLParser&) = delete;

    bool16 ParseFile(const IDFile& file, textchar separator, PMString* key, bool16 allowDecryption,
                     bool16* wasEncrypted) override;
    bool16 ParseStream(IPMStream* stream, textchar separator, PMString* key, bool16 allowDecryption,
                       bool16* wasEncrypted) override;
    bool16 ParseBuffer(const uchar* bytes, int32 length, textchar separator, ITBXMLNode* root) override;
    bool16 WriteToFile(const IDFile& file, PMString* key) override;
    bool16 WriteToFileWithIntructions(const IDFile& file, const PMString& instructions, bool16 writeContent) override;
    bool16 WriteToStream(IXMLOutStream* stream, bool16 writeContent) override;
    bool16 ParseStream_FromCurrentPointInStream(IPMStream* stream, textchar separator) override;
    bool16 WriteToStream(IPMStream* stream, bool16 writeContent) override;
    bool16 WriteToPMString(PMString& text) override;
    ITBXMLNode* ResetRoot() override { return NewRoot(nullptr); }
    ITBXMLNode* GetRootNode() const override { return fRoot; }
    const TBXMLNamespaceList& GetNamespaceList() const override { return fNamespaces; }
    void GetErrorString(PMString& text) const override { text = fErrorString; }

    // Releases the tree; takes `root` (adding a reference) or makes a new private root.
    ITBXMLNode* NewRoot(ITBXMLNode* root);

private:
    // Header and document elements into `stream`; false when any write failed.
    bool WriteDocument(IXMLOutStream* stream, bool16 writeContent, const PMString* instructions);
    void WriteElements(IXMLOutStream* stream, bool16 writeContent) const;

    ITBXMLNode* fRoot = nullptr;
    PMString fErrorString;
    TBXMLNamespaceList fNamespaces;
};
