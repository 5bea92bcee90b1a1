#include "tests/e2e/extension_hiding_proxy.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <list>
#include <stdexcept>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "tests/e2e/harness.h"

namespace e2e {

namespace {

constexpr std::uint8_t kQueryExtension = 98;
constexpr std::uint8_t kReply = 1;
constexpr std::uint8_t kGenericEvent = 35;

std::size_t Padded(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

// Opens a Unix socket at `path`; `abstract`: in the abstract namespace.
int UnixSocket(const std::string& path, bool abstract, bool listen_there) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t offset = abstract ? 1 : 0;
  if (path.size() + offset >= sizeof address.sun_path) {
    return -1;
  }
  path.copy(address.sun_path + offset, path.size());
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                             path.size() + (abstract ? 0 : 1));
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const auto* where = reinterpret_cast<const sockaddr*>(&address);
  const bool done = fd >= 0 && (listen_there ? bind(fd, where, length) == 0 && listen(fd, 8) == 0
                                             : connect(fd, where, length) == 0);
  if (!done && fd >= 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// File descriptors that travel with the bytes (a shared memory segment for MIT-SHM, say).
using Descriptors = std::vector<int>;

// Reads what `fd` has, and the descriptors that came with it.
ssize_t ReadSome(int fd, std::uint8_t* data, std::size_t size, Descriptors& descriptors) {
  iovec part{data, size};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 16)];
  msghdr message{};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  const ssize_t got = recvmsg(fd, &message, MSG_CMSG_CLOEXEC);
  for (cmsghdr* c = CMSG_FIRSTHDR(&message); got > 0 && c != nullptr;
       c = CMSG_NXTHDR(&message, c)) {
    if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) {
      const std::size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
      for (std::size_t i = 0; i < count; ++i) {
        int received = -1;
        std::memcpy(&received, CMSG_DATA(c) + i * sizeof(int), sizeof(int));
        descriptors.push_back(received);
      }
    }
  }
  return got;
}

// The X server's socket in the abstract namespace, where it is, as clients look for it first:
// its file may be gone (another program's clean-up of /tmp).
int ConnectToServer(const std::string& path) {
  const int abstract = UnixSocket(path, true, false);
  return abstract >= 0 ? abstract : UnixSocket(path, false, false);
}

// Writes all of `data`, the descriptors with its first bytes (no later than the request or
// reply that uses them), and closes the proxy's copies.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size, Descriptors& descriptors) {
  while (size > 0) {
    iovec part{const_cast<std::uint8_t*>(data), size};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 16)] = {};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    const std::size_t count = std::min<std::size_t>(descriptors.size(), 16);
    if (count > 0) {
      message.msg_control = control;
      message.msg_controllen = CMSG_SPACE(sizeof(int) * count);
      cmsghdr* c = CMSG_FIRSTHDR(&message);
      c->cmsg_level = SOL_SOCKET;
      c->cmsg_type = SCM_RIGHTS;
      c->cmsg_len = CMSG_LEN(sizeof(int) * count);
      std::memcpy(CMSG_DATA(c), descriptors.data(), sizeof(int) * count);
    }
    const ssize_t written = sendmsg(fd, &message, MSG_NOSIGNAL);
    if (written <= 0) {
      return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
      close(descriptors[i]);
    }
    descriptors.erase(descriptors.begin(),
                      descriptors.begin() + static_cast<std::ptrdiff_t>(count));
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// One client's connection and the proxy's own to the server, each way read in whole units
// (the set-up, then requests one way and replies, errors and events the other).
class Link {
 public:
  Link(int client, int server, std::string_view extension)
      : client_(client), server_(server), extension_(extension) {}
  ~Link() {
    close(client_);
    close(server_);
    for (const int fd : to_server_descriptors_) {
      close(fd);
    }
    for (const int fd : to_client_descriptors_) {
      close(fd);
    }
  }
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  int client() const { return client_; }
  int server() const { return server_; }

