#include "core/PtrArray.h"

#include <algorithm>
#include <cstdlib>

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

void PtrArray::Sort(int (*cmp)(const void*, const void*)) {
  if (count == 0) return;
  void** block = new void*[count];
  std::copy(items, items + count, block);
  delete[] items;
  items = block;
  capacity = count;
  std::qsort(items, count, sizeof(void*), cmp);
}
