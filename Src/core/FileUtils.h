#pragma once
// Paths and safe file writing.
//
// Paths use "/" only. A name given with "\" (older files and settings) is read with "/". File names
// are case-sensitive here, yet the program's data folders are addressed with differing case
// ("bitmaps/" and "Bitmaps/"): ResolvePath finds the one that exists.
#include <wx/arrstr.h>
#include <wx/string.h>

#include <string>

// Joins a directory and a name with exactly one "/". An absolute name stays as it is; an empty
// directory gives the name.
wxString JoinPath(const wxString& dir, const wxString& name);
std::string JoinPath(const std::string& dir, const std::string& name);
bool IsAbsolutePath(const wxString& path);
// The path with "/" only, single separators and no "." segments (a ".." takes away the name before
// it where there is one); the name alone is not touched otherwise, and no file is looked at.
wxString NormalPath(const wxString& path);
// `path` as it is when absolute (or with a drive), else joined to `base`; both normalised.
wxString AbsolutePath(const wxString& path, const wxString& base);
// "\" to "/".
wxString ToSlashes(const wxString& path);
// A path as settings and older files store it, in the form this system uses: "/" for "\", and a
// leading single "\" (a folder on the working directory's drive, as in "\tle") taken relative to
// the working directory instead of the root. A name with a drive ("c:") stays as it is.
wxString StoredPath(const wxString& path);
// The existing path that matches with every component compared without regard to case, preferring
// an exact match; the path itself (with slashes) when nothing matches.
wxString ResolvePath(const wxString& path);

// Writes the bytes to a temporary file beside the target, flushes it to disk and renames it over the
// target, so that the target is either the old file or the complete new one. The new file gets the
// old file's permission bits (0644 for a new file, or `newFileMode` when given). On failure the old
// file is untouched and the error text says why.
bool WriteFileAtomic(const wxString& path, const std::string& bytes, wxString* error = nullptr,
                     int newFileMode = -1);
// The lines joined with "\n" (and a final "\n"), UTF-8, written atomically.
bool WriteLinesAtomic(const wxString& path, const wxArrayString& lines, wxString* error = nullptr,
                      int newFileMode = -1);
