#pragma once
// What the import and link commands share. Functions that change the document are for a
// command's Do (journaled).

#include "links/IImportProvider.h"
#include "links/ILinkManager.h"

#include "base/IDFile.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "base/URI.h"
#include "objectmodel/InterfacePtr.h"

class IDataBase;
class IFormatType;
class IPMStream;

namespace LinkEdits {
// The provider that reads `stream`: the first answering kCanImport for the file's `type`
// (when given) or for the stream, else the first answering kMightImport; the stream is
// rewound after each question. Null when none.
InterfacePtr<IImportProvider> FindProvider(IPMStream* stream, const IFormatType* type = nullptr);
// Whether `file` is there and a provider surely reads it (kCanImport).
bool IsImportable(const IDFile& file);
InterfacePtr<ILinkManager> QueryManager(IDataBase* db);
// Counts the changes of any resource's URI in the process (changed, or put back by undo,
// redo or reading; a first URI given to a new resource aside): what the link manager's index
// of resources by URI is checked against.
uint64& ResourceURIChanges();
// Counts the links of the process pointed at another resource (relinked, or put back by undo
// or redo; a new link's first resource aside): what the index of links by resource is
// checked against.
uint64& LinkResourceChanges();

// The resource of `uri` (found, else made and listed), stamped with its file as it is now;
// `format` becomes its format name when not empty.
UID ResourceFor(IDataBase* db, const URI& uri, const PMString& format);
// A new link from `object` to `resource`, listed.
UID MakeLink(IDataBase* db, UID object, UID resource);
// `resource` goes when no link uses it any more.
void DropIfUnused(IDataBase* db, UID resource);
// An image item takes the size of the image in `file` (its top-left corner stays where it
// is) and the file's embedded paths; through `format` the image's format. False when
// `object` is no image item or the file no image (nothing changed then).
bool TakeImageOfFile(const UIDRef& object, const IDFile& file, PMString* format = nullptr);
// `link` points at `uri`, its object takes the file's image (size and paths). False
// (nothing changed) when the file is not there or not importable.
bool Relink(IDataBase* db, UID link, const URI& uri);
}  // namespace LinkEdits
