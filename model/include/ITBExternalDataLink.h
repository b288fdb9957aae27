#pragma once
// A relationship of a combined data source: which source's records it attaches, under which
// parent link (-1 for a root link, whose records start rows) and by which condition tree.
// Join type 0 merges the first matching record into the parent row; any other makes a row of
// every match. A plain object held by shared pointers.

#include "ITBExternalDataLinkCondition.h"
#include "base/BaseTypes.h"
#include "base/PMString.h"

class ITBExternalDataManager;
class ITBFieldDefinitionList;
class ITBRecord;
class ITBXMLClassMapper;

class ITBExternalDataLink {
public:
    static constexpr int32 kRootParentID = -1;

    virtual ~ITBExternalDataLink() = default;

    virtual int32 GetJoinType() const = 0;
    virtual void SetJoinType(int32 joinType) = 0;
    virtual int32 GetLinkID() const = 0;
    virtual void SetLinkID(int32 id) = 0;
    virtual int32 GetParentLinkID() const = 0;
    virtual void SetParentLinkID(int32 id) = 0;
    virtual const PMString& GetDataSourceName() const = 0;
    virtual void SetDataSourceName(const PMString& name) = 0;
    virtual ITBExternalDataLinkCondition::Ptr GetCondition() const = 0;
    virtual void SetCondition(const ITBExternalDataLinkCondition::Ptr& condition) = 0;
    // "linkid", "parentlinkid", "datasourcename", "jointype" and the root condition in
    // "conditions"/"condition", all required on reading.
    virtual void ReadWriteXML(ITBXMLClassMapper* mapper) = 0;
    virtual bool16 EvaluateCondition(ITBRecord* record, ITBRecord* parentRow) const = 0;
    virtual void PrepareForEvaluation(ITBFieldDefinitionList* fields) = 0;
    virtual bool16 ThisOrChildrenHasValidationError(ITBExternalDataManager* manager) const = 0;
    // 0, or kTBExternalDataSourceErr when its source is unknown to the manager or cannot be opened.
    virtual int32 Validate(ITBExternalDataManager* manager) const = 0;
};
