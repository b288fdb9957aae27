#pragma once
// A project's text tags, on the project boss: the markup names field content may use and
// the styles they stand for, in the order they were read or appended. Kept in "Tags.xml"
// (element "texttags") and in the "texttags" section of the project's own documents.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class IDFile;
class PMString;
class ITBTextTag;
class ITBXMLClassMapper;

class ITBTextTagCollection : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBTEXTTAGCOLLECTION;

    virtual int32 CountTags() const = 0;
    // Borrowed; nil outside the list.
    virtual ITBTextTag* GetNthTag(int32 index) const = 0;
    // The first tag of exactly that name, borrowed, or nil.
    virtual ITBTextTag* GetByTagName(const PMString& name) const = 0;
    // An index outside the list does nothing.
    virtual void RemoveTag(int32 index) = 0;
    virtual void ClearTags() = 0;
    // Takes a reference; names may repeat.
    virtual void AppendTag(ITBTextTag* tag) = 0;
    // Copies of the other collection's tags replace this one's.
    virtual void Clone(const ITBTextTagCollection* other) = 0;
    // Same count, and each tag equal to the one at its index.
    virtual bool16 Compare(const ITBTextTagCollection* other) const = 0;
    // A tags file read into the collection; false when it is missing or a tag lacks its
    // name (the tags read before it stay). With `showErrors` the reason is alerted.
    virtual bool16 LoadTags(const IDFile& file, bool16 showErrors) = 0;
    // A plain (never encrypted) tags file.
    virtual bool16 SaveTags(const IDFile& file) = 0;
    // The "texttag" children of the mapper's node: read replaces the tags, write replaces
    // the children. Always true.
    virtual bool16 ReadWriteXML(ITBXMLClassMapper* mapper) = 0;
    virtual void SetXMLConfigurationTimestamp(uint64 timestamp) = 0;
    virtual uint64 GetXMLConfigurationTimestamp() const = 0;
};
