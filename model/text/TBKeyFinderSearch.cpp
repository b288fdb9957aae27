#include "TBKeyFinderSearch.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <set>
#include <unordered_map>

namespace {

constexpr char16_t kBlank = u' ';

// Every occurrence of every pattern, overlapping ones too, in one pass over the text.
class MultiPatternMatcher {
public:
    explicit MultiPatternMatcher(const std::vector<std::u16string>& patterns) : fPatterns(patterns)
    {
        fNodes.emplace_back();
        for (int32 id = 0; id < static_cast<int32>(patterns.size()); ++id) {
            int32 node = 0;
            for (char16_t c : patterns[static_cast<size_t>(id)]) {
                const uint64_t key = Key(node, c);
                auto found = fEdges.find(key);
                if (found == fEdges.end()) {
                    fNodes.emplace_back();
                    found = fEdges.emplace(key, static_cast<int32>(fNodes.size()) - 1).first;
                }
                node = found->second;
            }
            fNodes[static_cast<size_t>(node)].fPattern = id;
        }
        BuildLinks();
    }

    // occurrences[id]: the start positions of pattern `id`, ascending.
    std::vector<std::vector<int32>> FindAll(const std::u16string& text) const
    {
        std::vector<std::vector<int32>> occurrences(fPatterns.size());
        FindIn(text, 0, static_cast<int32>(text.size()),
               [&occurrences](int32 id, int32 start) { occurrences[static_cast<size_t>(id)].push_back(start); });
        return occurrences;
    }

    // `found(id, start)` for every occurrence lying in [from, to) of the text, in the order
    // of their ends.
    template <class Found>
    void FindIn(const std::u16string& text, int32 from, int32 to, Found&& found) const
    {
        int32 node = 0;
        for (int32 i = from; i < to; ++i) {
            node = Step(node, text[static_cast<size_t>(i)]);
            for (int32 out =
                     fNodes[static_cast<size_t>(node)].fPattern >= 0 ? node : fNodes[static_cast<size_t>(node)].fOutput;
                 out > 0; out = fNodes[static_cast<size_t>(out)].fOutput) {
                const int32 id = fNodes[static_cast<size_t>(out)].fPattern;
                found(id, i + 1 - static_cast<int32>(fPatterns[static_cast<size_t>(id)].size()));
            }
        }
    }

private:
    struct Node {
        int32 fFail = 0;
        int32 fOutput = 0;  // the nearest node down the failure chain that ends a pattern; 0: none
        int32 fPattern = -1;
    };
    static uint64_t Key(int32 node, char16_t c) { return (static_cast<uint64_t>(node) << 16) | c; }

    int32 Child(int32 node, char16_t c) const
    {
        const auto found = fEdges.find(Key(node, c));
        return found == fEdges.end() ? -1 : found->second;
    }

    int32 Step(int32 node, char16_t c) const
    {
        for (;;) {
            const int32 next = Child(node, c);
            if (next >= 0) return next;
            if (node == 0) return 0;
            node = fNodes[static_cast<size_t>(node)].fFail;
        }
    }

    void BuildLinks()
    {
        // Children by parent, for the breadth-first walk.
        std::vector<std::vector<std::pair<char16_t, int32>>> children(fNodes.size());
        for (const auto& [key, child] : fEdges)
            children[static_cast<size_t>(key >> 16)].emplace_back(static_cast<char16_t>(key & 0xFFFF), child);
        std::deque<int32> queue;
        for (const auto& [c, child] : children[0]) queue.push_back(child);
        while (!queue.empty()) {
            const int32 node = queue.front();
            queue.pop_front();
            for (const auto& [c, child] : children[static_cast<size_t>(node)]) {
                int32 fail = fNodes[static_cast<size_t>(node)].fFail;
                int32 target = Child(fail, c);
                while (target < 0 && fail != 0) {
                    fail = fNodes[static_cast<size_t>(fail)].fFail;
                    target = Child(fail, c);
                }
                Node& own = fNodes[static_cast<size_t>(child)];
                own.fFail = target >= 0 && target != child ? target : 0;
                const Node& via = fNodes[static_cast<size_t>(own.fFail)];
                own.fOutput = via.fPattern >= 0 ? own.fFail : via.fOutput;
                queue.push_back(child);
            }
        }
    }

    const std::vector<std::u16string>& fPatterns;
    std::vector<Node> fNodes;
    std::unordered_map<uint64_t, int32> fEdges;
};

// Which positions are blanked, with a count over any range.
class BlankedPositions {
public:
    explicit BlankedPositions(size_t size) : fTree(size + 1, 0), fBlanked(size, false) {}
    bool Any(int32 start, int32 length) const { return Prefix(start + length) - Prefix(start) > 0; }
    void Blank(int32 position)
    {
        if (fBlanked[static_cast<size_t>(position)]) return;
        fBlanked[static_cast<size_t>(position)] = true;
        for (size_t i = static_cast<size_t>(position) + 1; i < fTree.size(); i += i & (~i + 1)) ++fTree[i];
    }

private:
    int32 Prefix(int32 end) const
    {
        int32 sum = 0;
        for (size_t i = static_cast<size_t>(end); i > 0; i -= i & (~i + 1)) sum += fTree[i];
        return sum;
    }
    std::vector<int32> fTree;
    std::vector<bool> fBlanked;
};

bool OnlyBlanks(const std::u16string& key)
{
    return std::all_of(key.begin(), key.end(), [](char16_t c) { return c == kBlank; });
}

// The search of one key that holds a space, in the text as blanking changes it. Blanking
// turns characters into spaces, so it can break an occurrence of the original text for
// good, or make a new one, which then overlaps a blanked range: the key's matches are its
// unbroken original occurrences and the places found around each blanked range (the
// candidates), so the text is read once, not once per key and pass.
class BlankKeySearch {
public:
    BlankKeySearch(const std::u16string& key, const std::vector<int32>& occurrences)
        : fKey(key), fOccurrences(occurrences)
    {
    }

