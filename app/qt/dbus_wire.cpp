#include "app/qt/dbus_wire.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

namespace tk::qt::dbus {

namespace {

// Milliseconds left until `deadline`, for poll(2), rounded up: a wait that times out ends at
// the deadline or after it, never a moment before (where a caller would take it for a refusal).
// 0 once it has passed.
int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, 60000));
}

bool Ready(int fd, short events, Clock::time_point deadline) {
  pollfd watched{fd, events, 0};
  int result = 0;
  do {
    result = poll(&watched, 1, MillisecondsLeft(deadline));
  } while (result < 0 && errno == EINTR);
  return result == 1 && (watched.revents & events) != 0;
}

// Appends what has come, waiting for something by `deadline`; false when nothing more will.
bool Receive(int fd, std::string& buffer, Clock::time_point deadline) {
  if (!Ready(fd, POLLIN, deadline)) {
    return false;
  }
  char chunk[4096];
  const ssize_t got = read(fd, chunk, sizeof chunk);
  if (got <= 0) {
    return false;
  }
  buffer.append(chunk, static_cast<std::size_t>(got));
  return true;
}

// The socket address of one "unix:" entry of a bus address, if it names one.
std::optional<sockaddr_un> SocketOf(std::string_view entry, socklen_t& length) {
  if (!entry.starts_with("unix:")) {
    return std::nullopt;
  }
  entry.remove_prefix(5);
  while (!entry.empty()) {
    const std::string_view pair = entry.substr(0, entry.find(','));
    entry.remove_prefix(std::min(entry.size(), pair.size() + 1));
    const bool abstract = pair.starts_with("abstract=");
    if (!abstract && !pair.starts_with("path=")) {
      continue;
    }
    const std::string_view name = pair.substr(pair.find('=') + 1);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;  // an abstract name starts with a zero byte
    if (name.empty() || name.size() + offset >= sizeof address.sun_path) {
      return std::nullopt;
    }
    name.copy(address.sun_path + offset, name.size());
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + name.size() +
                                    (abstract ? 0 : 1));
    return address;
  }
  return std::nullopt;
}

int ConnectTo(const sockaddr_un& address, socklen_t length, Clock::time_point deadline) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    return -1;
  }
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 ||
      (errno == EINPROGRESS && Ready(fd, POLLOUT, deadline))) {
    int error = 0;
    socklen_t size = sizeof error;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0) {
      return fd;
    }
  }
  close(fd);
  return -1;
}

// The EXTERNAL mechanism: the bus knows who we are from the socket; we name our user id, as
// hex digits of its decimal text.
bool Authenticate(int fd, Clock::time_point deadline) {
  std::string request("\0AUTH EXTERNAL ", 15);
  for (const char digit : std::to_string(getuid())) {
    static constexpr char kHex[] = "0123456789abcdef";
    request += kHex[static_cast<unsigned char>(digit) >> 4U];
    request += kHex[static_cast<unsigned char>(digit) & 0xFU];
  }
  request += "\r\n";
  if (!Send(fd, request, deadline)) {
    return false;
  }
  std::string answer;
  while (answer.find("\r\n") == std::string::npos) {
    if (answer.size() > 512 || !Receive(fd, answer, deadline)) {
      return false;
    }
  }
  return answer.starts_with("OK ") && Send(fd, "BEGIN\r\n", deadline);
}

// Message bytes, aligned as the protocol aligns them: from the start of the message.
class Writer {
 public:
  void Align(std::size_t to) { bytes_.resize((bytes_.size() + to - 1) / to * to, '\0'); }
  void Byte(std::uint8_t value) { bytes_ += static_cast<char>(value); }
  void Number(std::uint32_t value) {
    Align(4);
    for (int shift = 0; shift < 32; shift += 8) {  // little-endian, as the first byte says
      Byte(static_cast<std::uint8_t>(value >> static_cast<unsigned>(shift)));
    }
  }
  void Text(std::string_view text) {
    Number(static_cast<std::uint32_t>(text.size()));
    bytes_.append(text).push_back('\0');
  }
  void Signature(std::string_view signature) {
    Byte(static_cast<std::uint8_t>(signature.size()));
    bytes_.append(signature).push_back('\0');
  }
  // A header field: its code and a variant holding a string of type `type` ('s' or 'o').
  void Field(std::uint8_t code, char type, std::string_view value) {
    Align(8);
    Byte(code);
    Signature(std::string_view(&type, 1));
    Text(value);
  }
  void SetNumberAt(std::size_t offset, std::uint32_t value) {
    for (unsigned i = 0; i < 4; ++i) {
      bytes_[offset + i] = static_cast<char>((value >> (8U * i)) & 0xFFU);
    }
  }
  std::size_t Size() const { return bytes_.size(); }
  std::string Take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

// Reads the protocol's numbers from a received message, in the message's own byte order.
class Reader {
 public:
  Reader(std::string_view message, bool big_endian) : message_(message), big_(big_endian) {}
  bool Align(std::size_t to) {
    at_ = (at_ + to - 1) / to * to;
    return at_ <= message_.size();
  }
  std::optional<std::uint8_t> Byte() {
    if (at_ >= message_.size()) {
      return std::nullopt;
    }
    return static_cast<std::uint8_t>(message_[at_++]);
  }
  std::optional<std::uint32_t> Number() {
    if (!Align(4) || at_ + 4 > message_.size()) {
      return std::nullopt;
    }
    std::uint32_t value = 0;
    for (unsigned i = 0; i < 4; ++i) {
      const auto byte = static_cast<std::uint8_t>(message_[at_ + (big_ ? 3 - i : i)]);
      value |= static_cast<std::uint32_t>(byte) << (8U * i);
    }
    at_ += 4;
    return value;
  }
  bool Skip(std::size_t count) {
    at_ += count;
    return at_ <= message_.size();
  }
  std::size_t At() const { return at_; }
  void MoveTo(std::size_t at) { at_ = at; }

