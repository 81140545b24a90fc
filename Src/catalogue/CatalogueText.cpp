#include "catalogue/CatalogueText.h"

#include <wx/textctrl.h>

#include <algorithm>

wxFont MakeFixedPitchFont() {
  return wxFont(wxFontInfo(12).Family(wxFONTFAMILY_TELETYPE).Bold());
}

void ShowElementLines(wxTextCtrl* text, const wxArrayString& lines) {
  wxString shown;
  for (size_t i = 0; i < lines.size(); ++i) shown += i == 0 ? lines[i] : "\n" + lines[i];
  // Set whole, with the caret at the start: appended line by line, the box would open scrolled to the
  // end of the last line, a long one showing only its tail.
  text->ChangeValue(shown);
  text->SetInsertionPoint(0);
  text->ShowPosition(0);
  int width = 0, height = 0;
  const wxFont font = text->GetFont();
  if (!lines.empty()) text->GetTextExtent(lines.Last(), &width, &height, nullptr, nullptr, &font);
  // With no line the width is left to the layout.
  text->SetMinSize(wxSize(lines.empty() ? -1 : std::min(width + 40, kElementLinesMaxWidth),
                          static_cast<int>(lines.size()) * height + 10));
}
