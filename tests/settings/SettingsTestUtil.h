#pragma once
// A throw-away working directory with Ini/ and Languages/ for an options object, which is made the
// process's g_options while it lives.
#include <memory>
#include <string>

#include "TestSupport.h"
#include "settings/Options.h"

namespace kvtest {

class OptionsDir {
 public:
  // With `ini` false no Ini folder is made; with `language` empty no language folder.
  explicit OptionsDir(bool ini = true, const std::string& language = "english") : dir_(true) {
    if (ini) WriteFile(dir_ / "Ini/.keep", "");
    if (!language.empty()) WriteFile(dir_ / ("Languages/" + language + "/lang.dat"), DefaultLang());
  }
  ~OptionsDir() {
    if (g_options == options_.get()) g_options = nullptr;
    options_.reset();
  }
  static std::string DefaultLang() {
    return "string_north_s=N\nstring_south_s=S\nstring_east_s=E\nstring_west_s=W\nstring_h=h\n"
           "string_m=m\nstring_s=s\nmsgbox_start_date=Bad start date\nOptions_select_btn=Select\n"
           "title_key=Caption\n";
  }
  void Write(const std::string& relative, const std::string& bytes) { WriteFile(dir_ / relative, bytes); }
  std::string Read(const std::string& relative) const { return ReadFile(dir_ / relative); }
  std::string Path(const std::string& relative) const { return dir_ / relative; }
  COptions& Make() {
    if (g_options == options_.get()) g_options = nullptr;
    options_.reset();
    options_.reset(new COptions);
    g_options = options_.get();
    return *options_;
  }
  // Destroys the options object, which writes its ini files.
  void Close() {
    if (g_options == options_.get()) g_options = nullptr;
    options_.reset();
  }
  COptions& options() { return *options_; }

 private:
  TempDir dir_;
  std::unique_ptr<COptions> options_;
};

}  // namespace kvtest
