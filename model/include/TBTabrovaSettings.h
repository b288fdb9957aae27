#pragma once
// Settings of the scope "Tabrova" that replace values built into the code: parts of the
// plug-in that cannot wait for a caller to hand them a value read them here. Each falls
// back to its built-in value when there is no session, no preference store, no entry, or
// an entry the setting cannot use; the built-in values are the settings' declared
// defaults, so a store that holds them writes nothing.

#include "ITBDataProvider.h"
#include "base/K2Vector.h"
#include "base/PMString.h"

class TBTabrovaSettings {
public:
    TBTabrovaSettings() = delete;

    // The key of encrypted XML attributes (TBXMLClassMapper): 128 printable ASCII characters.
    static PMString GetXMLAttributeKey();
    // Its built-in value (TBXMLClassMapper::fKey), the one files are written with when the
    // setting is not made.
    static PMString GetBuiltInXMLAttributeKey();
    // The default key of file and data encryption (TBEncryption): any text but the empty one.
    static PMString GetDefaultEncryptionKey();

    // True for the names of the settings above: their values are keys, kept out of the log.
    static bool16 HoldsKey(const PMString& name);

    // The declarations of these settings, appended to the store's option table.
    static void AppendOptions(K2Vector<ITBDataProvider::Option>& options);
};
