/*
 * Two helpers that each put a process-wide object in place for as long as they live: one becomes
 * the core settings provider, the other points g_satDatabase at a database it has just built from
 * generated element sets. Both set the global to null on destruction instead of restoring an
 * earlier value, so two of a kind must not overlap.
 */
#pragma once
// The shipped English texts as the translation of every key, and a satellite database of made-up sets.
#include <map>
#include <sstream>
#include <string>

#include "../satellites/SatDatabaseTestSupport.h"
#include "../satellites/TleTestSupport.h"
#include "TestSupport.h"
#include "core/CoreSettings.h"

namespace kvtest {

class ShippedTexts : public CoreSettingsProvider {
 public:
  ShippedTexts() {
    std::istringstream in(ReadFile(ShippedPath("Languages/english/lang.dat")));
    std::string line;
    while (std::getline(in, line)) {
      // The split is at the first '=', so a text may hold more of them: "a = b=c" gives key "a"
      // and text "b=c".
      size_t eq = line.find('=');
      if (eq == std::string::npos) continue;
      auto trim = [](std::string s) {
        size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
        return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
      };
      texts[trim(line.substr(0, eq))] = trim(line.substr(eq + 1));
    }
    SetCoreSettingsProvider(this);
  }
  ~ShippedTexts() override { SetCoreSettingsProvider(nullptr); }
  std::string Translate(const std::string& key) const override {
    auto it = texts.find(key);
    return it == texts.end() ? std::string() : it->second;
  }
  bool Has(const std::string& key) const { return texts.count(key) != 0; }
  std::map<std::string, std::string> texts;
};

// Made-up low-orbit satellites named as given, NORAD 90001 upwards, as the global database.
class GlobalSatellites {
 public:
  explicit GlobalSatellites(const std::vector<std::string>& names) {
    std::string file;
    for (size_t i = 0; i < names.size(); ++i) {
      TleFields f;
      f.norad = 90001 + static_cast<int>(i);
      // Nine names spread the nodes from 0 to 320 without a repeat; a tenth would come to 360.
      f.node = 40.0 * i;
      std::string l1, l2;
      MakeTle(f, l1, l2);
      file += names[i] + "\n" + l1 + "\n" + l2 + "\n";
    }
    dir.AddFile("sats.txt", file);
    g_satDatabase = &dir.Make();
  }
  ~GlobalSatellites() { g_satDatabase = nullptr; }
  CSatDatabase& db() { return *dir.db; }
  SatDatabaseDir dir;
};

}  // namespace kvtest
