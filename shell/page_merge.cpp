#include "shell/page_merge.h"

#include <algorithm>
#include <map>

namespace shell {
namespace {

using Slots = std::vector<zb::PagePosition>;

std::string IdOf(const zb::PagePosition& position) {
    return position.empty() ? "" : position.entry.substr(0, 3);
}

bool Same(const zb::PagePosition& a, const zb::PagePosition& b) {
    return a.entry == b.entry && (a.empty() || a.labels == b.labels);
}

bool SameSlots(const Slots& a, const Slots& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), Same);
}

// The slot of each icon; false when an icon is there twice (a damaged page).
bool SlotsById(const Slots& slots, std::map<std::string, int>& byId) {
    for (int n = 1; n < static_cast<int>(slots.size()); ++n) {
        if (slots[n].empty()) continue;
        if (!byId.emplace(IdOf(slots[n]), n).second) return false;
    }
    return true;
}

int SlotOf(const Slots& slots, const std::string& id) {
    for (int n = 1; n < static_cast<int>(slots.size()); ++n)
        if (!slots[n].empty() && IdOf(slots[n]) == id) return n;
    return 0;
}

// The first free slot, as FindFreeSlot gives it; 0 when there is none.
int FirstFree(const Slots& slots) {
    for (int n = 1; n <= zb::kMaxPositions; ++n)
        if (!zb::underClock(n) && slots[n].empty()) return n;
    return 0;
}

}  // namespace

std::vector<zb::PagePosition> SlotsOf(const zb::PageFile& page) {
    Slots slots(zb::kMaxPositions + 1);
    for (size_t n = 0; n < page.positions.size() && n < zb::kMaxPositions; ++n)
        slots[n + 1] = page.positions[n];
    return slots;
}

bool MergePage(const zb::PageFile& base, const zb::PageFile& ours, const zb::PageFile& theirs,
               zb::PageFile& result) {
    const Slots b = SlotsOf(base), o = SlotsOf(ours), t = SlotsOf(theirs);
    result = ours;
    // Nobody else wrote the page, or nothing changed here: one side is the whole answer.
    if (SameSlots(b, t)) return true;
    if (SameSlots(b, o)) {
        result.positions = theirs.positions;
        return true;
    }
    std::map<std::string, int> baseIds, ourIds;
    // A page with an icon twice cannot be told apart by icon: this session's page goes whole.
    if (!SlotsById(b, baseIds) || !SlotsById(o, ourIds)) return true;

    Slots r = t;
    for (const auto& [id, slot] : baseIds) {
        if (ourIds.contains(id)) continue;
        if (const int now = SlotOf(r, id)) r[now] = zb::PagePosition{};
    }
    for (const auto& [id, to] : ourIds) {
        const auto was = baseIds.find(id);
        if (was == baseIds.end()) continue;
        const int now = SlotOf(r, id);
        if (now == 0) continue;  // deleted by another session
        const zb::PagePosition &before = b[was->second], &after = o[to];
        if (after.entry != before.entry) r[now].entry = after.entry;
        if (after.labels != before.labels) r[now].labels = after.labels;
        if (to != was->second && r[to].empty() && !zb::underClock(to)) {
            r[to] = r[now];
            r[now] = zb::PagePosition{};
        }
    }
    bool placed = true;
    for (int n = 1; n <= zb::kMaxPositions; ++n) {
        const std::string id = IdOf(o[n]);
        if (id.empty() || baseIds.contains(id)) continue;
        if (const int now = SlotOf(r, id)) {
            r[now] = o[n];
        } else if (r[n].empty() && !zb::underClock(n)) {
            r[n] = o[n];
        } else if (const int free = FirstFree(r)) {
            r[free] = o[n];
        } else {
            placed = false;
        }
    }
    // The file ends after its last icon, or where it ended before.
    size_t length = theirs.positions.size();
    for (size_t n = 1; n < r.size(); ++n)
        if (!r[n].empty()) length = std::max(length, n);
    result.positions.assign(r.begin() + 1, r.begin() + 1 + static_cast<long>(length));
    return placed;
}

}  // namespace shell
