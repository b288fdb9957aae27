#pragma once
// A formatting rule's data, on the document's rule objects and on free-standing rules read
// from rule files. Setters mark the object changed: on a document rule, call them inside a
// command.

#include "ITBDSVFilter.h"
#include "TBID.h"
#include "base/PMPoint.h"
#include "base/PMRect.h"
#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"

class IDFile;

#include <string>

class IPMStream;
class ITBFormattingRulesFilter;
class PMString;
class UIDList;
class UIDRef;
class ITBProductGroupWrapper;
class ITBXMLClassMapper;

class ITBRuleData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBRULEDATA;

    // The stored values and their XML names ("Snippet", "DidizEdoruri", ...). Type 1 is read
    // and kept, with no behaviour of its own.
    enum eRuleType : int32 { eSnippet = 0, eDidizEdoruri = 1, eFunction = 2, eSnippetJavascript = 3 };
    enum eUsage : int32 { eUsageUnknown = 0, eOncePerRecord = 1, eOncePerGroup = 2 };
    static constexpr int32 kDefaultRegenerateFlags = 6;

    virtual WideString GetName() const = 0;
    // An equal name changes nothing.
    virtual void SetName(const WideString& name) = 0;
    // The last-change stamp (microseconds since the epoch), as last set when the rule changed.
    virtual uint64 GetTimeStamp() const = 0;
    virtual void SetTimeStamp(uint64 stamp) = 0;
    virtual void TimeStampAsNow() = 0;

    virtual eRuleType GetType() const = 0;
    virtual void SetType(eRuleType type) = 0;
    // Type 0 or 3.
    virtual bool16 IsSnippetRule() const = 0;
    virtual eUsage GetUsage() const = 0;
    virtual void SetUsage(eUsage usage) = 0;
    virtual WideString GetGroupUsageName() const = 0;
    virtual void SetGroupUsageName(const WideString& name) = 0;
    virtual bool16 IsDefaultRule() const = 0;
    virtual void SetDefaultRule(bool16 isDefault) = 0;
    // The function or post-processing script.
    virtual WideString GetFunction() const = 0;
    virtual void SetFunction(const WideString& script) = 0;
    virtual WideString GetRegenerationKeyGenerationScript() const = 0;
    virtual void SetRegenerationKeyGenerationScript(const WideString& script) = 0;
    virtual int32 GetRegenerateFlags() const = 0;
    virtual void SetRegenerateFlags(int32 flags) = 0;
    // The rule's content as snippet bytes, kept unchanged.
    virtual const std::string& GetSnippet() const = 0;
    virtual void SetSnippet(const std::string& bytes) = 0;

    // The filters, in order; the rule fits a product when every one applies.
    virtual void AddFilter(const WideString& field, ITBDSVFilter::eOperand operand, const WideString& value) = 0;
    virtual int32 GetFilterCount() const = 0;
    // Null out of range.
    virtual const ITBFormattingRulesFilter* GetNthFilter(int32 n) const = 0;
    virtual void RemoveAllFilters() = 0;
    // The number of filters when every one applies to the wrapper, else 0 (0 without filters).
    virtual int32 FilterCriteriaMatchCount(ITBProductGroupWrapper* wrapper) const = 0;

    // All of `other`'s data (name, type, usage, scripts, snippet, filters, time stamp).
    virtual void Copy(const ITBRuleData* other) = 0;
    // Back to a new rule's data; with `keepName` the name stays.
    virtual void Reset(bool16 keepName) = 0;
    // True for a rule kept in a document, false for one read from a rule file.
    virtual bool16 IsInDataBase() const = 0;

    // The complete data, beginning with its own int16 format version; reading resets first.
    // Lengths read are checked against what the stream still holds: a length past its end
    // puts the stream into its bad state and leaves the rule reset.
    virtual void ReadWriteToStream(IPMStream* stream) = 0;
    // The rule as the attributes and content of its "Rule" element; an error code.
    virtual ErrorCode ReadWriteXML(ITBXMLClassMapper* mapper) = 0;
    // Writes the snippet bytes, as held, to "<folder>/<name>.idms", replacing a file of that
    // name only once the new one is whole; 1 when the file cannot be written or the name
    // cannot be a file name.
    virtual ErrorCode Export(const IDFile& folder) const = 0;
    // The page items (of one document) become the rule's content: their snippet, written
    // without the items' own placement data. Inside a command for a document rule; 0, or the
    // export's code with the content unchanged.
    virtual ErrorCode Assign(const UIDList& items) = 0;
    // Puts copies of the stored snippet's items under `parent` (a spread, spread layer or page
    // item) so that the `reference` point of their joint bounds lies on `position`
    // (pasteboard coordinates), or centred on the parent's spread without a position. 0 with
    // the new top-level items in `items` (none for a rule without a snippet), or the import's
    // code with `error` saying why. Bytes that are no snippet raise an internal TBError.
    virtual ErrorCode ImportFromStream(const UIDRef& parent, const PMPoint* position, PMRect::PointIndex reference,
                                       UIDList& items, PMString& error) const = 0;
};
