#pragma once
// The prepared index of a child link for one join: the positions of its source's records by
// the value of the field its condition requires to equal a field of the parent row, so that
// a row finds its candidates by one lookup instead of testing every record of the source.
//
// The index gives exactly the candidates the full walk would accept: it is used only when
// the equality must hold for the whole condition to hold (it stands on the "and" path from
// the root), compares as the views service does for text (ignoring case), and no comparison
// of the tree could fail on a candidate. Wherever that cannot be promised (numbers and
// dates, placeholders, fields the link's own joins rewrite), it answers "walk them all".

#include "ITBExternalDataLink.h"
#include "base/PMString.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class ITBExternalDataSource;
class ITBRecord;
class ITBRecordList;
class TBExternalDataLinkComparison;

class TBExternalDataJoinIndex {
public:
    // `fieldOwners` gives the owning source of each combined field position; `rewritten`
    // names the sources whose fields the link and the links under it write into rows.
    static std::unique_ptr<TBExternalDataJoinIndex> Build(
        const ITBExternalDataLink& link, ITBRecordList* records, int32 first, int32 end,
        const std::vector<std::shared_ptr<ITBExternalDataSource>>& fieldOwners,
        const std::vector<PMString>& rewritten);

    // The ascending positions of the candidates for the row, or nil when the row needs the
    // full walk (a compared field of the row is missing or a placeholder).
    const std::vector<int32>* Candidates(ITBRecord* row) const;
    // Whether the equality is the whole condition, so that every candidate matches as it is.
    bool CandidatesMatch() const { return fKeyIsWholeCondition; }

private:
    TBExternalDataJoinIndex() = default;

    const TBExternalDataLinkComparison* fKey = nullptr;
    bool fKeyIsWholeCondition = false;
    std::vector<const TBExternalDataLinkComparison*> fFieldComparisons;
    std::unordered_map<std::u16string, std::vector<int32>> fPositions;
};
