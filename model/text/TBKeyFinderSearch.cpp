#include "TBKeyFinderSearch.h"

#include <algorithm>
#include <deque>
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
        int32 node = 0;
        for (int32 i = 0; i < static_cast<int32>(text.size()); ++i) {
            node = Step(node, text[static_cast<size_t>(i)]);
            for (int32 out = fNodes[static_cast<size_t>(node)].fPattern >= 0 ? node
                                                                              : fNodes[static_cast<size_t>(node)].fOutput;
                 out > 0; out = fNodes[static_cast<size_t>(out)].fOutput) {
                const int32 id = fNodes[static_cast<size_t>(out)].fPattern;
                occurrences[static_cast<size_t>(id)].push_back(i + 1 -
                                                               static_cast<int32>(fPatterns[static_cast<size_t>(id)].size()));
            }
        }
        return occurrences;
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

}  // namespace

std::vector<TBKeyFinderSearch::Find> TBKeyFinderSearch::Run(const std::u16string& text,
                                                             const std::vector<std::u16string>& queries)
{
    // Distinct keys; those holding a space are searched in the blanked text itself,
    // since blanking can make new matches for them. Blanking only ever takes matches away
    // from the others, so their occurrences in the original text are all they can find.
    std::unordered_map<std::u16string, int32> ids;
    std::vector<std::u16string> plain;
    std::vector<int32> queryPattern(queries.size(), -1);
    std::vector<bool> queryHasBlank(queries.size(), false);
    for (size_t q = 0; q < queries.size(); ++q) {
        const std::u16string& key = queries[q];
        if (key.empty() || OnlyBlanks(key)) continue;
        if (key.find(kBlank) != std::u16string::npos) {
            queryHasBlank[q] = true;
            continue;
        }
        const auto [it, added] = ids.emplace(key, static_cast<int32>(plain.size()));
        if (added) plain.push_back(key);
        queryPattern[q] = it->second;
    }
    const std::vector<std::vector<int32>> occurrences = MultiPatternMatcher(plain).FindAll(text);
    std::vector<size_t> next(plain.size(), 0);

    std::u16string working = text;
    BlankedPositions blanked(text.size());
    std::vector<Find> finds;
    for (bool found = true; found;) {
        found = false;
        for (size_t q = 0; q < queries.size(); ++q) {
            const std::u16string& key = queries[q];
            int32 position = -1;
            if (queryHasBlank[q]) {
                const size_t at = working.find(key);
                if (at != std::u16string::npos) position = static_cast<int32>(at);
            } else if (const int32 id = queryPattern[q]; id >= 0) {
                const auto& list = occurrences[static_cast<size_t>(id)];
                size_t& n = next[static_cast<size_t>(id)];
                // An occurrence touched by a blank stays touched: skip it for good.
                while (n < list.size() && blanked.Any(list[n], static_cast<int32>(key.size()))) ++n;
                if (n < list.size()) position = list[n];
            }
            if (position < 0) continue;
            found = true;
            finds.push_back({position, static_cast<int32>(q)});
            for (int32 i = position; i < position + static_cast<int32>(key.size()); ++i) {
                working[static_cast<size_t>(i)] = kBlank;
                blanked.Blank(i);
            }
        }
    }
    return finds;
}
