#pragma once
// The other vendor's catalogue plug-in's numbers for the data it leaves in documents. They
// are that plug-in's, in its own ID spaces: none is one of this plug-in's IDs.

#include "objectmodel/IDs.h"

constexpr ClassID kWWCatalogTextLinkAttrBoss{0x58806};  // text attribute: a link of text to a record's field
constexpr ClassID kWWCatalogRecordAttrBoss{0x58820};    // text attribute: a record (and the rule it stands for)
constexpr ClassID kWWCatalogTextLinkAdornmentBoss{0x58807};  // adornment of linked text (none implemented here)

constexpr PMIID IID_IWWCATALOGLINKDATA{0x58804};        // IWWCatalogLinkData: a link's record
constexpr PMIID IID_IWWCATALOGRECORDATTRDATA{0x58824};  // IWWCatalogRecordAttrData: a record attribute's record
constexpr PMIID IID_IWWCATALOGTEXTUTILS{0x58828};       // IWWCatalogTextUtils (utility boss): clearing its attributes
constexpr PMIID IID_IWWCATALOGUTILS{0x5880d};           // IWWCatalogUtils (utility boss): its links in tables

constexpr ImplementationID kWWCatalog_LinkDataImpl_OBSOLETE_{0x58806};        // persistent IWWCatalogLinkData
constexpr ImplementationID kWWCatalog_RecordAttrDataImpl_OBSOLETE_{0x5883c};  // persistent IWWCatalogRecordAttrData
constexpr ImplementationID kWWCatalog_CatalogTextUtilsImpl_OBSOLETE_{0x58852};   // IWWCatalogTextUtils
constexpr ImplementationID kWWCatalog_CatalogUtilsImpl_OBSOLETE_{0x58815};       // IWWCatalogUtils
constexpr ImplementationID kWWCatalog_TextLinkAttrReportImpl_OBSOLETE_{0x58805};  // IAttrReport of text links
constexpr ImplementationID kWWCatalog_RecordAttrReportImpl_OBSOLETE_{0x5883b};    // IAttrReport of records
