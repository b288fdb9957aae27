#pragma once
// Builds the parts of a document: a spread with its page layer, one spread layer per
// document layer and its pages. Used by new documents and by page commands; the
// changes are journaled like any other when a step is open.

#include "base/PMString.h"
#include "base/UID.h"

class IDataBase;
struct NewDocumentSettings;

namespace SpreadBuilder {
// A new spread at `at` in the document's spread list (-1: at the end) with `pageCount`
// pages of the settings' size and margins. Answers the spread's UID.
UID CreateSpread(IDataBase* db, int32 at, int32 pageCount, const NewDocumentSettings& settings);
// A new master spread at `at` in the master spread list (-1: at the end), named `prefix` and
// `baseName`, with `pageCount` pages of the settings' size and margins.
UID CreateMasterSpread(IDataBase* db, int32 at, int32 pageCount, const NewDocumentSettings& settings,
                       const PMString& prefix, const PMString& baseName);
// A new document layer at the end of the layer list, with its spread layer on every spread
// and master spread.
UID CreateDocLayer(IDataBase* db, const PMString& name);
// The size and margins of the document's first page (the defaults when it has none), for
// pages made later.
NewDocumentSettings GetPageSetup(IDataBase* db);
}  // namespace SpreadBuilder
