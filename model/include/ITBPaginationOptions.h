#pragma once
// A project's pagination options, on the project boss, kept in "Pagination.xml" (element
// "pagination") and in the "pagination" section of the project's own documents.
//
// Until the pagination model reads them into its fields, the options are the element as it
// was read, attributes, content and children, written back unchanged, so a project carries
// its pagination settings through every save.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBXMLClassMapper;

class ITBPaginationOptions : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBPAGINATIONOPTIONS;

    // The mapper's node: read takes it as it stands, write puts it back.
    virtual void ReadWriteXML(ITBXMLClassMapper* mapper) = 0;
    virtual void SetXMLConfigurationTimestamp(uint64 timestamp) = 0;
    virtual uint64 GetXMLConfigurationTimestamp() const = 0;
    // The same settings as `other`.
    virtual bool16 Compare(const ITBPaginationOptions* other) const = 0;
    // The object library the pagination takes its items from ("librarylocation"); empty
    // when none is set.
    virtual PMString GetLibraryLocation() const = 0;
    virtual void SetLibraryLocation(const PMString& location) = 0;
    // False for the pagination types 4, 5 and 7 and for an asset type other than 0.
    virtual bool16 DoesPaginationTypeUseLibrary() const = 0;
};
