#include "settings/InfoItem.h"

#include "core/BootLog.h"
#include "settings/Var.h"

const char* const kUnknownValue = "?";

StorageItem::StorageItem(const wxString& key) : format(TranslateKey(key)) {}

void StorageItem::SetText(const wxString& newText) {
  if (newText != text) text = newText;
}

const wxString& StorageItem::UsableFormat(const wxString& builtin) {
  if (checked_ && checkedFor_ == builtin && checkedFormat_ == format) return usable_;
  checked_ = true;
  checkedFor_ = builtin;
  checkedFormat_ = format;
  if (format.empty() || FormatMatches(format, builtin)) {
    usable_ = format;
  } else {
    // A translation that reads other arguments than the program passes would print garbage or
    // crash; the value is shown with the program's own format instead.
    usable_ = builtin;
    AppendBootLog("Warning:Translated format [" + format + "] does not fit its value; using [" + builtin + "].");
  }
  return usable_;
}

CControlStorage::CControlStorage() : items_(new TypedPtrList<StorageItem>) {}

CControlStorage::~CControlStorage() {
  items_->Clear();
  delete items_;
}

void CControlStorage::ShowUnknown(const StorageItem* keep) {
  for (int i = 0; i < GetItemCount(); ++i)
    if (GetItem(i) != keep) GetItem(i)->SetUnknown();
}
