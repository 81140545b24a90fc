#include "catalogue/CatalogueText.h"

#include <wx/textctrl.h>

#include <algorithm>

wxFont MakeFixedPitchFont() {
  return wxFont(wxFontInfo(12).Family(wxFONTFAMILY_TELETYPE).Bold());
}

void ShowElementLines(wxTextCtrl* text, const wxArrayString& lines) {
  for (size_t i = 0; i < lines.size(); ++i) text->AppendText(i == 0 ? lines[i] : "\n" + lines[i]);
  int width = 0, height = 0;
  const wxFont font = text->GetFont();
  if (!lines.empty()) text->GetTextExtent(lines.Last(), &width, &height, nullptr, nullptr, &font);
  // With no line the width is left to the layout.
  text->SetMinSize(wxSize(lines.empty() ? -1 : std::min(width + 40, kElementLinesMaxWidth),
                          static_cast<int>(lines.size()) * height + 10));
}
