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
// A new document layer at the end of the layer list, with its spread layer on every spread.
UID CreateDocLayer(IDataBase* db, const PMString& name);
}  // namespace SpreadBuilder
