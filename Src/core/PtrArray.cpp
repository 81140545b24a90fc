#include "core/PtrArray.h"

#include <algorithm>
#include <vector>

PtrArray::PtrArray(const PtrArray& o) {
  if (o.count > 0) {
    items = new void*[o.count];
    std::copy(o.items, o.items + o.count, items);
    capacity = count = o.count;
  }
}

void PtrArray::Add(void* item) {
  int oldCount = count;
  ++count;
  if (count > capacity) {
    int newCap = 2 * oldCount + 3;
    void** block = new void*[newCap];
    if (oldCount > 0) std::copy(items, items + oldCount, block);
    std::fill(block + oldCount, block + newCap, nullptr);
    delete[] items;
    items = block;
    capacity = newCap;
  }
  items[count - 1] = item;
}

void PtrArray::RemoveAt(int index) {
  if (index < 0 || index >= count) return;
  if (count == 1) {
    count = 0;
    return;
  }
  void** block = new void*[count - 1];
  std::copy(items, items + index, block);
  std::copy(items + index + 1, items + count, block + index);
  delete[] items;
  items = block;
  --count;
  capacity = count;
}

void PtrArray::Alloc(int n) {
  delete[] items;
  items = nullptr;
  capacity = n > 0 ? n : 0;
  if (n > 0) items = new void*[n]();
  // Slots past the capacity no longer exist; an owning list must never see them as items.
  if (count > capacity) count = capacity;
}

void PtrArray::Clear() {
  delete[] items;
  items = nullptr;
  capacity = 0;
  count = 0;
}

namespace {
// Sorted with the library's sort, a run costs fewer comparisons than a piece between two looks at
// the stop.
constexpr int kSortRun = 256;
}  // namespace

bool PtrArray::Sort(int (*cmp)(const void*, const void*), const std::atomic<bool>* stop) {
  auto stopped = [stop] { return stop && stop->load(); };
  if (count == 0) return !stopped();
  // The items are sorted in copies and written back only when the sort completes: a stop leaves
  // them as they were.
  std::vector<void*> from(items, items + count), to(count);
  auto less = [cmp](void* const& a, void* const& b) { return cmp(&a, &b) < 0; };
  for (int first = 0; first < count; first += kSortRun) {
    if (stopped()) return false;
    std::stable_sort(from.begin() + first, from.begin() + std::min(count, first + kSortRun), less);
  }
  // Bottom-up merges of neighbouring runs; an item of the right run goes first only when it is
  // strictly smaller, which keeps equal items in their order.
  int steps = 0;
  for (int width = kSortRun; width < count; width *= 2) {
    for (int low = 0; low < count; low += 2 * width) {
      const int middle = std::min(count, low + width), high = std::min(count, low + 2 * width);
      int i = low, j = middle;
      for (int k = low; k < high; ++k) {
        if (++steps % kSortPiece == 0 && stopped()) return false;
        if (j < high && (i >= middle || cmp(&from[j], &from[i]) < 0))
          to[k] = from[j++];
        else
          to[k] = from[i++];
      }
    }
    from.swap(to);
  }
  void** block = new void*[count];
  std::copy(from.begin(), from.end(), block);
  delete[] items;
  items = block;
  capacity = count;
  return true;
}
