/*
 * Declares the tag list as an interface implementation on a boss object. The list and its
 * timestamp are independent: changing, loading or cloning tags leaves the timestamp alone.
 */
#pragma once
// ITBTextTagCollection on the project boss (see there); holds one reference per tag.

#include "ITBTextTagCollection.h"
#include "TBRefCountedList.h"
#include "objectmodel/CPMUnknown.h"

class TBTextTagCollection : public CPMUnknown<ITBTextTagCollection> {
public:
    explicit TBTextTagCollection(IPMUnknown* boss);
    ~TBTextTagCollection() override;
    // Copying is ruled out; Clone copies the tags one by one into an existing collection.
    TBTextTagCollection(const TBTextTagCollection&) = delete;
    TBTextTagCollection& operator=(const TBTextTagCollection&) = delete;

    int32 CountTags() const override;
    ITBTextTag* GetNthTag(int32 index) const override;
    ITBTextTag* GetByTagName(const PMString& name) const override;
    void RemoveTag(int32 index) override;
    void ClearTags() override;
    void AppendTag(ITBTextTag* tag) override;
    void Clone(const ITBTextTagCollection* other) override;
    bool16 Compare(const ITBTextTagCollection* other) const override;
    bool16 LoadTags(const IDFile& file, bool16 showErrors) override;
    bool16 SaveTags(const IDFile& file) override;
    bool16 ReadWriteXML(ITBXMLClassMapper* mapper) override;
    // Kept in memory only: ReadWriteXML neither stores nor restores it, so a caller has to set it.
    void SetXMLConfigurationTimestamp(uint64 timestamp) override { fTimestamp = timestamp; }
    uint64 GetXMLConfigurationTimestamp() const override { return fTimestamp; }

private:
    // LoadTags swaps this member directly, including that of the second collection it reads into.
    TBRefCountedList<ITBTextTag> fTags;
    uint64 fTimestamp = 0;
};
