#pragma once
// The lines of an information page: each item keeps a translated printf format and the text last
// made from it; the page (a CControlStorage) owns its items in the order they are drawn.
#include <wx/string.h>

#include <cmath>

#include "core/PtrArray.h"
#include "core/SafeFormat.h"

// What an information line shows in place of a value that could not be computed.
extern const char* const kUnknownValue;

class StorageItem {
 public:
  // format = the translation of key (empty when there is none).
  explicit StorageItem(const wxString& key);
  StorageItem(const StorageItem&) = delete;
  StorageItem& operator=(const StorageItem&) = delete;

  // Replaces the value text unless it is equal to the new one.
  void SetText(const wxString& text);

  // Formats the value with the item's format and stores the line (SetText). A translated format is
  // trusted only when its conversions are those of `builtin`, the program's own format for the
  // value; otherwise `builtin` is used. The verdict is taken at the first use for a `builtin`.
  // A missing translation gives an empty line.
  template <typename... Args>
  void Print(const wxString& builtin, Args... args) {
    SetText(wxString::Format(UsableFormat(builtin), args...));
  }
  // One value with the item's format; the built-in formats stand in for a translation that does not
  // take the value. A value that is not a finite number shows as kUnknownValue in the line.
  void SetValue(double value) {
    if (std::isfinite(value))
      Print("%.3f", value);
    else
      SetUnknown();
  }
  void SetValue(int value) { Print("%d", value); }
  void SetValue(const wxString& value) { Print("%s", value); }
  // The line with kUnknownValue in place of the value, for a quantity that could not be had (no
  // argument is passed, so any format of the translation is safe here).
  void SetUnknown() { SetText(FormatWithoutValues(format, kUnknownValue)); }
  // The format Print uses for `builtin`.
  const wxString& UsableFormat(const wxString& builtin);

  const wxString& GetFormat() const { return format; }

  wxString extra1, extra2;  // unused; kept empty
  wxString format;
  wxString text;  // the line that is drawn
  bool shown = true;

 private:
  bool checked_ = false;
  // The built-in and translated formats the verdict below was taken for.
  wxString checkedFor_, checkedFormat_;
  wxString usable_;
};

class CControlStorage {
 public:
  CControlStorage();
  // Deletes every item.
  virtual ~CControlStorage();
  CControlStorage(const CControlStorage&) = delete;
  CControlStorage& operator=(const CControlStorage&) = delete;

  // Takes ownership; items stay in the order they were added.
  void AddItem(StorageItem* item) { PushItem(item); }
  // Every line but `keep` shows kUnknownValue in place of its value.
  void ShowUnknown(const StorageItem* keep = nullptr);
  int GetItemCount() const { return items_->Count(); }
  StorageItem* GetItem(int index) const { return items_->Item(index); }

 protected:
  void PushItem(StorageItem* item) { items_->Add(item); }

 private:
  TypedPtrList<StorageItem>* items_;
};
