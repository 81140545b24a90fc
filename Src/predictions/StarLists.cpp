/*
 * Sorts the items of a comma-separated text into SAO numbers, HR numbers and names, then looks
 * each up in the catalogue. SpecStarList is itself the SAO kind and holds the other two. Items are
 * first stored by kind, then resolved into stars or notFound. Nothing is emptied between calls, so
 * a second Parse on one object resolves the earlier items again.
 */
#include "predictions/StarLists.h"

#include "astro/StarCatalog.h"
#include "core/TextUtils.h"

// Accepts needs the prefix anywhere, but here it must come first: "HR 5" and "HR5" give 5, while
// "HR", "HR 12A" and "HR -3" go to unreadable.
bool SpecStarInt::Parse(const wxString& token) {
  wxString item = token;
  item.Trim(true).Trim(false);
  const wxString prefix = Prefix();
  long number = 0;
  if (item.StartsWith(prefix)) {
    wxString rest = item.Mid(prefix.length());
    rest.Trim(false);
    if (!rest.empty() && rest.ToLong(&number, 10) && number >= 0 && number <= 0x7fffffff) {
      numbers.push_back(static_cast<int>(number));
      return true;
    }
  }
  unreadable.Add(item);
  return false;
}

void SpecStarInt::Resolve(CStarCat& catalogue) {
  for (int number : numbers) {
    if (STAR* star = Lookup(catalogue, number))
      stars.Add(star);
    else
      notFound.push_back(number);
  }
}

void SpecStarInt::GetNotFound(wxArrayString& out) const {
  for (int number : notFound) out.Add(wxString::Format("%s %d", Prefix(), number));
  for (const wxString& item : unreadable) out.Add("'" + item + "'");
}

STAR* SpecStarHR::Lookup(CStarCat& catalogue, int number) const { return catalogue.FindByHR(number); }
STAR* SpecStarSAO::Lookup(CStarCat& catalogue, int number) const { return catalogue.FindBySAO(number); }

bool SpecStarString::Parse(const wxString& token) {
  names.Add(token);
  return true;
}

void SpecStarString::Resolve(CStarCat& catalogue) {
  for (const wxString& name : names) {
    if (STAR* star = catalogue.FindByName(name))
      stars.Add(star);
    else
      notFound.Add(name);
  }
}

void SpecStarString::GetNotFound(wxArrayString& out) const {
  for (const wxString& name : notFound) out.Add("'" + name + "'");
}

void SpecStarList::Parse(const wxString& text, CStarCat& catalogue) {
  if (text.empty()) return;
  const wxArrayString items = Tokenize(text.Upper(), ",");
  // The order matters: the name kind accepts any item, so it must come last or no number would
  // reach the others.
  SpecStar* kinds[] = {this, &m_hr, &m_names};
  for (wxString item : items) {
    item.Trim(true).Trim(false);
    if (item.empty()) continue;
    bool accepted = false;
    for (SpecStar* kind : kinds) {
      if (kind->Accepts(item)) {
        kind->Parse(item);
        accepted = true;
        break;
      }
    }
    if (!accepted) m_unparsed.Add("'" + item + "'");
  }
  // For "hr 5, sao 7, vega" m_all receives SAO 7, HR 5, then VEGA, if all are found.
  for (SpecStar* kind : kinds) kind->Resolve(catalogue);
  for (SpecStar* kind : kinds)
    for (int k = 0; k < kind->stars.Count(); ++k) m_all.Add(kind->stars.Item(k));
}

wxArrayString SpecStarList::GetNotFound() const {
  wxArrayString out;
  m_hr.GetNotFound(out);
  SpecStarSAO::GetNotFound(out);
  m_names.GetNotFound(out);
  return out;
}
