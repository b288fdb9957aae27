#pragma once
// What the import commands import: the resource at `uri` into `db`, asking the user as
// `uiFlags` allows. The three options and the preferences UID are kept for callers; the
// stand-in's import does not depend on them.

#include "base/IDFile.h"
#include "base/UID.h"
#include "base/UIFlags.h"
#include "base/URI.h"
#include "links/LinksIDs.h"
#include "objectmodel/IPMUnknown.h"

class IDataBase;

class IImportResourceCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IIMPORTRESOURCECMDDATA;

    virtual void Set(IDataBase* db, const URI& uri, K2::UIFlags uiFlags, bool16 option1 = kFalse,
                     bool16 option2 = kFalse, bool16 option3 = kFalse, UID preferences = kInvalidUID) = 0;
    virtual IDataBase* GetDataBase() const = 0;
    virtual const URI& GetURI() const = 0;
    virtual K2::UIFlags GetUIFlags() const = 0;
    virtual bool16 GetOption(int32 n) const = 0;  // n 1 to 3
    virtual UID GetPreferences() const = 0;
    // For a URI that names no file: the file holding its content as fetched (a URL is fetched
    // before it is placed). The content is read from there; the link keeps the URI.
    virtual void SetContentFile(const IDFile& file) = 0;
    virtual const IDFile& GetContentFile() const = 0;
};
