#include "platform/instance_mutex.hpp"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/code_page.hpp"

namespace platform {

struct InstanceMutexObject {
  int socket = -1;
};

namespace {

// Notices are small: the parameters and a message name of at most this many bytes.
constexpr std::size_t max_name_bytes = 256;

std::vector<InstanceMutexObject*>& held_mutexes() {
  static std::vector<InstanceMutexObject*> mutexes;
  return mutexes;
}

// An abstract socket address (nothing on the disk) of the user and the name.
socklen_t address_of(const std::wstring& name, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  const std::string text = "coralvane-instance-" + std::to_string(::getuid()) + "-" + wide_to_utf8(name);
  const std::size_t length = std::min(text.size(), sizeof address.sun_path - 1);
  std::memcpy(address.sun_path + 1, text.data(), length);
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
}

// One byte from the holder within the time (a signal's interruption waits on).
bool wait_for_answer(int fd, int milliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd waiting{fd, POLLIN, 0};
    const int ready = ::poll(&waiting, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
    if (ready < 0 && errno == EINTR) continue;
    char answer = 0;
    return ready > 0 && ::recv(fd, &answer, 1, MSG_DONTWAIT) == 1;
  }
}

// Tells a notice's sender that the notice was taken; a sender without an
// address (one that waits for no answer) is not told.
void answer_sender(int fd, const sockaddr_un& sender, socklen_t length) {
  if (length <= sizeof(sa_family_t)) return;
  const char taken = 1;
  ::sendto(fd, &taken, 1, MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&sender), length);
}

}  // namespace

InstanceMutex create_instance_mutex(const std::wstring& name, bool& already_exists) {
  already_exists = false;
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof on);
  sockaddr_un address;
  const socklen_t length = address_of(name, address);
  auto* mutex = new InstanceMutexObject;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
    mutex->socket = fd;
    held_mutexes().push_back(mutex);
  } else {
    already_exists = errno == EADDRINUSE;
    ::close(fd);
  }
  return mutex;
}

void close_instance_mutex(InstanceMutex mutex) {
  if (mutex == nullptr) return;
  std::erase(held_mutexes(), mutex);
  if (mutex->socket >= 0) ::close(mutex->socket);
  delete mutex;
}

bool notify_instance_holder(const std::wstring& mutex_name, const std::wstring& message_name, WPARAM wparam,
                            LPARAM lparam, int answer_milliseconds) {
  const std::string name = wide_to_utf8(message_name);
  if (name.size() > max_name_bytes) return false;
  std::string notice(sizeof wparam + sizeof lparam, '\0');
  std::memcpy(notice.data(), &wparam, sizeof wparam);
  std::memcpy(notice.data() + sizeof wparam, &lparam, sizeof lparam);
  notice += name;
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // An address of its own, chosen by the system (only the family given), to
  // which the holder answers.
  sockaddr_un own{};
  own.sun_family = AF_UNIX;
  sockaddr_un address;
  const socklen_t length = address_of(mutex_name, address);
  // Sent without waiting: a holder whose queue is full hangs and must not
  // hold this process up.
  const bool answered =
      ::bind(fd, reinterpret_cast<const sockaddr*>(&own), sizeof own.sun_family) == 0 &&
      ::sendto(fd, notice.data(), notice.size(), MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&address), length) ==
          static_cast<ssize_t>(notice.size()) &&
      wait_for_answer(fd, answer_milliseconds);
  ::close(fd);
  return answered;
}

bool receive_instance_notice(std::wstring& message_name, WPARAM& wparam, LPARAM& lparam) {
  for (InstanceMutexObject* mutex : held_mutexes()) {
    for (;;) {
      char data[sizeof(WPARAM) + sizeof(LPARAM) + max_name_bytes];
      char control[CMSG_SPACE(sizeof(ucred))];
      iovec part{data, sizeof data};
      sockaddr_un sender{};
      msghdr header{};
      header.msg_name = &sender;
      header.msg_namelen = sizeof sender;
      header.msg_iov = &part;
      header.msg_iovlen = 1;
      header.msg_control = control;
      header.msg_controllen = sizeof control;
      const ssize_t received = ::recvmsg(mutex->socket, &header, 0);
      if (received < 0) break;
      // Only the user's own processes may raise the window.
      const cmsghdr* credentials = CMSG_FIRSTHDR(&header);
      if (credentials == nullptr || credentials->cmsg_type != SCM_CREDENTIALS) continue;
      ucred credentials_of_sender;
      std::memcpy(&credentials_of_sender, CMSG_DATA(credentials), sizeof credentials_of_sender);
      if (credentials_of_sender.uid != ::getuid() || static_cast<std::size_t>(received) < sizeof wparam + sizeof lparam)
        continue;
      answer_sender(mutex->socket, sender, header.msg_namelen);
      std::memcpy(&wparam, data, sizeof wparam);
      std::memcpy(&lparam, data + sizeof wparam, sizeof lparam);
      message_name = utf8_to_wide(std::string(data + sizeof wparam + sizeof lparam,
                                         static_cast<std::size_t>(received) - sizeof wparam - sizeof lparam));
      return true;
    }
  }
  return false;
}

}  // namespace platform
