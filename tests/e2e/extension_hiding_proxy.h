// An X server that lacks an extension, for a program to be started on: a proxy in front of the
// test's X server that passes everything through and answers a client's question whether the
// server has that extension (QueryExtension) with "not present". (Xvfb can switch SYNC off only
// by building it without.)
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace e2e {

class ExtensionHidingProxy {
 public:
  explicit ExtensionHidingProxy(std::string extension);
  ~ExtensionHidingProxy();
  ExtensionHidingProxy(const ExtensionHidingProxy&) = delete;
  ExtensionHidingProxy& operator=(const ExtensionHidingProxy&) = delete;

  // The display name clients reach the proxy by (":N", a socket in the abstract namespace,
  // gone with the process).
  const std::string& name() const { return name_; }

 private:
  void Serve();

  std::string extension_;
  std::string name_;
  std::string server_path_;  // the test's X server's socket
  int listener_ = -1;
  int wake_[2] = {-1, -1};  // written to when the proxy is to end
  std::thread thread_;
};

}  // namespace e2e
