#pragma once
// The special-star lists of the approach and crossing searches: a comma-separated text of entries,
// each "HR n", "SAO n" or a star name, resolved in the catalogue a search uses.
#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

#include "astro/Star.h"

class CStarCat;

class SpecStar {
 public:
  virtual ~SpecStar() = default;
  virtual bool Accepts(const wxString& token) const = 0;
  virtual bool Parse(const wxString& token) = 0;
  virtual int Count() const { return stars.Count(); }
  virtual void Resolve(CStarCat& catalogue) = 0;
  virtual void GetNotFound(wxArrayString& out) const = 0;
  StarList stars;  // the catalogue's stars; not owned
};

class SpecStarInt : public SpecStar {
 public:
  bool Accepts(const wxString& token) const override { return token.Contains(Prefix()); }
  // An item of this kind whose number does not read is kept as text and reported as not found: the
  // user typed a catalogue number, and dropping it silently would hide the typing error.
  bool Parse(const wxString& token) override;
  void Resolve(CStarCat& catalogue) override;
  void GetNotFound(wxArrayString& out) const override;
  virtual wxString Prefix() const = 0;
  virtual STAR* Lookup(CStarCat& catalogue, int number) const = 0;

  std::vector<int> numbers, notFound;
  wxArrayString unreadable;
};

class SpecStarHR : public SpecStarInt {
 public:
  wxString Prefix() const override { return "HR"; }
  STAR* Lookup(CStarCat& catalogue, int number) const override;
};

class SpecStarSAO : public SpecStarInt {
 public:
  wxString Prefix() const override { return "SAO"; }
  STAR* Lookup(CStarCat& catalogue, int number) const override;
};

class SpecStarString : public SpecStar {
 public:
  bool Accepts(const wxString&) const override { return true; }
  bool Parse(const wxString& token) override;
  void Resolve(CStarCat& catalogue) override;
  void GetNotFound(wxArrayString& out) const override;
  wxArrayString names, notFound;
};

class SpecStarList : public SpecStarSAO {
 public:
  // An empty text does nothing; the case of the text does not matter.
  void Parse(const wxString& text, CStarCat& catalogue);
  wxArrayString GetUnparsed() const { return m_unparsed; }
  // HR numbers, SAO numbers and names not found, in that order; unreadable catalogue numbers with them.
  wxArrayString GetNotFound() const;
  // Every star found: the SAO, HR and name entries in that order.
  const StarList& GetStars() const { return m_all; }

 private:
  using SpecStarSAO::Parse;
  using SpecStarSAO::GetNotFound;
  SpecStarHR m_hr;
  SpecStarString m_names;
  StarList m_all;
  wxArrayString m_unparsed;
};