 private:
  std::string_view message_;
  bool big_;
  std::size_t at_ = 0;
};

constexpr std::uint8_t kReplySerialField = 5;

// The serial a return or an error answers, read from its header fields; nullopt for other
// messages and for fields it cannot read.
std::optional<std::uint32_t> AnsweredSerial(std::string_view message, std::size_t fields_end) {
  const auto type = static_cast<std::uint8_t>(message[1]);
  if (type != 2 && type != 3) {  // METHOD_RETURN, ERROR
    return std::nullopt;
  }
  Reader reader(message, message[0] == 'B');
  reader.MoveTo(16);
  while (reader.Align(8) && reader.At() < fields_end) {
    const auto code = reader.Byte();
    const auto signature_length = reader.Byte();
    if (!code || !signature_length || *signature_length != 1) {
      return std::nullopt;
    }
    const auto signature = reader.Byte();
    if (!signature || !reader.Skip(1)) {
      return std::nullopt;
    }
    if (*signature == 'u' || *signature == 'i') {
      const auto value = reader.Number();
      if (value && *code == kReplySerialField) {
        return value;
      }
    } else if (*signature == 's' || *signature == 'o') {
      const auto length = reader.Number();
      if (!length || !reader.Skip(*length + 1)) {
        return std::nullopt;
      }
    } else if (*signature == 'g') {
      const auto length = reader.Byte();
      if (!length || !reader.Skip(*length + 1U)) {
        return std::nullopt;
      }
    } else {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace

int Connect(std::string_view address, Clock::time_point deadline) {
  while (!address.empty()) {
    const std::string_view entry = address.substr(0, address.find(';'));
    address.remove_prefix(std::min(address.size(), entry.size() + 1));
    socklen_t length = 0;
    if (const auto socket_address = SocketOf(entry, length)) {
      const int fd = ConnectTo(*socket_address, length, deadline);
      if (fd >= 0 && Authenticate(fd, deadline)) {
        return fd;
      }
      if (fd >= 0) {
        close(fd);
      }
      return -1;
    }
  }
  return -1;
}

std::string Marshal(const Call& call) {
  Writer message;
  message.Byte('l');
  message.Byte(1);  // METHOD_CALL
  message.Byte(call.no_auto_start ? 0x2 : 0x0);
  message.Byte(1);    // protocol version
  message.Number(0);  // the body's length, set below
  message.Number(call.serial);
  message.Number(0);  // the header fields' length, set below
  const std::size_t fields_start = message.Size();
  message.Field(1, 'o', call.path);
  message.Field(2, 's', call.interface);
  message.Field(3, 's', call.member);
  message.Field(6, 's', call.destination);
  if (call.string_and_number) {
    message.Align(8);
    message.Byte(8);  // SIGNATURE
    message.Signature("g");
    message.Signature("su");
  }
  message.SetNumberAt(12, static_cast<std::uint32_t>(message.Size() - fields_start));
  message.Align(8);
  const std::size_t body_start = message.Size();
  if (call.string_and_number) {
    message.Text(call.string_and_number->first);
    message.Number(call.string_and_number->second);
  }
  message.SetNumberAt(4, static_cast<std::uint32_t>(message.Size() - body_start));
  return message.Take();
}

std::string Hello() {
  return Marshal({.serial = 1,
                  .destination = "org.freedesktop.DBus",
                  .path = "/org/freedesktop/DBus",
                  .interface = "org.freedesktop.DBus",
                  .member = "Hello",
                  .no_auto_start = false,
                  .string_and_number = std::nullopt});
}

bool Send(int fd, std::string_view bytes, Clock::time_point deadline) {
  while (!bytes.empty()) {
    if (!Ready(fd, POLLOUT, deadline)) {
      return false;
    }
    const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno != EAGAIN && errno != EINTR) {
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(std::max<ssize_t>(sent, 0)));
  }
  return true;
}

bool AwaitAnswer(int fd, std::uint32_t serial, Clock::time_point deadline) {
  std::string buffer;
  for (;;) {
    while (buffer.size() >= 16) {
      Reader reader(buffer, buffer[0] == 'B');
      reader.MoveTo(4);
      const auto body_length = reader.Number();
      reader.MoveTo(12);
      const auto fields_length = reader.Number();
      if (!body_length || !fields_length || *fields_length > (1U << 26U) ||
          *body_length > (1U << 27U)) {
        return false;  // not a message a bus sends
      }
      const std::size_t fields_end = 16 + *fields_length;
      const std::size_t total = ((fields_end + 7) / 8 * 8) + *body_length;
      if (buffer.size() < total) {
        break;
      }
      if (AnsweredSerial(std::string_view(buffer).substr(0, total), fields_end) == serial) {
        return true;
      }
      buffer.erase(0, total);
    }
    if (!Receive(fd, buffer, deadline)) {
      return false;
    }
  }
}

}  // namespace tk::qt::dbus
