/*
 * Maps the list's rows to calls and finds the focus again after the rows change. focusMarkOf
 * remembers the focused call by its sort key before show() picks new rows, and focusRowOf looks
 * that key up afterwards. The lookup is a binary search, so the collection must be in sort key
 * order.
 */
#include "logs/callview.h"

#include <algorithm>

namespace logs {

void CallView::show(const TLogEntryCollection* entries, const CallFilter* filter) {
    entries_ = entries;
    // No rows means unfiltered; a filter that no call passes leaves an empty list instead.
    rows_.reset();
    if (entries != nullptr && filter != nullptr && filter->active())
        rows_ = filterCalls(*entries, *filter);
}

size_t CallView::size() const {
    if (rows_) return rows_->size();
    return total();
}

size_t CallView::rowAtOrAfter(const LogSortKey& key) const {
    size_t low = 0;
    size_t high = size();
    while (low < high) {
        const size_t mid = low + (high - low) / 2;
        if (compareSortKeys(at(mid).sortKey(), key) < 0) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return low;
}

FocusMark focusMarkOf(const CallView& view, int row, bool follow) {
    FocusMark mark;
    const size_t rows = view.size();
    // A row of -1 wraps to 0 here, so it is not the last row unless the view is empty.
    mark.onLast = follow && (rows == 0 || static_cast<size_t>(row) + 1 >= rows);
    if (row >= 0 && static_cast<size_t>(row) < rows)
        mark.key = view.at(static_cast<size_t>(row)).sortKey();
    return mark;
}

int focusRowOf(const CallView& view, const FocusMark& mark) {
    const size_t rows = view.size();
    if (rows == 0) return 0;
    if (mark.onLast) return static_cast<int>(rows - 1);
    if (!mark.key) return 0;
    // rowAtOrAfter gives size() when no call is behind the mark.
    return static_cast<int>(std::min(view.rowAtOrAfter(*mark.key), rows - 1));
}

int rowOfEntry(const CallView& view, int entryIndex) {
    const size_t total = view.total();
    if (total == 0) return 0;
    // Beyond the end (the logs were read again and hold fewer calls): the last call.
    const size_t index = std::min(static_cast<size_t>(std::max(entryIndex, 0)), total - 1);
    if (!view.filtered()) return static_cast<int>(index);
    return focusRowOf(view, FocusMark{view.entries()->at(index).sortKey(), false});
}

}  // namespace logs
