#include "views/ViewRecords.h"

#include <algorithm>

void XYZArray::Add(const XYZ& point) {
  if (m_count == m_capacity) {
    int capacity = 2 * (m_count + 1);
    XYZ* items = new XYZ[capacity];
    std::copy(m_items, m_items + m_count, items);
    delete[] m_items;
    m_items = items;
    m_capacity = capacity;
  }
  m_items[m_count++] = point;
}
