#pragma once
// Building the import and link commands. Each answer has one reference for the caller;
// null when the class is not registered or an argument is missing.
//
// kImportResourceCmdBoss imports the resource its IImportResourceCmdData names into that
// database through the first import provider that can read it; after processing its item
// list holds what was made (an image item with no parent, or a new story). An image is
// linked: its link and the link resource (shared by every import of one URI) are made with
// it, and the resource is stamped with the file as it is.
//
// kImportAndPlaceCmdBoss does the same and then places the image through its IPlacePIData:
// into the parent when that is a graphic frame (replacing its content), otherwise in a new
// frame of the image's size under the parent (a spread layer or a group), its top-left
// corner at the first point (in the parent's space) or at the origin. After processing its
// item list holds the image item. Text is not placed: importing text and placing it fails.

#include "base/K2Vector.h"
#include "base/PMPoint.h"
#include "base/UID.h"
#include "base/UIFlags.h"
#include "base/URI.h"
#include "links/IDataLink.h"

class ICommand;
class IDataBase;
class IDFile;
class PMString;
class NameInfo;

namespace LinkUtils {
ICommand* CreateImportResourceCmd(IDataBase* db, const URI& uri, K2::UIFlags uiFlags = K2::kSuppressUI);
ICommand* CreateImportAndPlaceCmd(const UIDRef& parent, const URI& uri, const K2Vector<PMPoint>* points = nullptr,
                                  K2::UIFlags uiFlags = K2::kSuppressUI);
// The URI of a file, as the URI utilities make it.
URI FileToURI(const IDFile& file);
// Imports and places `file` under `parent`; the image item, or UIDRef::gNull on failure
// (the global error code then tells why).
UIDRef PlaceFile(const UIDRef& parent, const IDFile& file, const K2Vector<PMPoint>* points = nullptr);
// The same for a URI that names no file (a URL), its content fetched into `content`: the
// image is linked to the URI, whose state its scheme's state updater tells.
UIDRef PlaceURI(const UIDRef& parent, const URI& uri, const IDFile& content);
// kRestoreLinkCmdBoss for `link` (a link or link resource), filled.
ICommand* CreateRestoreLinkCmd(const UIDRef& link, const NameInfo& nameInfo, const PMString& formatName,
                               uint32 stamp = 0, IDataLink::StateType state = IDataLink::kNormal);
// The first link of `object` (one of its document's link manager), or kInvalidUID.
UID GetLinkOf(const UIDRef& object);
}  // namespace LinkUtils
