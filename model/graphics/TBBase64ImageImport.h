#pragma once
// ITBBase64ImageImport on the utility boss. Keeps no state. The decoded image passes
// through a temporary file, named after the field, in the host's roaming data folder; the
// file never outlives a call.

#include "ITBBase64ImageImport.h"
#include "objectmodel/CPMUnknown.h"

#include <string>

class IDFile;
class PMString;

class TBBase64ImageImport : public CPMUnknown<ITBBase64ImageImport> {
public:
    explicit TBBase64ImageImport(IPMUnknown* boss) : CPMUnknown<ITBBase64ImageImport>(boss) {}

    int32 ImportImage(const UIDRef& frame, ITBField* field) const override;
    int32 UpdateImage(const UIDRef& frame, ITBField* field) const override;
    int16 NeedsUpdating(const UIDRef& frame, ITBField* field) const override;
    int16 IsInError(const UIDRef& frame, ITBField* field) const override;
    int16 IsImageFrame(const UIDRef& item) const override;

private:
    enum eUpdateOrImport { kImport = 0, kUpdate = 1 };

    int32 ImportOrUpdateImage(const UIDRef& frame, eUpdateOrImport mode, ITBField* field) const;
    // Throws TBError when the text decodes to nothing or the file cannot be written.
    static void DecodeBase64ToFileWithThrow(const std::string& text, const IDFile& file);
    static std::string CalculateSHA256(const PMString& text);
};
