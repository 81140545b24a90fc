#pragma once
// Splitting lines into fields, number parsing with ranges, joining, angle texts, string conversion
// and the text-file layer (core/TextFile.h). Numbers are parsed and printed independently of the
// process locale.
#include <wx/arrstr.h>
#include <wx/string.h>

#include <locale>
#include <string>
#include <vector>

#include "core/TextFile.h"

// Splits on a one-character delimiter into trimmed items. With " " tabs count as blanks and runs of
// white space separate single items; with any other delimiter two in a row give an empty item. With
// `most`, at most most + 1 items are made: a reader that wants a fixed number of items learns that
// there are more without cutting a damaged line of megabytes into all of its pieces.
wxArrayString Tokenize(const wxString& text, const wxString& delimiter, size_t most = static_cast<size_t>(-1));
bool GetField(const wxString& line, const wxString& delimiter, size_t index, wxString& out);
bool GetSubField(const wxString& line, const wxString& delimiter1, size_t index1, const wxString& delimiter2,
                 size_t index2, wxString& out);
// The field converted as a whole text (leading white space allowed, nothing after the number) and
// tested against [min, max]. The out value receives the leading number even when the test fails.
bool GetFieldInt(const wxString& line, const wxString& delimiter, size_t index, int min, int max, int& out);
bool GetSubFieldInt(const wxString& line, const wxString& delimiter1, size_t index1, const wxString& delimiter2,
                    size_t index2, int min, int max, int& out);
bool GetFieldDouble(const wxString& line, const wxString& delimiter, size_t index, double min, double max,
                    double& out);
bool GetSubFieldDouble(const wxString& line, const wxString& delimiter1, size_t index1,
                       const wxString& delimiter2, size_t index2, double min, double max, double& out);
bool ParseIntInRange(const wxString& text, int min, int max, int& out);
bool ParseDoubleInRange(const wxString& text, double min, double max, double& out);

// Whole-text conversions: true only when the entire text (after leading white space) is one number.
// The out value receives the leading number (0 when none) in every case.
bool WholeTextToInt(const wxString& text, int& out);
bool WholeTextToDouble(const wxString& text, double& out);

// 1-based inclusive columns, the last clipped to the line; trailing white space removed. Out is set
// only on success.
bool ParseColumnInt(const wxString& line, int firstColumn, int lastColumn, int& out);
bool ParseColumnDouble(const wxString& line, int firstColumn, int lastColumn, double& out);

// "column 5" or "columns 3-7" (1-based, inclusive), as messages about a line name the place.
std::string FormatColumns(int first, int last);
// "<file> line <n>: <text>", or "line <n>: <text>" without a file: how every reader names the line of
// a file (or of a pasted text) a message of it is about.
std::string LineMessage(const std::string& file, long long line, const std::string& text);
wxString LineMessage(const wxString& file, long long line, const wxString& text);
// A count with its noun: "1 problem", "2 problems", "0 problems".
std::string CountText(long long count, const char* one, const char* many);
// A size in bytes as a bound is named: "64 MiB" for a whole number of mebibytes (2^20 bytes),
// "1536 KiB" for one of kibibytes, else "1000 bytes".
std::string ByteSizeText(unsigned long long bytes);

// "//", "#" or ";" at the very first character.
bool IsCommentLine(const wxString& line);
wxString JoinStrings(const wxArrayString& items, const wxString& separator);

// Angle texts: degrees, arc minutes and seconds (one decimal, carried into the minutes), and hours.
wxString FormatDegMinSec(double degrees);
wxString FormatDegMinSecShort(double degrees);
wxString FormatHourMinSec(double degrees);

// UTF-8 to the toolkit string; bytes that are not UTF-8 are read as Latin-1.
wxString StdToWxString(const std::string& s);
wxString ToWxString(const std::string& s);
// UTF-8 bytes of the text.
std::string WxToStdString(const wxString& s);
wxArrayString StdVectorToArrayString(const std::vector<std::string>& v);
std::vector<std::string> ArrayStringToStdVector(const wxArrayString& a);
wxString ToUpperLocale(const wxString& s, const std::locale& loc);

// Standard-string helpers of the observation readers.
std::string IntToStdString(int v);
std::string TrimStd(const std::string& set, const std::string& text);
// The text cut at every occurrence of any of the delimiter characters. Empty fields count, except
// that a delimiter at the very end gives no final empty field; an empty text gives no fields.
std::vector<std::string> SplitStd(const std::string& text, const std::string& delimiters);
// One number as a stream reads it (leading white space skipped, trailing text ignored); out is left
// unchanged on failure.
bool ParseStdInt(const std::string& text, int& out);
bool ParseStdDouble(const std::string& text, double& out);
// Also "true", "TRUE", "false" and "FALSE".
bool ParseStdBool(const std::string& text, bool& out);

// The degree sign as shown in the GUI.
extern const wxString kDegreeSign;
