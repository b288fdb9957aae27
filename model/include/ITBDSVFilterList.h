#pragma once
// The named filters of a data source view: UIDs of filter objects in the view's database,
// kept in name order by Insert. Changed through the new-, update- and delete-filter
// commands.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

class ITBDSVFilter;
class ITBXMLClassMapper;
class PMString;

class ITBDSVFilterList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDSVFILTERLIST;
    // The most filters a view keeps.
    static constexpr int32 kMaxFilters = 100;

    virtual int32 Length() const = 0;
    // The database and UID of entry `index`; the nil reference outside the list.
    virtual UIDRef GetRef(int32 index) const = 0;
    // kInvalidUID outside the list.
    virtual UID GetNthUID(int32 index) const = 0;
    // The filter at `index`, one reference for the caller; nil outside the list.
    virtual ITBDSVFilter* QueryNth(int32 index) const = 0;
    // The first filter of that name, without regard to case; one reference; nil when none.
    virtual ITBDSVFilter* QueryByName(const PMString& name) const = 0;
    // The index of the first filter of that name, without regard to case; -1 when none.
    virtual int32 GetIndexByName(const PMString& name) const = 0;
    // Puts `filter` before the first entry whose name sorts after its own.
    virtual void Insert(UID filter) = 0;
    virtual void Append(UID filter) = 0;
    // Takes `filter` out of the list; its object stays.
    virtual void Remove(UID filter) = 0;
    // Takes every entry out; the filter objects stay.
    virtual void RemoveAll() = 0;
    // Both lists hold equal filters at equal positions.
    virtual bool16 Compare(const ITBDSVFilterList* other) const = 0;
    // The list as "filter" elements under the mapper's node, in list order; reading deletes
    // the filter objects the list held and makes new ones in the list's database for the
    // first kMaxFilters of them, in the file's order.
    virtual void ReadWriteXML(ITBXMLClassMapper* mapper) = 0;
    // Whether a reading mapper's "filter" elements hold exactly the list's filters, matched
    // by name without regard to case and in any order; false for a mapper that is not reading.
    virtual bool16 Compare(ITBXMLClassMapper* mapper) const = 0;
    // The list becomes a copy of `other`'s: new filter objects in the list's database, at
    // most kMaxFilters, the ones it held deleted; a list of no database keeps what it has.
    virtual void Clone(const ITBDSVFilterList* other) = 0;
};
