/*
 * Forwards each suite call to the concrete suites of the current selection. Every method binds the
 * matching Suite member and its arguments into a functor, which the host's templates then call on
 * the interface named by kSuiteIID. Tests combine the suites' answers, while actions return a
 * single error code.
 */
#include "TBGenericTagProcessorASB.h"

#include "ITBRecord.h"
#include "TBReplaceFieldParams.h"

#include "objectmodel/InterfaceFactory.h"
#include "selection/SelectionSuiteTemplates.h"

namespace {

// Must stay the ID of the interface aliased as Suite, since the functors hold that interface's
// member pointers.
constexpr PMIID kSuiteIID = IID_ITBGENERICTAGPROCESSORSUITE;
using Suite = ITBGenericTagProcessorSuite;

}  // namespace

bool16 TBGenericTagProcessorASB::CanRemoveFieldMarkers() const
{
    // One concrete suite that answers true is enough.
    return AnyCSBSupports(make_functor(&Suite::CanRemoveFieldMarkers), this, kSuiteIID);
}

bool16 TBGenericTagProcessorASB::CanRemoveFieldMarkersFromDocumentSelection() const
{
    return AnyCSBSupports(make_functor(&Suite::CanRemoveFieldMarkersFromDocumentSelection), this, kSuiteIID);
}

ErrorCode TBGenericTagProcessorASB::RemoveFieldMarkers() const
{
    return Process(make_functor(&Suite::RemoveFieldMarkers), this, kSuiteIID);
}

bool16 TBGenericTagProcessorASB::CanConvertToFieldSpecifiers() const
{
    return AnyCSBSupports(make_functor(&Suite::CanConvertToFieldSpecifiers), this, kSuiteIID);
}

ErrorCode TBGenericTagProcessorASB::ConvertToFieldSpecifiers() const
{
    return Process(make_functor(&Suite::ConvertToFieldSpecifiers), this, kSuiteIID);
}

bool16 TBGenericTagProcessorASB::CanAdoptSelection() const
{
    return AnyCSBSupports(make_functor(&Suite::CanAdoptSelection), this, kSuiteIID);
}

ErrorCode TBGenericTagProcessorASB::AdoptSelection(const PMString& dataSourceName, const PMString& key) const
{
    // The copies are locals that live until Process returns, so the functor's arguments stay valid
    // for the whole call.
    const PMString name(dataSourceName), record(key);
    return Process(make_functor(&Suite::AdoptSelection, name, record), this, kSuiteIID);
}

bool16 TBGenericTagProcessorASB::CanReplaceFields() const
{
    return AnyCSBSupports(make_functor(&Suite::CanReplaceFields), this, kSuiteIID);
}

ErrorCode TBGenericTagProcessorASB::ReplaceFields(const TBReplaceFieldParams& params) const
{
    const TBReplaceFieldParams copy(params);
    return Process(make_functor(&Suite::ReplaceFields, copy), this, kSuiteIID);
}

bool16 TBGenericTagProcessorASB::CanLockFields() const
{
    // Each suite counts its own fields, so this test and CanUnLockFields can both be true. A suite
    // with 2 unlocked fields supports locking while another with 3 locked ones supports unlocking.
    return AnyCSBSupports(make_functor(&Suite::CanLockFields), this, kSuiteIID);
}

bool16 TBGenericTagProcessorASB::CanUnLockFields() const
{
    return AnyCSBSupports(make_functor(&Suite::CanUnLockFields), this, kSuiteIID);
}

ErrorCode TBGenericTagProcessorASB::LockUnlockFields(bool16 lock)
{
    return Process(make_functor(&Suite::LockUnlockFields, lock), this, kSuiteIID);
}

bool16 TBGenericTagProcessorASB::HasSelection() const
{
    return AnyCSBSupports(make_functor(&Suite::HasSelection), this, kSuiteIID);
}

ErrorCode TBGenericTagProcessorASB::ReplaceLinks(const PMString& dataSourceName, TBRefCountedList<ITBRecord>& records,
                                                 IDFile* customRelink)
{
    const PMString name(dataSourceName);
    TBRefCountedList<ITBRecord> copy(records);
    // Unlike the name and the list, customRelink is passed as the caller's own pointer and may be
    // null; the concrete suite checks for that.
    return Process(make_functor(&Suite::ReplaceLinks, name, copy, customRelink), this, kSuiteIID);
}

ErrorCode TBGenericTagProcessorASB::DoGenericTagProcessor(TBTagProcessor* processor, int16 mode) const
{
    // The processor is not copied: the suites work on the caller's object, which must outlive the
    // call and whose results the caller can read afterwards.
    return Process(make_functor(&Suite::DoGenericTagProcessor, processor, mode), this, kSuiteIID);
}

REGISTER_IMPLEMENTATION(TBGenericTagProcessorASB, kTBGenericTagProcessorASBImpl)
