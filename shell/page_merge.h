// Two sessions on one menu: a page is saved as it stands on disk when the save begins, with this
// session's own changes since it last read or saved the page applied to it. Changes are told
// icon by icon (its type letter and code name it): an icon made here goes into its slot, or into
// the first free one as FindFreeSlot gives it when another session filled that slot meanwhile;
// one deleted or moved off the page here goes from wherever it stands now; a changed entry or
// label, and a move to a slot still free, are applied to the icon where it stands. A change to an
// icon that another session has deleted goes with it. Our mend (quirk page-merge).
#pragma once

#include <string>

#include "common/page_file.h"

namespace shell {

// `base`: the page as this session last read or saved it; `ours`: its page model now; `theirs`:
// the page file now. False when an icon made here finds no free slot (the page is full).
bool MergePage(const zb::PageFile& base, const zb::PageFile& ours, const zb::PageFile& theirs,
               zb::PageFile& result);

// The slots 1..45 of a page, empty positions past its end included (slot 0 unused).
std::vector<zb::PagePosition> SlotsOf(const zb::PageFile& page);

}  // namespace shell
