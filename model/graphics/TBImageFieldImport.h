#pragma once
// Placing a field's picture into a frame and applying its picture options, on the utility
// boss (ITBImageFieldImport). Stateless.

#include "ITBImageFieldImport.h"
#include "base/PMReal.h"
#include "objectmodel/CPMUnknown.h"

class ITBFieldDefinition;
class PMMatrix;

class TBImageFieldImport : public CPMUnknown<ITBImageFieldImport> {
public:
    explicit TBImageFieldImport(IPMUnknown* boss);

    int16 ImportPicture(const UIDRef& frame, ITBProject* project, ITBRecord* record, ITBField* field, IDFile* file,
                        const PMString* content, const PMString* cellText, ITBProductGroupWrapper* wrapper,
                        int16 untagged, TBFieldContentContext* context) override;
    PMString GetCustomImportKey(ITBProject* project, ITBRecord* record, ITBField* field) override;
    PMString GetCustomImportKey(const UIDRef& frame) override;
    int16 ApplyPictureOptions(ITBRecord* record, ITBField* field, const UIDRef& frame, const UIDRef& content,
                              eApplyPictureOptionsContext context, int16* changed) override;
    ICommand* QueryAlignCommand(const TBPictureOptions& options, const UIDRef& content) override;
    int32 ApplyClippingOptions_Photoshop(const UIDRef& content) override;

    // The live URL of the field placed, linked to its URL, in one step; 1 on success.
    int16 ImportPicture_URI(const UIDRef& frame, ITBProject* project, ITBRecord* record, ITBField* field);
    // The project's "CustomImageImport" script places the picture; 1 when it succeeded.
    int16 ImportPicture_Custom(const UIDRef& frame, ITBProject* project, ITBRecord* record, ITBField* field);
    static bool16 IsCustomImageImport(const ITBFieldDefinition* definition);
    static bool16 ImportNeedsFieldSpecifiedScale(const ITBFieldDefinition* definition);
    // The matrix and scale of the image the frame holds; false when it holds none.
    static bool16 GetCustomOffsetAndScaleFromFrame(const UIDRef& frame, PMMatrix& matrix, PMReal& scale);
    int32 ApplyClippingOptions(const TBPictureOptions& options, const UIDRef& content);
    int32 ApplyClippingOptions_None(const UIDRef& content);
    ErrorCode ProcessScaleCommand(ITBRecord* record, const TBPictureOptions& options, const UIDRef& content,
                                  eApplyPictureOptionsContext context);
    static ICommand* QueryFixedScaleCmd(const UIDRef& content, const PMReal& horizontal, const PMReal& vertical);
    ErrorCode ApplyContentColorOptions(ITBRecord* record, const TBPictureOptions& options, const UIDRef& content);
    ErrorCode ApplyRotationToImage(const UIDRef& frame, const PMReal& angle);
    ErrorCode ApplyPictureAlignOptions(const TBPictureOptions& options, const UIDRef& content);
    ErrorCode ApplyImageOffset(const UIDRef& frame, bool16 useX, const PMReal& x, bool16 useY, const PMReal& y);
};
