#pragma once
// The calls the list shows: every call of the collection, or those that pass a filter, as
// positions in the collection (never copies of its entries); and where the focus goes
// when the rows change under it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "logs/callfilter.h"
#include "logs/logentrycollection.h"

namespace logs {

class CallView {
  public:
    // Every call of entries, or those that pass filter when it is active (null: every
    // call). Called again whenever entries or the filter changed.
    void show(const TLogEntryCollection* entries, const CallFilter* filter);

    size_t size() const;
    // The calls of the collection, shown or not.
    size_t total() const { return entries_ != nullptr ? entries_->count() : 0; }
    bool filtered() const { return rows_.has_value(); }
    // The call of a row below size().
    const TLogEntry& at(size_t row) const { return entries_->at(entryIndex(row)); }
    size_t entryIndex(size_t row) const { return rows_ ? (*rows_)[row] : row; }
    // The first row whose call is at or behind the one with key in the collection's
    // order; size() when there is none.
    size_t rowAtOrAfter(const LogSortKey& key) const;
    const TLogEntryCollection* entries() const { return entries_; }

  private:
    const TLogEntryCollection* entries_ = nullptr;
    std::optional<std::vector<uint32_t>> rows_;
};

// The focused call, remembered while the rows change.
struct FocusMark {
    std::optional<LogSortKey> key;  // none: no call had the focus
    bool onLast = false;            // it was the last row: the focus goes to the newest
};
// follow: the focus on the last row stays on the last row, as tail -f does; else it stays
// on its call.
FocusMark focusMarkOf(const CallView& view, int row, bool follow);
// The row of the marked call, or of the next one behind it when it is not shown; the last
// row when none is behind it; 0 when the view is empty.
int focusRowOf(const CallView& view, const FocusMark& mark);
// The row that shows the call at entryIndex of the collection, or the next one behind it.
int rowOfEntry(const CallView& view, int entryIndex);

}  // namespace logs
