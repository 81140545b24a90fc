#pragma once
// Growable array of untyped pointers and the typed pointer lists built on it.
// A PtrArray owns only its block, never the objects its slots point to.
#include <atomic>

class PtrArray {
 public:
  void** items = nullptr;
  int capacity = 0;
  int count = 0;

  PtrArray() = default;
  PtrArray(const PtrArray& o);
  PtrArray& operator=(const PtrArray&) = delete;
  ~PtrArray() { Clear(); }

  // Grows to 2 * count + 3 slots when full: 3, 9, 21, 45, ...
  void Add(void* item);
  // Out-of-range indices are ignored. Reallocates to exactly the remaining count.
  void RemoveAt(int index);
  // Replaces the block by n null slots; count is kept (clamped to n) for callers that fill the slots
  // and then set count themselves.
  void Alloc(int n);
  void Clear();
  // Sorts stably; cmp receives pointers to two slots. The block shrinks to exactly count slots.
  void Sort(int (*cmp)(const void*, const void*)) { Sort(cmp, nullptr); }
  // The same, reading the stop between pieces of at most kSortPiece comparisons, so that a long list
  // never holds its thread long after a stop: once the stop is set the items keep the order they
  // had, and the result is false.
  bool Sort(int (*cmp)(const void*, const void*), const std::atomic<bool>* stop);
  static constexpr int kSortPiece = 4096;
};

// A typed list of T pointers over a PtrArray. The list owns its items: Clear deletes them (or the one
// block they were allocated in). The destructor frees only the list's own storage, so owners call
// Clear first.
template <class T>
class TypedPtrList {
 public:
  PtrArray* array;
  T* block = nullptr;

  TypedPtrList() : array(new PtrArray) {}
  TypedPtrList(const TypedPtrList&) = delete;
  TypedPtrList& operator=(const TypedPtrList&) = delete;
  virtual ~TypedPtrList() { delete array; }

  void Add(T* item) { array->Add(item); }
  void Sort(int (*cmp)(const void*, const void*)) { array->Sort(cmp); }
  bool Sort(int (*cmp)(const void*, const void*), const std::atomic<bool>* stop) { return array->Sort(cmp, stop); }
  int Count() const { return array->count; }
  T* Item(int i) const { return static_cast<T*>(array->items[i]); }
  T* operator[](int i) const { return Item(i); }
  // Removes the pointer at index without deleting the item.
  void RemoveAt(int i) { array->RemoveAt(i); }

  // Takes a block allocated with new T[n] whose elements the list's pointers address.
  void SetBlock(T* b) { block = b; }

  void Clear() {
    if (block) {
      delete[] block;
      block = nullptr;
    } else {
      for (int i = 0; i < array->count; ++i) delete Item(i);
    }
    ClearArray();
  }
  void ClearArray() { array->Clear(); }
};
