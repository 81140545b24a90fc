#pragma once
// The columns of the result lists: each formats one field of a found event into a cell of fixed width
// and sorts an event list by that field. The user picks the columns of each search as a list of keys.
#include <wx/arrstr.h>
#include <wx/string.h>

#include <atomic>
#include <functional>

#include "core/PtrArray.h"
#include "predictions/SearchEvent.h"

class CTableColumn {
 public:
  // The caption is the translation of key + "_s"; the width grows to the caption's length.
  CTableColumn(const char* key, const char* format, int width);
  virtual ~CTableColumn() = default;
  virtual void FillCell(const CSearchEvent& event) {}
  // Sorts by the column's field; a column that does not sort leaves the list as it is. The stop
  // (when given) ends a long sort early with the list unsorted: false then.
  virtual bool Sort(SearchEventList& list, const std::atomic<bool>* stop = nullptr) {
    return !(stop && stop->load());
  }

  const wxString& GetCaption() const { return m_caption; }
  const wxString& GetKey() const { return m_key; }
  const wxString& GetFormat() const { return m_format; }
  int GetWidth() const { return m_width; }
  const wxString& GetCell() const { return m_cell; }

 protected:
  // Cuts or pads the text to exactly the width.
  void SetCell(const wxString& text);

 private:
  wxString m_cell, m_caption, m_key, m_format;
  int m_width;
};

// Owns its columns.
class TableColumnList : public TypedPtrList<CTableColumn> {
 public:
  ~TableColumnList() override { Clear(); }
};

// One column per key that names one (keys compared without regard to case), in the order given.
void CreateTableColumns(const wxArrayString& keys, TableColumnList& columns);

// The magnitude cell's text: the shadow text when not lit, "?" when unknown (above 500), else "%.1f".
wxString FormatSatMagnitude(double magnitude, bool lit);

// The flare-mirror status text of a NORAD number (empty when none); the flare module installs it.
void SetMirrorStatusLookup(std::function<wxString(int norad)> lookup);
