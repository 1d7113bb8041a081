// The handlers a window hangs on the rows of a data set shown by a grid, navigator or data-aware edit.
#pragma once

#include <functional>

namespace ui {

// Called by DataSetModel around the changes made through it (grid cells and keys, navigator
// buttons, data-aware edits, moving off an edited row). A before-handler that returns false
// cancels what it precedes: a refused post leaves the record being edited, a refused deletion
// leaves the record where it is. Unset handlers do nothing.
struct DataSetEvents {
    std::function<void()> afterInsert;
    std::function<void()> afterEdit;
    std::function<bool()> beforePost;
    std::function<void()> afterPost;
    std::function<bool()> beforeDelete;
    std::function<void()> afterDelete;
};

} // namespace ui
