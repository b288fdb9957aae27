#pragma once
// The other vendor's catalogue plug-in's numbers for the data it leaves in documents. They
// are that plug-in's, in its own ID spaces: none is one of this plug-in's IDs.

#include "objectmodel/IDs.h"

constexpr ClassID kWWCatalogTextLinkAttrBoss{0x58806};  // text attribute: a link of text to a record's field
constexpr ClassID kWWCatalogRecordAttrBoss{0x58820};    // text attribute: a record (and the rule it stands for)

constexpr PMIID IID_IWWCATALOGLINKDATA{0x58804};        // IWWCatalogLinkData: a link's record
constexpr PMIID IID_IWWCATALOGRECORDATTRDATA{0x58824};  // IWWCatalogRecordAttrData: a record attribute's record

constexpr ImplementationID kWWCatalog_LinkDataImpl_OBSOLETE_{0x58806};        // persistent IWWCatalogLinkData
constexpr ImplementationID kWWCatalog_RecordAttrDataImpl_OBSOLETE_{0x5883c};  // persistent IWWCatalogRecordAttrData
