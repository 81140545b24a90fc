/*
 * Runs a Python script as a child process and talks to it through two pipes and a temporary
 * directory. Start blocks until the child prints its ports; after that the request log and the
 * fault setting are plain files in that directory. Stop ends the process and removes the
 * directory, and the destructor calls it too. LocalServerTest keeps one server in a static pointer
 * for a whole suite.
 */
#include "LocalServer.h"

#include "TestSupport.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace kvtest {

bool LocalServer::Start(std::string* error) {
  char tmpl[] = "/tmp/kv-download-server-XXXXXX";
  if (!mkdtemp(tmpl)) {
    *error = "cannot make a temporary directory";
    return false;
  }
  dir_ = tmpl;
  // `fds` brings the child's output to this process; `in` is the child's standard input, held open
  // from here.
  int fds[2], in[2];
  if (pipe(fds) != 0 || pipe(in) != 0) {
    *error = "pipe failed";
    return false;
  }
  const std::string script = DataPath("download/test_server.py");
  const std::string fixture = DataPath("download/elements.txt");
  const std::string log = dir_ + "/requests.log";
  pid_ = fork();
  if (pid_ == 0) {
    dup2(fds[1], STDOUT_FILENO);
    dup2(in[0], STDIN_FILENO);
    close(fds[0]);
    close(fds[1]);
    close(in[0]);
    close(in[1]);
    execlp("python3", "python3", script.c_str(), dir_.c_str(), log.c_str(), fixture.c_str(), kUser,
           kPassword, static_cast<char*>(nullptr));
    // Reached only when python3 could not be run; _exit skips the exit handlers copied from the
    // test program.
    _exit(127);
  }
  // With this copy of the write end closed, read returns 0 once the child is gone, and the loop
  // below ends early.
  close(fds[1]);
  close(in[0]);
  stdinFd_ = in[1];  // closing it, or our end, stops the server
  // Keeps programs started later from inheriting this end, which would hold the server's input
  // open after Stop closes it.
  fcntl(stdinFd_, F_SETFD, FD_CLOEXEC);
  std::string line;
  pollfd p{fds[0], POLLIN, 0};
  // Making the certificates and binding takes well under a second on an idle machine; a loaded one
  // (a parallel build, every test program starting its own server) can take many times that.
  while (line.find('\n') == std::string::npos && poll(&p, 1, 60000) > 0) {
    char buf[256];
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    line.append(buf, static_cast<size_t>(n));
  }
  close(fds[0]);
  // A line such as "PORTS 8001 8002 8003" sets the three ports in that order; fewer than three
  // numbers count as a failed start.
  if (std::sscanf(line.c_str(), "PORTS %d %d %d", &httpPort_, &httpsPort_, &proxyPort_) != 3) {
    *error = "the test server did not start: '" + line + "'";
    Stop();
    return false;
  }
  return true;
}

// Can be called repeatedly: each step is guarded and resets its member. waitpid reaps the child
// before its directory is removed.
void LocalServer::Stop() {
  if (stdinFd_ >= 0) {
    close(stdinFd_);
    stdinFd_ = -1;
  }
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  if (!dir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    dir_.clear();
  }
}

std::string LocalServer::Log() const { return ReadFile(dir_ + "/requests.log"); }

void LocalServer::ClearLog() const { std::remove((dir_ + "/requests.log").c_str()); }

void LocalServer::SetElementFault(const std::string& mode, const std::string& onlyPathsWith) const {
  WriteFile(dir_ + "/element-fault", onlyPathsWith.empty() ? mode : mode + "@" + onlyPathsWith);
}

std::string LocalServer::Payload(const std::string& path) {
  const bool names = path.find("tolvanenames") != std::string::npos;
  return "# " + path + "\n" + ReadFile(DataPath(names ? "download/tolvanenames.txt" : "download/elements.txt"));
}

// Binding to port 0 lets the system pick a free port, which getsockname then reads back.
int UnusedPort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  close(s);
  return ntohs(a.sin_port);
}

LocalServer* LocalServerTest::server_ = nullptr;
std::string LocalServerTest::startError_;

void LocalServerTest::SetUpTestSuite() {
  server_ = new LocalServer;
  startError_.clear();
  // A failed start leaves the pointer null and the reason in startError_, which SetUp reports for
  // each test.
  if (!server_->Start(&startError_)) {
    delete server_;
    server_ = nullptr;
  }
}

void LocalServerTest::TearDownTestSuite() {
  delete server_;
  server_ = nullptr;
}

void LocalServerTest::SetUp() {
  ASSERT_NE(server_, nullptr) << startError_;
  server_->ClearLog();
}

std::string LocalServerTest::PathOfUrl(const wxString& url) {
  const std::string u = url.ToStdString();
  return u.substr(u.find('/', u.find("://") + 3));
}

}  // namespace kvtest
