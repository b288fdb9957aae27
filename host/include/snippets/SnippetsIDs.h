#pragma once
// IDs of the snippets module: page items written to snippet streams, read back into
// documents, and their previews. Numbers the plug-ins use keep their value; the module's
// own come from 0xF14000-0xF14FFF.

#include "base/BaseTypes.h"
#include "objectmodel/IDs.h"

// Boss classes.
constexpr ClassID kSnippetImportPolicy{
    0x19506};                                  // import target class: the snippet's page items are placed as they are
constexpr ClassID kSnippetRootBoss{0xF14001};  // root of a snippet's own database: the exported items and their stories
constexpr ClassID kImportSnippetCmdBoss{0xF14002};  // command: copies of a snippet's page items put under a parent

// Interfaces.
constexpr PMIID IID_ISNIPPETEXPORT{0x19502};  // ISnippetExport (utility boss): page items to a snippet stream
constexpr PMIID IID_ISNIPPETIMPORT{0x19503};  // ISnippetImport (utility boss): a snippet stream into a document
constexpr PMIID IID_ISNIPPETIMPORTCMDDATA{
    0xF14001};  // ISnippetImportCmdData: what kImportSnippetCmdBoss copies and where

// Implementations.
constexpr ImplementationID kSnippetExportImpl{0xF14010};
constexpr ImplementationID kSnippetImportImpl{0xF14011};
constexpr ImplementationID kImportSnippetCmdImpl{0xF14012};
constexpr ImplementationID kSnippetImportCmdDataImpl{0xF14013};

// Error codes.
// Nothing to export: no items, none with a hierarchy, or items of no live database.
constexpr ErrorCode kSnippetNothingToExportError = 0xF14020;
// The stream is missing, not open the right way round, or failed while being written.
constexpr ErrorCode kSnippetStreamError = 0xF14021;
// The bytes read are no snippet of a version this host reads, or they are cut short.
constexpr ErrorCode kNotASnippetError = 0xF14022;
// The import was given no place for the items: no spread layer, page item, spread or document.
constexpr ErrorCode kSnippetParentError = 0xF14023;
// The import was asked for a target class other than kSnippetImportPolicy.
constexpr ErrorCode kSnippetPolicyError = 0xF14024;
