#pragma once
// Measurements in blocks: a header line naming the station and the satellite ("station object", or
// three fields whose first is ignored), measurement lines of five single-blank separated fields
//   DDMMYY HHMMSSsss HHMMSSsss +DDMMSSss WWWMMM
// (date, time, right ascension, J2000 declination with its sign, and the positional uncertainty in
// arcseconds followed by the magnitude times ten), and an end line. Lines whose first character is
// ";" are comments. A bad measurement line is dropped with its messages and the reading goes on.
#include <string>
#include <vector>

#include "observations/Measurement.h"

// The fifth field of a measurement line.
struct MeasWeight {
  int magnitude10 = 0;      // magnitude times ten
  int posUncertainty = 0;   // arcseconds
};

struct MeasBlockData {
  MeasDate date;
  MeasTime time;
  MeasRa ra;
  MeasDec dec;
  MeasWeight weight;
};

struct MeasBlockHeader {
  std::string station;  // trimmed text; read as a number when the block's records are made
  std::string object;
  int line = 0;  // 1-based number of the header's line in the text
};

struct MeasBlock {
  MeasBlockHeader header;
  std::vector<MeasBlockData> data;
};

// "[<source> ]line <n>: <message>" (LineMessage), as the IOD reader names a line: every message of
// a measurement text names its file (when it is one) and its line first.
std::string FormatLineError(const std::string& message, int lineNumber, const std::string& source = std::string());
// The message of a header whose station or object does not read, with the header's text.
std::string FormatHeaderError(const MeasBlockHeader& header, const std::string& source = std::string());

// Line tests, in the order the reader applies them.
bool IsBlockHeaderLine(const std::string& line);
bool IsBlockDataLine(const std::string& line);
bool IsBlockEndLine(const std::string& line);

bool ParseBlockHeader(const std::string& line, MeasBlockHeader& header);
bool ParseBlockData(const std::string& line, MeasLines& messages, MeasBlockData& data);
bool ParseBlockDate(std::string field, MeasLines& messages, MeasDate& date);
bool ParseBlockTime(std::string field, MeasLines& messages, MeasTime& time);
bool ParseBlockAlpha(std::string field, MeasLines& messages, MeasRa& ra);
bool ParseBlockDelta(std::string field, MeasLines& messages, MeasDec& dec);
bool ParseBlockWeight(std::string field, MeasLines& messages, MeasWeight& weight);

// First pass: lines into blocks, messages numbered by line. warnUnclosed reports a header that closes
// an open block and a text that ends inside one; reportUnknown reports unrecognised lines. Always true.
bool ParseBlocks(const MeasLines& lines, bool warnUnclosed, bool reportUnknown, std::vector<MeasBlock>& blocks,
                 MeasLines& messages);
// Second pass: one J2000 record (angle code 1) per measurement. Stops with false at the first block
// whose header numbers do not read, with its FormatHeaderError (and FormatStopError when measurements
// follow); the blocks before it stay added.
bool AddBlock(const MeasBlock& block, MeasSet& set, MeasLines& messages);
bool AddBlocks(const std::vector<MeasBlock>& blocks, MeasSet& set, MeasLines& messages);
// Both passes block by block, as a load reads a text (no warnings about unclosed blocks, unrecognised
// lines reported): each block's records are added as soon as the block closes, so that only one
// block is held at a time. The records are those of ParseBlocks and AddBlocks. A header whose numbers
// do not read ends the reading at its own line, with the messages AddBlocks gives: the lines after it
// are not read, and no message is about them.
bool ReadBlocks(MeasLineSource& lines, MeasSet& set, MeasLines& messages);
