// The graphic utilities as a service (see ITBGraphicUtils): each operation is the static
// function of the same name.

#include "ITBGraphicUtils.h"
#include "TBGraphicUtils.h"
#include "TBID.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

// Holds no state of its own: every method is const and passes its arguments on and the answer back
// unchanged. A change of behaviour belongs in the static function, where code that calls
// TBGraphicUtils directly, such as the picture field import, gets it too.
class TBGraphicUtilsInterface : public CPMUnknown<ITBGraphicUtils> {
public:
    // The boss is only handed to the base; no method here reads it, since what an operation works
    // on comes in as its arguments.
    explicit TBGraphicUtilsInterface(IPMUnknown* boss) : CPMUnknown<ITBGraphicUtils>(boss) {}

    bool16 GetContentUIDRef(const UIDRef& frame, UIDRef& content) const override
    {
        return TBGraphicUtils::GetContentUIDRef(frame, content);
    }
    bool16 DeleteGraphic(const UIDRef& frame) const override { return TBGraphicUtils::DeleteGraphic(frame); }
    // The picture field import takes the answer 1 as placed. It must not be turned into an
    // ErrorCode here, where success is zero.
    int16 ImportGraphic(const UIDRef& frame, const IDFile& file, int16 fit,
                        ITBProductGroupWrapper* wrapper) const override
    {
        return TBGraphicUtils::ImportGraphic(frame, file, fit, wrapper);
    }
    // Nonzero means the image was imported, the opposite sense of the ErrorCode methods around it.
    int16 ImportURIImage(const UIDRef& frame, const PMString& uri, PMString* message) const override
    {
        return TBGraphicUtils::ImportURIImage(frame, uri, message);
    }
    ErrorCode ConvertFrameToGraphicContentType(const UIDRef& frame) const override
    {
        return TBGraphicUtils::ConvertFrameToGraphicContentType(frame);
    }
    bool16 IsSnippetImport(const UIDRef& graphic) const override { return TBGraphicUtils::IsSnippetImport(graphic); }

    // By the host's convention a Query method hands its caller a reference. It goes through here
    // without being added to or released, so the caller has exactly one to release.
    ILink* QueryLink(const UIDRef& content) const override { return TBGraphicUtils::QueryLink(content); }
    bool16 GetGraphicPath(const UIDRef& frame, PMString& path) const override
    {
        return TBGraphicUtils::GetGraphicPath(frame, path);
    }
    bool16 ArePathsEqual(const PMString& a, const PMString& b) const override
    {
        return TBGraphicUtils::ArePathsEqual(a, b);
    }
    ErrorCode IsLinkAvailableAndUpToDate(const UIDRef& graphic, bool16& upToDate) const override
    {
        return TBGraphicUtils::IsLinkAvailableAndUpToDate(graphic, upToDate);
    }
    ErrorCode IsLinkOutOfDate(const UIDRef& graphic, bool16& outOfDate) const override
    {
        return TBGraphicUtils::IsLinkOutOfDate(graphic, outOfDate);
    }
    // The flags, the name and the address are filled by the static function. Nothing is reset
    // here, so what they hold after a failure is up to that function.
    ErrorCode GetURILinkStatus(const UIDRef& graphic, bool16& upToDate, bool16& outOfDate, bool16& missing,
                               bool16& reachable, WideString& name, URI& uri) const override
    {
        return TBGraphicUtils::GetURILinkStatus(graphic, upToDate, outOfDate, missing, reachable, name, uri);
    }
    int16 UpdateLink(const UIDRef& graphic) const override { return TBGraphicUtils::UpdateLink(graphic); }
    int16 RelinkGraphic(const UIDRef& graphic, const IDFile& file) const override
    {
        return TBGraphicUtils::RelinkGraphic(graphic, file);
    }

    // The two counters are the caller's own variables, passed by reference and not set to zero
    // here.
    void UpdateFieldsReleatedToPictureContent(ITBRecord* record, ITBField* field, const UIDRef& frame, int16& updated,
                                              int16& blocked) const override
    {
        TBGraphicUtils::UpdateFieldsReleatedToPictureContent(record, field, frame, updated, blocked);
    }

    int16 FitContentProportionally(const UIDRef& frame, int16 centre) const override
    {
        return TBGraphicUtils::FitContentProportionally(frame, centre);
    }
    void ClearCrops(const UIDRef& frame) const override { TBGraphicUtils::ClearCrops(frame); }
    int16 InsertHyperlink(const UIDRef& item, const PMString& url, PMString* error) const override
    {
        return TBGraphicUtils::InsertHyperlink(item, url, error);
    }
    int16 RemoveHyperlink(const UIDRef& item) const override { return TBGraphicUtils::RemoveHyperlink(item); }
    int16 ApplyObjectStyle(const UIDRef& item, const PMString& name, int16 convertColons,
                           PMString* error) const override
    {
        return TBGraphicUtils::ApplyObjectStyle(item, name, convertColons, error);
    }
    UID AquireNamedSwatch(IDataBase* db, const PMString& name) const override
    {
        return TBGraphicUtils::AquireNamedSwatch(db, name);
    }
};

}  // namespace

// The class has internal linkage, so this registration must stand in the same source file: it ties
// the class to the implementation ID through which the host creates it.
REGISTER_IMPLEMENTATION(TBGraphicUtilsInterface, kTBGraphicUtilsImpl)
