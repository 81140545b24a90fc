#pragma once
// The started program's view pages, found by their class.
#include <wx/notebook.h>

#include "app/KestravonFrame.h"

namespace apptest {

// The main window's first page of the view class; null when it has none.
template <class View>
View* FindViewPage() {
  wxNotebook* book = g_mainFrame->GetNotebook();
  for (size_t i = 0; i < book->GetPageCount(); ++i)
    if (auto* view = dynamic_cast<View*>(book->GetPage(i))) return view;
  return nullptr;
}

}  // namespace apptest
