#pragma once
// The local stand-in for the element services (tests/data/download/test_server.py), started on
// free loopback ports and stopped by the tests themselves.
#include <gtest/gtest.h>
#include <wx/string.h>

#include <string>
#include <sys/types.h>

namespace kvtest {

class LocalServer {
 public:
  static constexpr const char* kUser = "observer";
  static constexpr const char* kPassword = "s3cret-Pa55word";

  // Starts the server; false (with the reason) when it has not named its ports within a minute.
  bool Start(std::string* error);
  void Stop();
  ~LocalServer() { Stop(); }

  int httpPort() const { return httpPort_; }
  int httpsPort() const { return httpsPort_; }
  int proxyPort() const { return proxyPort_; }
  std::string HttpHost() const { return "127.0.0.1:" + std::to_string(httpPort_); }
  std::string HttpsHost() const { return "127.0.0.1:" + std::to_string(httpsPort_); }
  // The certificate the HTTPS port shows, and one that nothing trusts.
  std::string CaFile() const { return dir_ + "/server.pem"; }
  std::string StrangerCaFile() const { return dir_ + "/stranger.pem"; }
  // The request log, one line per request.
  std::string Log() const;
  void ClearLog() const;
  // From now on the CelesTrak and Tolvane element paths (only those holding onlyPathsWith, when it is
  // given) answer as the fault route "/fault/<mode>"; an empty mode serves the files again. The mode
  // "endless" with "login.pl" makes the login's answer endless.
  void SetElementFault(const std::string& mode, const std::string& onlyPathsWith = std::string()) const;
  // The bytes the server sends for a file's path (before any packing): the magnitude file for the
  // path of its archive, an element file for every other.
  static std::string Payload(const std::string& path);

 private:
  pid_t pid_ = -1;
  int stdinFd_ = -1;
  std::string dir_;
  int httpPort_ = 0;
  int httpsPort_ = 0;
  int proxyPort_ = 0;
};

// A loopback port with nothing listening on it.
int UnusedPort();

// Base of a fixture whose tests share one server: started before the suite's first test, stopped
// (process ended, its files removed) after the last. Each test starts with an empty request log and
// fails at once when the server never came up. A fixture that needs more set-up calls these first
// and returns when HasFatalFailure().
class LocalServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

  // The path and query of a URL, as Payload takes them.
  static std::string PathOfUrl(const wxString& url);

  static LocalServer* server_;
  static std::string startError_;
};

}  // namespace kvtest