    void AddCandidate(int32 start) { fCandidates.insert(start); }

    // The first place the key matches in `working`, or -1.
    int32 Next(const std::u16string& working)
    {
        // A candidate or an occurrence that no longer matches is broken for good, unless a
        // later blank makes it a candidate again.
        while (!fCandidates.empty() && !Matches(working, *fCandidates.begin())) fCandidates.erase(fCandidates.begin());
        while (fNext < fOccurrences.size() && !Matches(working, fOccurrences[fNext])) ++fNext;
        const int32 candidate = fCandidates.empty() ? -1 : *fCandidates.begin();
        const int32 original = fNext < fOccurrences.size() ? fOccurrences[fNext] : -1;
        if (candidate < 0) return original;
        if (original < 0) return candidate;
        return std::min(candidate, original);
    }

private:
    bool Matches(const std::u16string& working, int32 start) const
    {
        return static_cast<size_t>(start) + fKey.size() <= working.size() &&
               working.compare(static_cast<size_t>(start), fKey.size(), fKey) == 0;
    }

    const std::u16string& fKey;
    const std::vector<int32>& fOccurrences;
    size_t fNext = 0;
    std::set<int32> fCandidates;
};

}  // namespace

std::vector<TBKeyFinderSearch::Find> TBKeyFinderSearch::Run(const std::u16string& text,
                                                            const std::vector<std::u16string>& queries)
{
    // Distinct keys, all found in the original text in one pass. Blanking only ever takes
    // matches away from the keys without a space, so their original occurrences are all
    // they can find; those holding a space are followed through the blanking.
    std::unordered_map<std::u16string, int32> ids;
    std::vector<std::u16string> patterns;
    std::vector<int32> queryPattern(queries.size(), -1);
    for (size_t q = 0; q < queries.size(); ++q) {
        const std::u16string& key = queries[q];
        if (key.empty() || OnlyBlanks(key)) continue;
        const auto [it, added] = ids.emplace(key, static_cast<int32>(patterns.size()));
        if (added) patterns.push_back(key);
        queryPattern[q] = it->second;
    }
    const std::vector<std::vector<int32>> occurrences = MultiPatternMatcher(patterns).FindAll(text);
    std::vector<size_t> next(patterns.size(), 0);
    // Per key holding a space, its search (queries of the same key share one), and a
    // matcher of those keys alone for the places around each blanked range.
    std::vector<std::unique_ptr<BlankKeySearch>> blankSearches(patterns.size());
    std::vector<std::u16string> blankKeys;
    std::vector<int32> blankKeyPattern;
    int32 longestBlankKey = 0;
    for (size_t id = 0; id < patterns.size(); ++id) {
        if (patterns[id].find(kBlank) == std::u16string::npos) continue;
        blankSearches[id] = std::make_unique<BlankKeySearch>(patterns[id], occurrences[id]);
        blankKeys.push_back(patterns[id]);
        blankKeyPattern.push_back(static_cast<int32>(id));
        longestBlankKey = std::max(longestBlankKey, static_cast<int32>(patterns[id].size()));
    }
    const MultiPatternMatcher blankMatcher(blankKeys);

    std::u16string working = text;
    BlankedPositions blanked(text.size());
    std::vector<Find> finds;
    for (bool found = true; found;) {
        found = false;
        for (size_t q = 0; q < queries.size(); ++q) {
            const std::u16string& key = queries[q];
            int32 position = -1;
            const int32 id = queryPattern[q];
            if (id < 0) continue;
            if (BlankKeySearch* search = blankSearches[static_cast<size_t>(id)].get()) {
                position = search->Next(working);
            } else {
                const auto& list = occurrences[static_cast<size_t>(id)];
                size_t& n = next[static_cast<size_t>(id)];
                // An occurrence touched by a blank stays touched: skip it for good.
                while (n < list.size() && blanked.Any(list[n], static_cast<int32>(key.size()))) ++n;
                if (n < list.size()) position = list[n];
            }
            if (position < 0) continue;
            found = true;
            finds.push_back({position, static_cast<int32>(q)});
            const int32 end = position + static_cast<int32>(key.size());
            for (int32 i = position; i < end; ++i) {
                working[static_cast<size_t>(i)] = kBlank;
                blanked.Blank(i);
            }
            if (blankKeys.empty()) continue;
            // The keys holding a space that now match across the blanked range.
            const int32 from = std::max(0, position - longestBlankKey + 1);
            const int32 to = std::min(static_cast<int32>(working.size()), end + longestBlankKey - 1);
            blankMatcher.FindIn(working, from, to, [&](int32 blankId, int32 start) {
                const int32 length = static_cast<int32>(blankKeys[static_cast<size_t>(blankId)].size());
                if (start < end && start + length > position)
                    blankSearches[static_cast<size_t>(blankKeyPattern[static_cast<size_t>(blankId)])]->AddCandidate(
                        start);
            });
        }
    }
    return finds;
}
