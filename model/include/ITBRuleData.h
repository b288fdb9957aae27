#pragma once
// A formatting rule's data, on the document's rule objects and on free-standing rules read
// from rule files: its name and kind, how often it is placed, the filters that decide which
// products it fits, its scripts and, for snippet rules, the captured page items as snippet
// bytes with a PNG preview and their size. Setters mark the object changed only when the
// value changes: on a document rule, call them inside a command.

#include "ITBDSVFilter.h"
#include "TBID.h"
#include "base/K2Vector.h"
#include "base/PMPoint.h"
#include "base/PMRect.h"
#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"

#include <memory>
#include <vector>

class IDFile;
class IPMStream;
class ITBFormattingRulesFilter;
class ITBProductGroupWrapper;
class ITBXMLClassMapper;
class PMString;
class UIDList;
class UIDRef;

class ITBRuleData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBRULEDATA;

    // The stored values and their XML names ("Snippet", "DidizEdoruri", ...). Type 1 is read
    // and kept, with no behaviour of its own.
    enum eRuleType : int32 { eSnippet = 0, eDidizEdoruri = 1, eFunction = 2, eSnippetJavascript = 3 };
    enum eRuleUsage : int32 { eUsageUnknown = 0, eOncePerRecord = 1, eOncePerGroup = 2 };
    static constexpr int32 kDefaultRegenerateFlags = 6;
    // The rule has a script that builds its update key.
    static constexpr int32 kRegenerateWithKeyScript = 0x8;

    using FilterList = std::vector<std::shared_ptr<ITBFormattingRulesFilter>>;
    using filter_iterator = FilterList::const_iterator;

    // True for a rule kept in a document, false for one read from a rule file.
    virtual bool16 HasDataBase() const = 0;
    // The complete data, beginning with its own int16 format version; reading resets first.
    // Lengths read are checked against what the stream still holds: a length that is
    // negative or past its end puts the stream into its bad state, allocates nothing and
    // leaves the rule reset.
    virtual void ReadWriteToStream(IPMStream* stream) = 0;
    // Type Snippet or SnippetJavascript.
    virtual bool16 IsSnippet() const = 0;
    virtual void SetName(const WideString& name) = 0;
    virtual WideString GetName() const = 0;
    virtual eRuleType GetType() const = 0;
    virtual void SetType(eRuleType type) = 0;
    // The function of a Function rule; the script of a snippet rule.
    virtual const WideString& GetFunction() const = 0;
    virtual void SetFunction(const WideString& script) = 0;
    virtual int32 GetRegenerateFlags() const = 0;
    virtual void SetRegenerateFlags(int32 flags) = 0;
    virtual const WideString& GetRegenerationKeyGenerationScript() const = 0;
    virtual void SetRegenerationKeyGenerationScript(const WideString& script) = 0;
    virtual const WideString& GetMetadataScript() const = 0;
    virtual void SetMetadataScript(const WideString& script) = 0;
    virtual const WideString& GetMetadata() const = 0;
    virtual void SetMetadata(const WideString& metadata) = 0;
    virtual const WideString& GetUpdateScript() const = 0;
    virtual void SetUpdateScript(const WideString& script) = 0;
    virtual eRuleUsage GetUsage() const = 0;
    virtual void SetUsage(eRuleUsage usage) = 0;
    virtual void SetGroupUsageName(const WideString& name) = 0;
    virtual const WideString& GetGroupUsageName() const = 0;
    // Becomes a copy of `source` (snippet, preview, size and time stamp included).
    virtual void Copy(const ITBRuleData* source) = 0;
    // The page items (of one document) become the rule's snippet, preview and size, with the
    // time stamp now. Several items are captured as one group that is undone again before
    // the call returns. The snippet never holds the items' own rule and record-set data.
    // 0, or the error code (the snippet and preview are then absent).
    virtual ErrorCode Assign(const UIDList& items) = 0;
    // A new read stream over the PNG preview, or nil without one.
    virtual IPMStream* QueryPreview() const = 0;
    // Back to a new rule's data (usage Once Per Record); with `clearName` the name goes too.
    // The update script, metadata, time stamp and size stay.
    virtual void Reset(bool16 clearName) = 0;
    // Puts copies of the stored snippet's items under `parent` (a spread, spread layer or page
    // item) so that the `anchor` point of their joint bounds lies on `position` (pasteboard
    // coordinates), or centred on the parent's spread without a position. 0 with the new
    // top-level items in `placed` (none for a rule without a snippet), or the import's code
    // with `errorText` (when given) saying why.
    virtual ErrorCode ImportFromStream(const UIDRef& parent, const PMPoint* position, PMRect::PointIndex anchor,
                                       UIDList& placed, PMString* errorText) const = 0;
    // The last-change stamp (microseconds since the epoch).
    virtual uint64 GetTimeStamp() const = 0;
    // A new read stream over the snippet bytes (empty without them).
    virtual IPMStream* QuerySnippetStream() const = 0;
    virtual void TimeStampAsNow() = 0;
    // The names of the fields placed in the snippet, each once, first seen first.
    virtual ErrorCode GetListOfFieldsUsed(K2Vector<WideString>& names) const = 0;
    // A rule without filters is the default rule of its rule set.
    virtual bool16 IsDefaultRule() const = 0;
    virtual bool16 HasSnippetFunction() const = 0;
    // The number of filters when every one applies to the wrapper, else 0 (0 without filters).
    virtual int32 FilterCriteriaMatchCount(ITBProductGroupWrapper* wrapper) const = 0;
    virtual void AddFilter(const WideString& field, ITBDSVFilter::eOperand op, const WideString& value) = 0;
    // The first filter of that field (exact text) and operator, and of that value when one is
    // given; -1 without one.
    virtual int32 GetFilterIndex(const WideString& field, ITBDSVFilter::eOperand op, const WideString* value) const = 0;
    // An index out of range changes nothing.
    virtual void RemoveFilterByIndex(int32 index) = 0;
    // An index out of range leaves the arguments as they were and answers false.
    virtual bool16 GetNthFilter(int32 index, WideString& field, ITBDSVFilter::eOperand& op,
                                WideString& value) const = 0;
    virtual int32 GetFilterCount() const = 0;
    virtual filter_iterator begin_filter() const = 0;
    virtual filter_iterator end_filter() const = 0;
    // Writes the snippet bytes to "<name>.idms" in `folder`; 1 when the name cannot be a file
    // name of that folder (empty, "." or "..", or holding a path separator) or the file
    // cannot be written.
    virtual ErrorCode Export(const IDFile& folder) const = 0;
    // Writes the snippet bytes, replacing the file only once the new one is whole; 1 on failure.
    virtual ErrorCode ExportToFile(const IDFile& file) const = 0;
    // The file's bytes become the snippet; 1 on failure, with no snippet left. The preview and
    // the size do not change.
    virtual ErrorCode ImportFromFile(const IDFile& file) = 0;
    // The rule as the attributes and children of its "Rule" element; 0 or an error code.
    virtual ErrorCode ReadWriteXML(ITBXMLClassMapper* mapper) = 0;
    virtual bool16 HasSnippet() const = 0;
    // Puts copies of the snippet's items under `parent`, centred on its spread.
    virtual ErrorCode CreatePageItems(const UIDRef& parent) = 0;
    // The path bounds' width and height of the items last captured.
    virtual PMPoint GetSize() const = 0;
};
