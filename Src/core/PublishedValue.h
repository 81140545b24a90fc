#pragma once
// A value that any thread reads without a lock while writers replace it now and then (the observer a
// view or a search computes for): every change publishes a new copy, and the copies live as long as
// the object, so a reader holding one never sees a change under it. Meant for small plain values that
// change seldom; each change keeps its copy.
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

template <class T>
class PublishedValue {
  static_assert(std::is_trivially_copyable<T>::value, "a published value is compared byte by byte");

 public:
  PublishedValue() = default;
  PublishedValue(const PublishedValue&) = delete;
  PublishedValue& operator=(const PublishedValue&) = delete;

  // A copy of the value in force; T() before the first publication.
  T Get() const {
    const T* now = m_now.load(std::memory_order_acquire);
    return now ? *now : T();
  }

  // Puts the value in force; a value equal to the one in force publishes nothing. True when it
  // published.
  bool Publish(const T& value) {
    std::lock_guard<std::mutex> lock(m_writeMutex);
    const T* now = m_now.load(std::memory_order_relaxed);
    if (now && std::memcmp(now, &value, sizeof value) == 0) return false;
    m_copies.push_back(std::make_unique<const T>(value));
    m_now.store(m_copies.back().get(), std::memory_order_release);
    return true;
  }

 private:
  std::atomic<const T*> m_now{nullptr};
  std::mutex m_writeMutex;
  std::vector<std::unique_ptr<const T>> m_copies;
};