  // Reads what `from` has and passes on what is whole; false once either side is gone.
  bool Pass(int from) {
    std::uint8_t chunk[65536];
    const bool upstream = from == client_;
    Descriptors& descriptors = upstream ? to_server_descriptors_ : to_client_descriptors_;
    const ssize_t got = ReadSome(from, chunk, sizeof chunk, descriptors);
    if (got <= 0) {
      return false;
    }
    std::vector<std::uint8_t>& buffer = upstream ? to_server_ : to_client_;
    buffer.insert(buffer.end(), chunk, chunk + got);
    std::size_t done = 0;
    for (std::size_t unit = 0; (unit = upstream ? Request(buffer, done) : Answer(buffer, done)) > 0;
         done += unit) {
    }
    const bool sent = WriteAll(upstream ? server_ : client_, buffer.data(), done, descriptors);
    buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(done));
    return sent;
  }

 private:
  std::uint32_t Number(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) const {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
      const std::uint32_t byte = b[at + static_cast<std::size_t>(big_ ? i : bytes - 1 - i)];
      value = (value << 8U) | byte;
    }
    return value;
  }

  // The length of the whole request (or set-up) at `at`, 0 while it is not all there.
  std::size_t Request(const std::vector<std::uint8_t>& b, std::size_t at) {
    const std::size_t have = b.size() - at;
    if (!client_set_up_) {
      if (have < 12) {
        return 0;
      }
      big_ = b[at] == 'B';
      const std::size_t length = 12 + Padded(Number(b, at + 6, 2)) + Padded(Number(b, at + 8, 2));
      client_set_up_ = have >= length;
      return client_set_up_ ? length : 0;
    }
    if (have < 4) {
      return 0;
    }
    std::size_t length = std::size_t{Number(b, at + 2, 2)} * 4;
    if (length == 0) {  // BIG-REQUESTS: the length follows
      if (have < 8) {
        return 0;
      }
      length = std::size_t{Number(b, at + 4, 4)} * 4;
    }
    if (length < 4 || have < length) {
      return 0;
    }
    ++sequence_;
    if (b[at] == kQueryExtension && length >= 8) {
      const std::size_t name_length = Number(b, at + 4, 2);
      const auto* name = reinterpret_cast<const char*>(b.data() + at + 8);
      if (8 + name_length <= length && std::string_view(name, name_length) == extension_) {
        hidden_.insert(sequence_ & 0xFFFFU);
      }
    }
    return length;
  }

  // The length of the whole answer (or set-up reply) at `at`, 0 while it is not all there; a
  // reply to a question about the hidden extension says it is not present.
  std::size_t Answer(std::vector<std::uint8_t>& b, std::size_t at) {
    const std::size_t have = b.size() - at;
    if (!server_set_up_) {
      if (have < 8) {
        return 0;
      }
      const std::size_t length = 8 + std::size_t{Number(b, at + 6, 2)} * 4;
      server_set_up_ = have >= length;
      return server_set_up_ ? length : 0;
    }
    if (have < 32) {
      return 0;
    }
    const std::uint8_t type = b[at] & 0x7FU;
    const std::size_t length =
        32 + (type == kReply || type == kGenericEvent ? std::size_t{Number(b, at + 4, 4)} * 4 : 0);
    if (have < length) {
      return 0;
    }
    if (type == kReply && hidden_.erase(Number(b, at + 2, 2)) > 0) {
      for (std::size_t i = 8; i < 12; ++i) {  // present, major opcode, first event, first error
        b[at + i] = 0;
      }
    }
    return length;
  }

  int client_;
  int server_;
  std::string_view extension_;
  bool big_ = false;
  bool client_set_up_ = false;
  bool server_set_up_ = false;
  std::uint32_t sequence_ = 0;
  std::unordered_set<std::uint32_t> hidden_;  // the sequence numbers of questions about it
  std::vector<std::uint8_t> to_server_;
  std::vector<std::uint8_t> to_client_;
  Descriptors to_server_descriptors_;
  Descriptors to_client_descriptors_;
};

}  // namespace

ExtensionHidingProxy::ExtensionHidingProxy(std::string extension)
    : extension_(std::move(extension)) {
  const std::string& server = XServer::Get().name();  // ":N"
  server_path_ = "/tmp/.X11-unix/X" + server.substr(1);
  // A display number far above those X servers take, free when its socket can be made.
  for (int number = 5000 + getpid() % 20000; listener_ < 0 && number < 60000; number += 7) {
    listener_ = UnixSocket("/tmp/.X11-unix/X" + std::to_string(number), true, true);
    name_ = std::string(":").append(std::to_string(number));  // GCC 12 -O3 misreads ":" + s
  }
  if (listener_ < 0 || pipe2(wake_, O_CLOEXEC) != 0) {
    throw std::runtime_error("the proxy cannot listen");
  }
  thread_ = std::thread([this] { Serve(); });
}

ExtensionHidingProxy::~ExtensionHidingProxy() {
  const char stop = 0;
  [[maybe_unused]] const ssize_t woken = write(wake_[1], &stop, 1);  // the pipe is empty
  thread_.join();
  close(listener_);
  close(wake_[0]);
  close(wake_[1]);
}

void ExtensionHidingProxy::Serve() {
  std::list<Link> links;
  for (;;) {
    std::vector<pollfd> watched = {{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
    for (const Link& link : links) {
      watched.push_back({link.client(), POLLIN, 0});
      watched.push_back({link.server(), POLLIN, 0});
    }
    if (poll(watched.data(), watched.size(), -1) < 0) {
      continue;
    }
    if (watched[0].revents != 0) {
      return;  // the links close with the list
    }
    std::size_t i = 2;
    for (auto link = links.begin(); link != links.end(); i += 2) {
      const bool alive = (watched[i].revents == 0 || link->Pass(link->client())) &&
                         (watched[i + 1].revents == 0 || link->Pass(link->server()));
      link = alive ? std::next(link) : links.erase(link);
    }
    if (watched[1].revents != 0) {
      const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      const int server = client >= 0 ? ConnectToServer(server_path_) : -1;
      if (server >= 0) {
        links.emplace_back(client, server, extension_);
      } else if (client >= 0) {
        close(client);
      }
    }
  }
}

}  // namespace e2e
